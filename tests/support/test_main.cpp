// Entry of the widget tests: an offscreen QApplication.
#include "media/ui/media_scan_window.h"
#include "support/test_entry.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Nobody sits at the desk of a test: the integrity check of a show a test opens answers
    // its own questions, as in a headless run (a test of its window switches that off).
    kvx::MediaScanWindow::setUnattended(true);
    return kvx::test::runAllTests<QApplication>(argc, argv);
}
