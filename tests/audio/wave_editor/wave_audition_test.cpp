// The editor's audition on the offline device: the working copy plays as player 0, an
// event it passes fires its target cue once, the modes end where they should, and the
// working entry's markers are left as they were.
#include "audio/control/audio_control.h"
#include "audio/wave_editor/wave_audition.h"
#include "audio/wave_editor/wave_editor.h"
#include "show/player_entry_table.h"

#include "../engine/player_test_util.h"

namespace kvx::test {
namespace {

struct WaveAuditionTest : PlayerFixture
{
    AudioControl control { engine, show.playerEntries, &clock };
    WaveEditor editor { show, 64 };
    WaveAudition audition { editor, control };
    std::vector<int> gone;
    std::vector<int> sent;

    void SetUp() override
    {
        show.playerEntries.redim(64, 1);
        control.cueList.goToCue = [this](int c) {
            gone.push_back(c);
        };
        control.cueList.sendOnly = [this](int c) {
            sent.push_back(c);
        };
        control.cueList.cueExists = [](int c) {
            return c >= 1 && c <= 10;
        };
        startBuses(1);
        PlayerEntry e = entry(sox("tone.wav", { "1", "sine", "500" }));
        e.sampleRate = kRate;
        e.endMarker = kRate;
        show.playerEntries.set(2, 1, e);
    }
    // The 30 ms ticks of the window's timer, with the device rendering between them.
    WaveAudition::Tick runTicks(int ticks)
    {
        WaveAudition::Tick t = WaveAudition::Tick::Idle;
        for (int i = 0; i < ticks && audition.playMode() != 0; ++i) {
            clock.advance(30);
            render(1440, 480);
            t = audition.tick();
        }
        return t;
    }
};

TEST_F(WaveAuditionTest, AnEventPassedByTheAuditionFiresItsTargetOnce)
{
    ASSERT_TRUE(editor.open(2, 1, nullptr));
    editor.cursorPos = 20; // 200 ms
    ASSERT_TRUE(editor.addEventAtCursor());
    editor.setEventType(0, 2); // GO once
    editor.setEventTarget(0, 3);
    editor.cursorPos = 40;
    ASSERT_TRUE(editor.addEventAtCursor());
    editor.setEventType(1, 3); // send
    editor.setEventTarget(1, 11); // a deleted cue: nothing
    ASSERT_TRUE(audition.start(2));
    EXPECT_EQ(state(0).playing, -1);
    EXPECT_EQ(runTicks(60), WaveAudition::Tick::Ended);
    EXPECT_EQ(gone, std::vector<int> { 3 });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(audition.playMode(), 0);
    EXPECT_EQ(audition.playFrames(), kRate); // a natural end at the end marker
    EXPECT_EQ(show.playerEntries.at(2, 1).cueEvents[0].enabled, 0); // written back at close only
    ASSERT_TRUE(editor.close());
    EXPECT_EQ(show.playerEntries.at(2, 1).cueEvents[0].value, 3);
}

TEST_F(WaveAuditionTest, FromTheCursorToTheFileEndLeavesTheMarkersAndAStopKeepsThePosition)
{
    ASSERT_TRUE(editor.open(2, 1, nullptr));
    editor.working().startMarker = 4800;
    editor.working().endMarker = 9600;
    editor.cursorPos = 50; // after the end marker
    ASSERT_TRUE(audition.start(1));
    EXPECT_EQ(editor.working().startMarker, 4800);
    EXPECT_EQ(editor.working().endMarker, 9600);
    runTicks(10);
    EXPECT_EQ(audition.playMode(), 1); // plays on past the end marker
    EXPECT_GT(editor.cursorPos, 50);
    audition.stop();
    EXPECT_EQ(audition.playMode(), 0);
    EXPECT_GT(audition.playFrames(), 24000);
    EXPECT_LT(audition.playFrames(), kRate);
    EXPECT_EQ(state(0).playing, 0);
    EXPECT_FALSE(audition.start(6));
}

} // namespace
} // namespace kvx::test
