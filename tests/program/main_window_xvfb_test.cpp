// The program started with no show under a virtual display: its main window comes up with
// the program's caption and can be photographed off the X server.
#include "support/xvfb_program.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvx::test;

TEST(ProgramWindows, TheMainWindowComesUpAndIsPhotographed)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), dir.path());
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    ASSERT_FALSE(program.waitForWindow(QStringLiteral("KVX Show Control")).isEmpty())
        << program.errors().toStdString();
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"),
                                   QStringLiteral("program_main_window.png")));
    EXPECT_GT(
        QFileInfo(QStringLiteral(KVX_BINARY_DIR "/screenshots/program_main_window.png")).size(),
        1000);
    EXPECT_TRUE(program.quit());
    EXPECT_EQ(program.exitCode(), 0);
}
