// Entry of the core tests: a QCoreApplication, so nothing here can lean on widgets.
#include "support/test_entry.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    return kvx::test::runAllTests<QCoreApplication>(argc, argv);
}
