// The live mixer in the running program on a private dummy JACK server: GO on a cue of
// three players, Shift+F7 opens "WavPlayer Live Mixer" with their strips live and their
// meters moving, photographed off the X server.
#include "show/show_data.h"
#include "show/startup.h"

#include "support/program_on_jack.h"
#include "support/show_buses.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <thread>

using namespace kvx;
using namespace kvx::test;

namespace {

ShowData threePlayerShow(const QString &file)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    addOutBuses(show, 1);
    chainCues(show, 1);
    CueRecord &c = show.cueArray[1];
    c.description = QStringLiteral("Three players");
    c.playerColumn = int16_t(show.playerEntries.addColumn());
    for (int player = 1; player <= 3; ++player) {
        PlayerEntry &e = show.playerEntries.entry(player, c.playerColumn);
        e.fileName = QFileInfo(file).fileName();
        e.filePath = file;
        e.inUse = -1;
        e.sampleRate = 48000;
        e.lengthSeconds = 20;
        e.endMarker = 48000 * 20;
        e.level() = float(-6 * player);
        e.patch = 1;
    }
    return show;
}

} // namespace

TEST(ProgramLiveMixer, ShiftF7ShowsThePlayingStripsWithTheirMeters)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    ProgramOnJack run("kvxlmx_", 2);
    ASSERT_TRUE(run.tone(QStringLiteral("tone.wav"), 20, { "sine", "440", "vol", "0.5" }));
    ASSERT_TRUE(run.start(threePlayerShow(run.path(QStringLiteral("tone.wav"))), [](Settings &s) {
        s.audio.asioBufferSize = 3; // 256 frames
        s.audio.sampleRate = 48000.f;
    }));
    XvfbProgram &program = run.program();
    ASSERT_TRUE(program.session("key --delay 0 space"));
    ASSERT_TRUE(XvfbProgram::waitUntil([&] { return program.log().contains("1.00"); }, 20))
        << program.log().toStdString();
    ASSERT_TRUE(run.keys("shift+F7"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(program.settled());
    const QString png = QStringLiteral("live_mixer_program_playing.png");
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"), png));
    const QString path = screenshotPath(png);
    // The live strips' light green texts, and lit meter bars (3 px wide) of the playing
    // players.
    EXPECT_GT(XvfbProgram::pixelsOf(path, "rgb(128,255,128)"), 20);
    EXPECT_GT(XvfbProgram::pixelsOf(path, "rgb(40,220,60)"), 2 * 3 * 20);
    EXPECT_TRUE(program.quit());
}
