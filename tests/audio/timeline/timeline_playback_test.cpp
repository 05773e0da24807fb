// Playing the shown cue from the timeline's cursor on the offline device: each player at
// its offset or after the rest of its wait, with the lengths and widths the timeline
// measured; and every stop of all players ending the timeline's playback.
#include "audio/timeline/timeline_model.h"

#include "../levels/levels_fixture.h"

using namespace kvx;
using namespace kvx::test;

namespace {

struct TimelinePlaybackTest : LevelsFixture
{
    TimelineModel model { entries, 64 };
    bool shown = true;

    void SetUp() override
    {
        LevelsFixture::SetUp();
        model.services.playFromCursor = [this](int column, int64_t ms, int cue) {
            control.playTimelineTrack(column, int32_t(ms), cue);
        };
        model.services.stopAllPlayers = [this] {
            control.stopAllPlayers();
        };
        AudioViewHooks &v = control.views;
        v.timelineVisible = [this] {
            return shown;
        };
        v.timelineStopPlayback = [this] {
            model.commandStopPlayback();
        };
        v.timelineTrackLengthMs = [this](int t) {
            return model.returnTrackFileLengthMs(t);
        };
        v.timelineTrackRate = [this](int t) {
            return model.returnTrackSampleRate(t);
        };
        v.timelineTrackWidth = [this](int t) {
            return model.returnTrackDrawWidth(t);
        };
        v.timelineStartComplete = [this] {
            model.playbackStarted();
        };
    }
    void playFrom(int64_t cursorMs)
    {
        model.showCue(1, 1);
        model.view.cursorPositionMs = cursorMs;
        model.commandStartPlayback();
    }
};

} // namespace

TEST_F(TimelinePlaybackTest, EachClipStartsAtItsOffsetOrAfterTheRestOfItsWait)
{
    const QString ramp = this->ramp("ramp.wav", 6 * kRate);
    put(1, 1, ramp, 1).waitTime = 8000.f;
    put(2, 1, ramp, 2).waitTime = 2000.f;
    put(3, 1, ramp, 1).waitTime = 2000.f;
    entries.entry(3, 1).endMarker = kRate * 5 / 2; // ends at 4500 ms
    put(4, 2, tone, 2); // another cue's player is stopped too
    control.runAudioCue(2, 9);
    ASSERT_EQ(state(4).playing, -1);

    playFrom(5000);
    EXPECT_TRUE(model.playing());
    EXPECT_EQ(state(4).playing, 0);
    EXPECT_EQ(control.playersToStart(), std::vector<int> { 2 });
    EXPECT_EQ(control.playersToWait(), std::vector<int> { 1 });
    EXPECT_EQ(control.startPlan()[1].remainingWaitMs, 3000);
    EXPECT_EQ(control.startPlan()[2].startFrames, 3 * kRate);
    EXPECT_EQ(state(3).playing, 0);

    // Bus 1 stays silent until the clip at 8 s begins, 3.0 s into the render, at its start.
    const int64_t startedAt = frames();
    run(3200);
    // (run() moves the clock before it renders its 10 ms, so a countdown lands within one
    // step.)
    const int64_t first = firstSounding(0, 0.f, startedAt);
    ASSERT_GE(first, startedAt + 3 * kRate - kRate / 100);
    EXPECT_LE(first, startedAt + 3 * kRate + kRate / 100);
    EXPECT_EQ(rampFrame(first), 0);
    // Bus 2 plays from 3 s into its part at once.
    const int64_t second = firstSounding(2, 0.f, startedAt);
    ASSERT_LT(second, startedAt + kRate / 10);
    EXPECT_EQ(rampFrame(second, 2), 3 * kRate);
}

TEST_F(TimelinePlaybackTest, FadeInAndLoopAllStartWhereTheCursorFindsThem)
{
    const QString ramp = this->ramp("ramp.wav", 4 * kRate);
    put(1, 1, ramp, 1).fadeTime() = 2.f;
    playFrom(500);
    // 500 ms into a 2 s fade-in: its level then, fading on over the 1500 ms left.
    EXPECT_FLOAT_EQ(state(1).level(), entryStartOffset(2000, 500, 0.f, true));
    EXPECT_EQ(state(1).fading, -1);
    EXPECT_EQ(control.startPlan()[1].startFrames, kRate / 2);

    model.commandStopPlayback();
    EXPECT_EQ(state(1).playing, 0);
    entries.entry(1, 1).fadeTime() = 0;
    entries.entry(1, 1).loopAll = -1; // a 4000 ms pass from 0
    playFrom(9000);
    EXPECT_EQ(control.startPlan()[1].startFrames, kRate); // 1000 ms into its third pass
}

TEST_F(TimelinePlaybackTest, AStopOfAllPlayersElsewhereEndsTimelinePlayback)
{
    put(1, 1, ramp("ramp.wav", 2 * kRate), 1);
    playFrom(0);
    ASSERT_TRUE(model.playing());
    control.stopAllPlayers();
    EXPECT_FALSE(model.playing());
    // Not shown: the timeline is left alone.
    playFrom(0);
    shown = false;
    control.stopAllPlayers();
    EXPECT_TRUE(model.playing());
}
