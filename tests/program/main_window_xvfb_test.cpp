// The program started with no show under a virtual display: its main window comes up with
// the program's caption and can be photographed off the X server.
#include "support/unreadable_paths.h"
#include "support/xvfb_program.h"

#include <QFileInfo>
#include <QRect>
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

// A show named on the command line that cannot be read (a FIFO, a device, a folder, a file
// that is not there, as a file manager may hand over) is the open command's to refuse: the
// program comes up at once on a new show, and the box of File > Open says why.
TEST(ProgramWindows, AShowTheCommandLineNamesThatCannotBeReadIsRefusedInABox)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    QTemporaryDir dir;
    const UnreadablePaths paths(dir.path(), QStringLiteral(".kvx3"), 1);
    ASSERT_TRUE(paths.made);
    const QString missing = dir.filePath(QStringLiteral("missing.kvx3"));
    for (const QString &show : { paths.fifo, paths.zero, paths.subfolder, missing }) {
        SCOPED_TRACE(show.toStdString());
        paths.arm();
        XvfbProgram program(QStringLiteral(KVX_PROGRAM), dir.path(), { show });
        ASSERT_TRUE(program.up()) << program.errors().toStdString();
        const QString reason = show == missing ? QStringLiteral("No such file or directory.")
                                               : QStringLiteral("It is not a file.");
        EXPECT_TRUE(program.errors().contains(QStringLiteral("[File Error] Could not open file ")
                                              + show + QLatin1Char('\n') + reason))
            << program.errors().toStdString();
        EXPECT_FALSE(
            program.waitForWindow(QStringLiteral("KVX Show Control.*newshow\\.kvx3")).isEmpty());
        EXPECT_TRUE(program.quit());
    }
}

// A tool window opens in front of everything and with the keyboard, over the main window's
// work area rather than on its menu bar (what only a real X server shows: stacking and
// focus); where in the work area is the presenter's rule (clear of the cue list).
TEST(ProgramWindows, AToolWindowOpensInFrontWithTheFocusOverTheMainWindow)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    QTemporaryDir dir;
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), dir.path());
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    const QByteArray main = program.waitForWindow(QStringLiteral("KVX Show Control"));
    ASSERT_FALSE(main.isEmpty()) << program.errors().toStdString();
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.startSession());
    ASSERT_TRUE(program.session("windowfocus --sync " + main));
    ASSERT_TRUE(program.session("key shift+F9")); // MIDI > MIDI Command
    const QByteArray tool = program.waitForWindow(QStringLiteral("^MIDI Command$"));
    ASSERT_FALSE(tool.isEmpty()) << program.errors().toStdString();

    EXPECT_TRUE(XvfbProgram::waitUntil(
        [&] { return program.xdotool({ QStringLiteral("getwindowfocus") }) == tool; }, 10));
    const QRect toolRect = program.windowGeometry(tool);
    const QRect mainRect = program.windowGeometry(main);
    EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(toolRect)) << toolRect.x() << "," << toolRect.y();
    // Below the menu bar and the tool bar (66 pixels of the main window at the top).
    EXPECT_GE(toolRect.top(), mainRect.top() + 60) << toolRect.x() << "," << toolRect.y();
    EXPECT_TRUE(mainRect.contains(toolRect)) << toolRect.x() << "," << toolRect.y();
    // The top of the stack: xwininfo lists the root's children from the top down.
    const auto tree = XvfbProgram::runFor(QStringLiteral("xwininfo"),
                                          { QStringLiteral("-root"), QStringLiteral("-children") },
                                          program.displayEnvironment());
    ASSERT_TRUE(tree);
    const QString first = QString::fromUtf8(*tree).section(u'"', 1, 1);
    EXPECT_EQ(first, QStringLiteral("MIDI Command")) << tree->toStdString();
    EXPECT_TRUE(program.quit());
}
