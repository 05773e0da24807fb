// The live mixer in the running program on a private dummy JACK server: GO on a cue of
// three players, Shift+F7 opens "WavPlayer Live Mixer" with their strips live and their
// meters moving, photographed off the X server.
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include "../audio/engine/engine_test_util.h"
#include "support/program_settings.h"
#include "support/show_buses.h"
#include "support/xvfb_program.h"

#include <QFileInfo>
#include <QTemporaryDir>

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
    show.cueArray.resize(2);
    show.cueArray[0].nextCue = 1;
    CueRecord &c = show.cueArray[1];
    c.cueNumber = QStringLiteral("1.00");
    c.description = QStringLiteral("Three players");
    c.prevCue = 0;
    c.nextCue = NO_NEXT_CUE;
    c.listRow = 2;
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

class ProgramLiveMixer : public testing::Test
{
protected:
    JackTestServer server { 2, 256, 48000, "kvxlmx_" };
    QTemporaryDir temp;
};

TEST_F(ProgramLiveMixer, ShiftF7ShowsThePlayingStripsWithTheirMeters)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    ASSERT_TRUE(server.up());
    ASSERT_TRUE(temp.isValid());
    const QString tone = temp.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(runProgram("sox",
                           { "-n", "-r", "48000", "-c", "2", "-b", "16", tone, "synth", "20",
                             "sine", "440", "vol", "0.5" }));
    const QString showPath = temp.filePath(QStringLiteral("show.kvx3"));
    ShowData show = threePlayerShow(tone);
    ASSERT_EQ(saveShowFile(show, showPath), -1);
    ASSERT_TRUE(
        writeProgramSettings(temp.filePath(QStringLiteral("settings.ini")), [](Settings &s) {
            useJack(s);
            s.audio.asioBufferSize = 3; // 256 frames
            s.audio.sampleRate = 48000.f;
        }));
    QProcessEnvironment env;
    env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), temp.path(), { showPath }, env);
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    const QByteArray main = program.waitForWindow(QStringLiteral("KVX Show Control"));
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.startSession());
    ASSERT_TRUE(program.session("windowfocus --sync " + main));
    ASSERT_TRUE(program.session("key --delay 0 space"));
    ASSERT_TRUE(XvfbProgram::waitUntil([&] { return program.log().contains("1.00"); }, 20))
        << program.log().toStdString();
    ASSERT_TRUE(program.session("key --delay 100 shift+F7"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(program.settled());
    const QString png = QStringLiteral("live_mixer_program_playing.png");
    ASSERT_TRUE(program.screenshot(QStringLiteral("KVX Show Control"), png));
    const QString path = QStringLiteral(KVX_BINARY_DIR "/screenshots/") + png;
    // The live strips' light green texts, and lit meter bars (3 px wide) of the playing
    // players.
    EXPECT_GT(XvfbProgram::pixelsOf(path, "rgb(128,255,128)"), 20);
    EXPECT_GT(XvfbProgram::pixelsOf(path, "rgb(40,220,60)"), 2 * 3 * 20);
    EXPECT_TRUE(program.quit());
}
