// Entry of the widget tests: an offscreen QApplication.
#include "support/test_entry.h"

#include <QApplication>

int main(int argc, char **argv)
{
    return kvx::test::runAllTests<QApplication>(argc, argv);
}
