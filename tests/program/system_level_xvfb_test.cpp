// The System Level window in the running program: open at the last shut-down, it opens at
// start-up, is photographed, its fader is moved with the keyboard, and the level is in the
// settings file after quitting.
#include "support/program_settings.h"
#include "support/xvfb_program.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

TEST(ProgramSystemLevel, OpenAtStartUpMovedByKeysAndStoredOnQuit)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settingsFile = dir.path() + QStringLiteral("/settings.ini");
    ASSERT_TRUE(writeProgramSettings(settingsFile, [](Settings &s) {
        s.appearance.showsyslevel = -1;
        s.audio.systemLevelDb = -10.f;
    }));
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), dir.path());
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    const QByteArray window = program.waitForWindow(QStringLiteral("System Level"));
    ASSERT_FALSE(window.isEmpty()) << program.errors().toStdString();
    ASSERT_TRUE(program.settled());
    EXPECT_TRUE(program.screenshot(QStringLiteral("System Level"),
                                   QStringLiteral("system_level_window.png")));
    EXPECT_GT(
        QFileInfo(QStringLiteral(KVX_BINARY_DIR "/screenshots/system_level_window.png")).size(),
        1000);

    ASSERT_TRUE(program.startSession());
    ASSERT_TRUE(program.session("windowfocus --sync " + window));
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.session("key --delay 0 End")); // the bottom of the fader
    ASSERT_TRUE(program.settled());
    EXPECT_TRUE(program.screenshot(QStringLiteral("System Level"),
                                   QStringLiteral("system_level_window_bottom.png")));
    EXPECT_TRUE(program.quit());
    QFile f(settingsFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    // Tenths of a dB as a 32-bit word: -1000.
    EXPECT_TRUE(stored.contains("\"systemLevel\"=dword:fffffc18")) << stored.toStdString();
}

// Open at the shut-down, the window stores its left and top edges as a close by hand does:
// it opens at its stored place, is moved, and the settings hold where it was at the end.
TEST(ProgramSystemLevel, OpenAtShutDownItsPlaceIsStored)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settingsFile = dir.path() + QStringLiteral("/settings.ini");
    // 412, 184 pixels at 15 twips to the pixel.
    ASSERT_TRUE(writeProgramSettings(settingsFile, [](Settings &s) {
        s.appearance.showsyslevel = -1;
        s.appearance.sysLevelLeft = 6180;
        s.appearance.sysLeveltop = 2760;
    }));
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), dir.path());
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    const QByteArray window = program.waitForWindow(QStringLiteral("System Level"));
    ASSERT_FALSE(window.isEmpty()) << program.errors().toStdString();
    ASSERT_TRUE(program.settled());
    EXPECT_EQ(program.windowGeometry(window).topLeft(), QPoint(412, 184));
    ASSERT_TRUE(program.xdotool({ QStringLiteral("windowmove"), QString::fromLatin1(window),
                                  QStringLiteral("500"), QStringLiteral("300") }));
    ASSERT_TRUE(program.settled());
    ASSERT_EQ(program.windowGeometry(window).topLeft(), QPoint(500, 300));
    EXPECT_TRUE(program.quit());
    QFile f(settingsFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    // 7500 and 4500 twips; still open, so it opens again at the next start.
    EXPECT_TRUE(stored.contains("\"sysLevelLeft\"=dword:00001d4c")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("\"sysLevelTop\"=dword:00001194")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("\"showSysLevel\"=dword:00000001")) << stored.toStdString();
}
