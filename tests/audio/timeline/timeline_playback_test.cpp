// Playing the shown cue from the timeline's cursor on the offline device: each player at
// its offset or after the rest of its wait, with the lengths and widths the timeline
// measured; and every stop of all players ending the timeline's playback.
#include "audio/setup/add_audio_file.h"
#include "audio/setup/player_entry_columns.h"
#include "audio/timeline/timeline_editing.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/timeline_mouse.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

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

TEST_F(TimelinePlaybackTest, TheCursorRunsOnTheClockThroughPagesAndRestarts)
{
    put(1, 1, ramp("ramp.wav", 2 * kRate), 1);
    model.view.setCanvas(1000, 300);
    int pages = 0;
    model.services.cursorMoved = [&pages](int32_t, bool page) {
        pages += page;
    };
    playFrom(9500);
    run(600);
    // Follow mode turned the page at the right edge, on the same clock.
    EXPECT_EQ(model.view.cursorPositionMs, 10100);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(model.view.viewStartPx, 1000);
    // A click while playing plays again from there, and the cursor runs on from it.
    model.placeCursor(500); // 15000 ms
    run(400);
    EXPECT_EQ(model.view.cursorPositionMs, 15400);
    model.commandStopPlayback();
    run(400);
    EXPECT_EQ(model.view.cursorPositionMs, 15400);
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

namespace {

struct NoButton : TimelineMouse
{
    bool leftButtonDown() const override { return false; }
};

float loudest(const PlayerFixture &f, int ch, int64_t from, int64_t to)
{
    float m = 0;
    for (int64_t i = from; i < to && i < f.frames(); ++i)
        m = std::max(m, std::fabs(f.sample(i, ch)));
    return m;
}

} // namespace

TEST_F(TimelinePlaybackTest, DroppedFilesPlayFromTheDropTime)
{
    // The drop goes through the file adder into a show; the cue then plays from there.
    ShowData show;
    show.cueArray.resize(2);
    show.cueArray[1].playerColumn = 1;
    AudioFileAdder adder { show };
    PlayerEntryColumns columns { show, 64 };
    TimelineModel dropModel { (show.playerEntries.redim(64, 1), show.playerEntries), 64 };
    NoButton mouse;
    TimelineEditing editing { dropModel, mouse, &clock };
    TrackDropServices &d = editing.drops.services;
    d.occupiedPlayersInRange = [&columns](int cue, int first, int count) {
        return columns.occupiedPlayersInRange(cue, first, count);
    };
    d.addFileToCue = [&adder](int player, int cue, QString &name, QString &path, int waitMs) {
        adder.addFileToCue(player, cue, name, path, waitMs, false,
                           AudioFileAdder::kAutomaticRouting, 0);
    };
    RecordingPrompter prompter;
    prompter.answers = { PromptAnswer::Yes };
    dropModel.showCue(1, 1);
    dropModel.view.setCanvas(1000, 600);
    const QStringList files { sox("one.wav", { "2", "sine", "500" }),
                              sox("two.wav", { "2", "sine", "700" }),
                              sox("three.wav", { "2", "sine", "900" }) };
    ASSERT_TRUE(editing.drops.dropFiles(63, files, 0, 50, false));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("from player 63 onwards")));

    for (const int p : { 63, 64 }) {
        PlayerEntry e = show.playerEntries.at(p, 1);
        ASSERT_EQ(e.filePath, files[p - 63]);
        EXPECT_FLOAT_EQ(e.waitTime, 500);
        e.routingType = 0;
        e.patch = int16_t(p - 62); // 63 on bus 1, 64 on bus 2
        entries.set(p, 1, e);
    }
    cueColumns[1] = 1;
    const int64_t startedAt = frames();
    control.runAudioCue(1, 1);
    run(1000);
    for (const int ch : { 0, 2 }) {
        SCOPED_TRACE(ch);
        const int64_t first = firstSounding(ch, 1e-4f, startedAt);
        EXPECT_GE(first, startedAt + kRate / 2 - kRate / 100);
        EXPECT_LE(first, startedAt + kRate / 2 + kRate / 50);
    }
}

TEST_F(TimelinePlaybackTest, AFaderMoveOnAPlayingTrackChangesTheRender)
{
    put(1, 1, tone, 1);
    model.showCue(1, 1);
    NoButton mouse;
    TimelineEditing editing { model, mouse, &clock };
    editing.strips.levelWritten = [this](int track, float level) {
        if (state(track).playing)
            control.setPlayerLevel(track, level);
    };
    cueColumns[1] = 1;
    control.runAudioCue(1, 1);
    run(300);
    const float before = loudest(*this, 0, frames() - kRate / 10, frames());
    ASSERT_GT(before, 0.5f);
    editing.strips.knobDragged(1, 48); // -25 dB
    EXPECT_FLOAT_EQ(entries.at(1, 1).level(), editing.strips.state(1).level);
    run(300);
    const float after = loudest(*this, 0, frames() - kRate / 10, frames());
    EXPECT_NEAR(20.0 * std::log10(after / before), -25.0, 1.0);
}
