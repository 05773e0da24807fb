// The track commands on the model: moves and trims at the cursor, removing the cue's start
// offset, refusals while playing or with no cue shown, and the deferred player-editor
// refresh on a virtual clock.
#include "audio/timeline/multitrack_adjust.h"

#include "timeline_editing_fixture.h"

using namespace kvx;
using namespace kvx::test;

namespace {

using TrackCommandsTest = TimelineEditingFixture;

} // namespace

TEST_F(TrackCommandsTest, RemoveCueStartOffset)
{
    struct Case
    {
        const char *what;
        std::vector<float> waits, expected;
    };
    // The smallest wait is taken off every clip. In the first row 1500 goes from each, so the gaps
    // of 500 and 2000 ms survive; in the second the smallest is 0 and nothing moves. Both rows
    // fill players 1 to 3, so the second overwrites what the first left.
    const Case cases[] = {
        { "earliest clip to zero", { 1500, 2000, 4000 }, { 0, 500, 2500 } },
        { "one clip already at zero", { 0, 2000, 4000 }, { 0, 2000, 4000 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = 0; i < c.waits.size(); ++i)
            put(int(i) + 1, c.waits[i]);
        show();
        commands.menuRemoveOffset();
        for (size_t i = 0; i < c.waits.size(); ++i) {
            EXPECT_FLOAT_EQ(entry(int(i) + 1).waitTime, c.expected[i]);
            // A pixel stands for 10 ms: a wait of 2500 ms puts the clip at pixel 250.
            EXPECT_EQ(track(int(i) + 1).clipStart, int32_t(c.expected[i] / 10));
        }
    }
}

TEST_F(TrackCommandsTest, TrimsAndMovesAtTheCursor)
{
    put(1, 2000);
    put(2, 0, 0, kFileFrames);
    // put() hands back the entry, so loopAll can be set before show(). The start marker 100 px
    // into the file and the end at 400 leave a pass of 300 px.
    put(3, 0, 100 * kSpp, 400 * kSpp).loopAll = -1;
    show();
    model.view.setCursorFromPixel(300);

    // The audio under the cursor keeps its time; everything before it is cut.
    model.selectTrack(1);
    commands.menuSetStartCursor();
    EXPECT_EQ(track(1).clipStart, 300);
    // The clip began at pixel 200, so the cursor at 300 stands 100 px into it. Those 100 px go
    // into the start marker, and the wait grows by the same 1000 ms.
    EXPECT_EQ(entry(1).startMarker, 100 * kSpp);
    EXPECT_FLOAT_EQ(entry(1).waitTime, 3000);
    EXPECT_EQ(entry(1).trimmed, -1);

    commands.tlaSetEndCursor(2);
    // This clip starts at pixel 0 with no start marker, so the cursor pixel is also the new end in
    // the file: 300 px, or 3 seconds.
    EXPECT_EQ(entry(2).endMarker, 300 * kSpp);
    EXPECT_EQ(track(2).drawWidth, 300);
    EXPECT_EQ(entry(2).lengthSeconds, 3);

    // Loop-all clip 300 px wide from 0: the cursor on the repeat boundary would put the
    // end on the start.
    commands.tlaSetEndCursor(3);
    EXPECT_EQ(entry(3).endMarker, 400 * kSpp);
    model.view.setCursorFromPixel(450);
    commands.tlaSetEndCursor(3);
    // On a looping clip the cursor is taken back into the first pass: 450 - 300 = 150 px into the
    // pass, plus the 100 px start marker, gives 250.
    EXPECT_EQ(entry(3).endMarker, 250 * kSpp);

    commands.tlaMoveToCursor(2);
    EXPECT_FLOAT_EQ(entry(2).waitTime, 4500);
    commands.tlaMoveToOrigin(1);
    EXPECT_FLOAT_EQ(entry(1).waitTime, 0);
    commands.tlaMoveToCursor(4); // no data: skipped
    EXPECT_FLOAT_EQ(entry(4).waitTime, 0);
}

TEST_F(TrackCommandsTest, NothingWhilePlayingOrWithNoCueShown)
{
    put(1, 2000);
    put(2, 3000);
    model.view.setCursorFromPixel(250);
    // Snapshot of what the commands below could change in player 1's entry. It returns values, so
    // a copy taken before the commands can be compared after each one.
    const auto fields = [this] {
        const PlayerEntry &e = entry(1);
        return std::make_tuple(e.waitTime, e.startMarker, e.endMarker, e.fileName);
    };
    struct Command
    {
        const char *what;
        void (TrackCommands::*run)();
    };
    const Command all[] = {
        { "move to origin", &TrackCommands::menuMoveToOrigin },
        { "move to cursor", &TrackCommands::menuMoveToCursor },
        { "set start", &TrackCommands::menuSetStartCursor },
        { "set end", &TrackCommands::menuSetEndCursor },
        { "all to origin", &TrackCommands::menuMoveAllOrigin },
        { "remove offset", &TrackCommands::menuRemoveOffset },
        { "delete", &TrackCommands::menuDeletePlayer },
    };
    int cleared = 0;
    // Deleting is replaced by a counter, so a delete that got through shows in the count and not
    // as a changed entry.
    commands.services.clearPlayerEntry = [&cleared](int, int, int) {
        ++cleared;
    };
    for (const bool playing : { false, true }) {
        // The first round ends with no cue shown, so the cue has to be shown again before the
        // second round can start playback.
        show();
        const auto before = fields();
        // A track is selected in both rounds, so that a missing selection cannot be the reason why
        // a command does nothing.
        model.selectTrack(1);
        if (playing)
            model.commandStartPlayback(); // no player hook: playing at once
        else
            model.cueDeleted();
        for (const Command &c : all) {
            SCOPED_TRACE(c.what);
            // The parentheses around target->*c.run are required, because a call binds more
            // tightly than ->*.
            TrackCommands *target = &commands;
            (target->*c.run)();
            EXPECT_EQ(fields(), before);
        }
        EXPECT_EQ(cleared, 0);
        model.commandStopPlayback();
    }
    // The Delete key is taken while playing, never with no cue shown.
    model.cueDeleted();
    commands.deleteSelectedPlayer();
    EXPECT_EQ(cleared, 0);
    show();
    model.commandStartPlayback();
    // No track is selected again here; the selection made in the loop is relied on. Unlike
    // menuDeletePlayer, which was refused during playback above, this path reaches the clear
    // service once.
    commands.deleteSelectedPlayer();
    EXPECT_EQ(cleared, 1);
}

TEST_F(TrackCommandsTest, DisableCopyAndMove)
{
    put(1, 1000);
    show();
    model.selectTrack(1);
    commands.menuDisablePlayer();
    // Flags in the entry are stored as -1 for on and 0 for off; the same command switches between
    // them.
    EXPECT_EQ(entry(1).disabled, -1);
    commands.menuDisablePlayer();
    EXPECT_EQ(entry(1).disabled, 0);

    // The copy service's result: negative means refused, and the stub then leaves the table alone;
    // 0 means copied. movePlayer may clear the source only after a copy that was not refused, or
    // the clip would be lost.
    int answer = 0;
    commands.services.copyEntryToPlayer = [this, &answer](int from, int to, int column) {
        if (answer >= 0)
            entries.set(to, column, entries.at(from, column));
        return answer;
    };
    commands.services.clearPlayerEntry = [this](int player, int column, int) {
        entries.clear(player, column);
    };
    commands.copyPlayer(1, 2);
    EXPECT_TRUE(track(2).hasData);
    EXPECT_TRUE(track(1).hasData);
    answer = -1; // refused: both stay
    commands.movePlayer(2, 3);
    EXPECT_TRUE(track(2).hasData);
    EXPECT_FALSE(track(3).hasData);
    answer = 0;
    commands.movePlayer(2, 3);
    EXPECT_FALSE(track(2).hasData);
    EXPECT_TRUE(track(3).hasData);
    // The wait of 1000 ms has travelled from player 1 through 2 to 3, and the track was refilled
    // from it: 1000 / 10 = 100.
    EXPECT_EQ(track(3).clipStart, 100);
}

TEST_F(TrackCommandsTest, BurstOfEditsGivesOneEditorRefreshSixTicksAfterTheLast)
{
    put(1, 1000);
    show();
    model.selectTrack(1);
    // The edits come at 0, 40, 80, 120 and 160 ms, and the loop leaves the clock at 200. Each edit
    // restarts the count of ticks; counted from the first edit, the sixth tick would fall at 300
    // ms and the check at 449 would fail.
    for (int i = 0; i < 5; ++i) {
        model.view.setCursorFromPixel(100 + i);
        commands.menuMoveToCursor();
        clock.advance(40);
    }
    // The last edit came at 160 ms; the timer keeps its 50 ms phase, so its sixth tick
    // after that edit falls at 450 ms.
    clock.advanceTo(449);
    EXPECT_EQ(editorRefreshes, 0);
    clock.advanceTo(450);
    EXPECT_EQ(editorRefreshes, 1);
    // Twenty more ticks pass without a second refresh, so the countdown ends after firing once.
    clock.advance(1000);
    EXPECT_EQ(editorRefreshes, 1);
    EXPECT_FALSE(commands.editorRefreshPending());
}

TEST_F(TrackCommandsTest, MultitrackAdjustAtTheCursor)
{
    using A = MultitrackAdjust::Action;
    struct Case
    {
        const char *what;
        A action;
        bool moveToOrigin, none;
        float wait1, wait2;
        int32_t start1;
        int64_t cursorAfter;
    };
    // The cursor is at 3000 ms and clip 1 starts at 1000, so FileStart cuts 200 px. Moving to the
    // origin then takes both clips and the cursor to 0. WaitTime ignores moveToOrigin, as row
    // three shows. With no player selected the waits stay, yet the cursor still returns to 0.
    const Case cases[] = {
        { "file start, then to the origin", A::FileStart, true, false, 0, 0, 200 * kSpp, 0 },
        { "file start only", A::FileStart, false, false, 3000, 5000, 200 * kSpp, 3000 },
        { "wait time to the cursor", A::WaitTime, true, false, 3000, 3000, 0, 3000 },
        { "none selected: view still rebuilt", A::FileStart, true, true, 1000, 5000, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both entries are written anew for each row, since the row before may have moved or
        // trimmed them.
        put(1, 1000);
        put(2, 5000); // not under the cursor
        show();
        model.view.setCursorFromPixel(300);
        // A new adjustment starts with these players selected; only the last row takes the
        // selection away.
        MultitrackAdjust adjust;
        adjust.action = c.action;
        adjust.moveToOrigin = c.moveToOrigin;
        if (c.none)
            adjust.selectAll(false);
        adjust.apply(model, commands);
        EXPECT_FLOAT_EQ(entry(1).waitTime, c.wait1);
        EXPECT_FLOAT_EQ(entry(2).waitTime, c.wait2);
        EXPECT_EQ(entry(1).startMarker, c.start1);
        // Clip 2 starts at 5000 ms, beyond the cursor, so there is nothing of it to trim in any
        // row, even when its wait changes.
        EXPECT_EQ(entry(2).startMarker, 0);
        EXPECT_EQ(model.view.cursorPositionMs, c.cursorAfter);
    }
}
