// The player editor's audition on the offline device and the virtual clock: Play from the
// start marker, Pause twice, a seek at half the bar, and the transport view that follows
// the player from the GUI ticks.
#include "audio/editor/player_audition.h"
#include "audio/editor/player_editor.h"
#include "show/show_data.h"

#include "../../levels/levels_fixture.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

struct AuditionRenderTest : LevelsFixture
{
    ShowData edited;
    PlayerEditor editor { edited, &clock };
    PlayerAudition audition { editor, control };
    int redraws = 0;

    void SetUp() override
    {
        LevelsFixture::SetUp();
        put(1, 1, sox("ten.wav", { "10", "sine", "1000" }), 1).lengthSeconds = 10;
        cueColumns[2] = 1;
        edited.cueArray.resize(3);
        edited.cueArray[2].playerColumn = 1;
        edited.playerEntries = entries;
        editor.hooks.selectedCue = [] {
            return 2;
        };
        editor.updateWavPlayer(false, 0);
        engine.audioEngineRunning = -1;
        audition.changed = [this] {
            ++redraws;
        };
    }
    double position() { return runtime(1).position; }
    std::array<bool, 3> lights() const
    {
        const TransportView &v = audition.view();
        return { v.playLit, v.pauseLit, v.stopLit };
    }
};

TEST_F(AuditionRenderTest, PlayStartsTheSelectedCueFromItsStartMarker)
{
    entries.entry(1, 1).startMarker = kRate; // 1 s in
    audition.pausePlayer(); // not playing: nothing at all
    EXPECT_EQ(redraws, 0);
    audition.playPlayer();
    run(200);
    ASSERT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(1).cueIndex, 2);
    EXPECT_EQ(lights(), (std::array { true, false, true }));
    EXPECT_GE(position(), kRate);
    EXPECT_LT(position(), 1.5 * kRate);
    audition.updatePlayStatus();
    EXPECT_EQ(audition.view().filePlaying, "ten.wav");
    EXPECT_EQ(audition.view().barMaximum, 9 * kRate);
    EXPECT_EQ(audition.view().timeText, "00:00 / 00:10");

    audition.stopAudition();
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_EQ(lights(), (std::array { false, false, false }));
    EXPECT_EQ(audition.view().timeText, "00:00 / 00:00");
    // With another action chosen, Play does nothing.
    editor.actionChosen(1);
    audition.playPlayer();
    EXPECT_EQ(state(1).playing, 0);
}

TEST_F(AuditionRenderTest, PauseTwiceResumesOnThePausedFrame)
{
    audition.playPlayer();
    run(300);
    audition.pausePlayer();
    EXPECT_EQ(lights(), (std::array { false, true, true }));
    run(100);
    const double paused = position();
    run(300);
    EXPECT_EQ(position(), paused);
    audition.pausePlayer();
    EXPECT_EQ(lights(), (std::array { true, false, true }));
    EXPECT_EQ(state(1).paused, 0);
    run(200);
    EXPECT_GT(position(), paused);
    EXPECT_LE(position(), paused + 0.2 * kRate + 1024);
}

TEST_F(AuditionRenderTest, PressAtHalfTheBarShowsFiveSecondsAndJumpsOnRelease)
{
    audition.playPlayer();
    run(300);
    audition.updatePlayStatus();
    audition.seekPressed(150, 300);
    EXPECT_EQ(audition.view().timeText, "00:05 / 00:10");
    EXPECT_EQ(audition.view().barValue, 5 * kRate);
    run(200);
    audition.updatePlayStatus(); // held: the chosen point stays
    EXPECT_EQ(audition.view().timeText, "00:05 / 00:10");
    EXPECT_LT(position(), kRate); // the player went on where it was
    audition.seekMoved(400, 300); // beyond the bar: kept
    EXPECT_EQ(audition.view().barValue, 5 * kRate);
    audition.seekReleased();
    run(200);
    EXPECT_GE(position(), 5 * kRate);
    EXPECT_LT(position(), 5.5 * kRate);
    audition.updatePlayStatus();
    EXPECT_EQ(audition.view().timeText, "00:05 / 00:10");
}

TEST_F(AuditionRenderTest, NoSampleRateShowsAnEmptyBarAndTime)
{
    state(1).playing = -1; // playing in the table, nothing opened yet
    state(1).sampleRate = 0;
    state(1).fileName = QStringLiteral("pending.wav");
    audition.updatePlayStatus();
    EXPECT_EQ(audition.view().timeText, "");
    EXPECT_EQ(audition.view().barMaximum, 0);
    EXPECT_EQ(audition.view().barValue, 0);
    // A press on the bar shows no time either.
    audition.seekPressed(10, 100);
    EXPECT_EQ(audition.view().timeText, "");
    state(1).playing = 0;
}

} // namespace
} // namespace kvx::test
