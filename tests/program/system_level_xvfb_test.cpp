// The System Level window in the running program: open at the last shut-down, it opens at
// start-up, is photographed, its fader is moved with the keyboard, and the level is in the
// settings file after quitting.
#include "support/program_settings.h"
#include "support/xvfb_program.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

namespace {

// kvxpro3 started with the System Level window open at the last shut-down, and the settings
// `edit` adds: up, the window shown and settled.
struct SystemLevelRun
{
    QTemporaryDir dir;
    QString settingsFile = dir.path() + QStringLiteral("/settings.ini");
    std::optional<XvfbProgram> program;
    QByteArray window;

    testing::AssertionResult start(const std::function<void(Settings &)> &edit)
    {
        if (!dir.isValid())
            return testing::AssertionFailure() << "no folder";
        if (!writeProgramSettings(settingsFile, [&edit](Settings &s) {
                s.appearance.showsyslevel = -1;
                edit(s);
            }))
            return testing::AssertionFailure() << "the settings could not be written";
        program.emplace(QStringLiteral(KVX_PROGRAM), dir.path());
        if (!program->up())
            return testing::AssertionFailure() << program->errors().toStdString();
        window = program->waitForWindow(QStringLiteral("System Level"));
        if (window.isEmpty())
            return testing::AssertionFailure() << "no window: " << program->errors().toStdString();
        if (!program->settled())
            return testing::AssertionFailure() << "the program did not settle";
        return testing::AssertionSuccess();
    }
    // What the program left in its settings file.
    QByteArray stored() const
    {
        QFile f(settingsFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST(ProgramSystemLevel, OpenAtStartUpMovedByKeysAndStoredOnQuit)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    SystemLevelRun run;
    ASSERT_TRUE(run.start([](Settings &s) { s.audio.systemLevelDb = -10.f; }));
    XvfbProgram &program = *run.program;
    EXPECT_TRUE(program.screenshot(QStringLiteral("System Level"),
                                   QStringLiteral("system_level_window.png")));
    EXPECT_GT(
        QFileInfo(QStringLiteral(KVX_BINARY_DIR "/screenshots/system_level_window.png")).size(),
        1000);

    ASSERT_TRUE(program.startSession());
    ASSERT_TRUE(program.session("windowfocus --sync " + run.window));
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.session("key --delay 0 End")); // the bottom of the fader
    ASSERT_TRUE(program.settled());
    EXPECT_TRUE(program.screenshot(QStringLiteral("System Level"),
                                   QStringLiteral("system_level_window_bottom.png")));
    EXPECT_TRUE(program.quit());
    const QByteArray stored = run.stored();
    // Tenths of a dB as a 32-bit word: -1000.
    EXPECT_TRUE(stored.contains("\"systemLevel\"=dword:fffffc18")) << stored.toStdString();
}

// Open at the shut-down, the window stores its left and top edges as a close by hand does:
// it opens at its stored place, is moved, and the settings hold where it was at the end.
TEST(ProgramSystemLevel, OpenAtShutDownItsPlaceIsStored)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    SystemLevelRun run;
    // 412, 184 pixels at 15 twips to the pixel.
    ASSERT_TRUE(run.start([](Settings &s) {
        s.appearance.sysLevelLeft = 6180;
        s.appearance.sysLeveltop = 2760;
    }));
    XvfbProgram &program = *run.program;
    const QByteArray &window = run.window;
    EXPECT_EQ(program.windowGeometry(window).topLeft(), QPoint(412, 184));
    ASSERT_TRUE(program.xdotool({ QStringLiteral("windowmove"), QString::fromLatin1(window),
                                  QStringLiteral("500"), QStringLiteral("300") }));
    ASSERT_TRUE(program.settled());
    ASSERT_EQ(program.windowGeometry(window).topLeft(), QPoint(500, 300));
    EXPECT_TRUE(program.quit());
    const QByteArray stored = run.stored();
    // 7500 and 4500 twips; still open, so it opens again at the next start.
    EXPECT_TRUE(stored.contains("\"sysLevelLeft\"=dword:00001d4c")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("\"sysLevelTop\"=dword:00001194")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("\"showSysLevel\"=dword:00000001")) << stored.toStdString();
}
