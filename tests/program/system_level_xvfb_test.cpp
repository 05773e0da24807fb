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
