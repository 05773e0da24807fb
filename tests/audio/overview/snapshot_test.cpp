// Snapshots: the list (store, remove, rename and the texts shown), the capture of live
// players, and RESTORE and STANDBY heard on the offline device.
#include "../levels/levels_fixture.h"

#include "audio/overview/snapshot_list.h"
#include "audio/overview/snapshot_recall.h"

#include <cstdlib>

using namespace kvx;
using namespace kvx::test;

namespace {

// Tests the snapshot code at two levels. The list test works on a capture filled in by hand, so no
// audio runs. The recall tests play a long tone on four players, let the recall object fill the
// list's capture, store it, then stop everything before recalling. Capture has to come before
// store, because storing takes what the capture holds at that moment. Stored snapshots are
// numbered from 1, and 0 means the capture itself.
SnapshotList listWithCapture()
{
    SnapshotList list;
    list.cueNumber = [](int cue) {
        return QStringLiteral("%1.00").arg(cue);
    };
    SnapshotEntry &m = list.memory();
    m.cueIndex = 4;
    m.linkTime = 2500.f;
    m.takenAt = QStringLiteral("21:45:03 15/12/2026");
    // Players count from 1 and index 0 is not shown, so five entries give four rows. Player 4
    // keeps its default values and must read as idle.
    m.players.resize(5);
    m.players[1] = { QStringLiteral("a.wav"), 1, 0, 4, QStringLiteral("00:01.50") };
    m.players[2] = { QStringLiteral("b.wav"), 2, 45, 0, QStringLiteral("00:02.00") };
    // Carries the same fade value of 45 as player 2 but is paused, to show that the percentage
    // appears only for a fading player.
    m.players[3] = { QStringLiteral("c.wav"), 3, 45, 2, QStringLiteral("00:00.10") };
    return list;
}

TEST(SnapshotListTest, StoreRemoveRenameAndTheTextsShown)
{
    SnapshotList empty;
    EXPECT_FALSE(empty.storeSnapshot()); // nothing captured yet
    EXPECT_EQ(empty.storedCount(), 0);
    EXPECT_TRUE(empty.playerRows(0).empty());
    EXPECT_TRUE(empty.details(0).isEmpty());

    SnapshotList list = listWithCapture();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(list.storeSnapshot(), n);
    // Valid numbers run from 1 to the stored count, so with three stored both 0 and 4 are refused.
    EXPECT_FALSE(list.removeSnapshot(0));
    EXPECT_FALSE(list.removeSnapshot(4));
    EXPECT_TRUE(list.removeSnapshot(2));
    const std::vector<QStringList> rows = list.listRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList { "Snapshot 1", "21:45:03 15/12/2026" }));
    // Removing closes the gap but keeps the descriptions: the third snapshot now sits at place 2
    // and is still called "Snapshot 3".
    EXPECT_EQ(rows[1][0], "Snapshot 3");
    EXPECT_EQ(list.storeSnapshot(), 3); // numbered by its place
    EXPECT_TRUE(list.rename(1, QStringLiteral("Top of act 2")));
    EXPECT_EQ(list.snapshot(1)->description, "Top of act 2");
    EXPECT_FALSE(list.rename(9, QStringLiteral("x")));

    const std::vector<QStringList> players = list.playerRows(1);
    ASSERT_EQ(players.size(), 4u);
    EXPECT_EQ(players[0], (QStringList { "1", "4.00", "a.wav", "Playing", "00:01.50", "%" }));
    // A cue of 0 leaves the cue cell blank, although the cueNumber callback would turn 0 into
    // "0.00".
    EXPECT_EQ(players[1], (QStringList { "2", "", "b.wav", "Fading", "00:02.00", "45%" }));
    EXPECT_EQ(players[2][3], "Paused");
    EXPECT_EQ(players[2][5], "%");
    EXPECT_EQ(players[3], (QStringList { "4", "", "", "<Idle>", "", "%" }));
    // The link time is held in milliseconds and shown in seconds: 2500 becomes "2.5s".
    EXPECT_EQ(list.details(1), (QStringList { "4.00", "2.5s", "21:45:03 15/12/2026" }));
}

struct SnapshotRecallTest : LevelsFixture
{
    // Must stay declared before recall, which is constructed from it.
    SnapshotList list;
    SnapshotRecall recall { control, list };
    // Logs the cue list callbacks in the order they arrive, so a test can check the order as well
    // as the arguments.
    QStringList cueCalls;
    QString longTone;

    void SetUp() override
    {
        LevelsFixture::SetUp();
        cueColumns[1] = 1;
        recall.cues.currentCue = [] {
            return 1;
        };
        recall.cues.linkTimeLeftMs = [] {
            return 4000.0;
        };
        recall.cues.cueNumber = [](int cue) {
            return QStringLiteral("%1.00").arg(cue);
        };
        recall.cues.cuePosition = [this](int cue, const QString &n, double ms) {
            cueCalls << QStringLiteral("position %1 %2 %3").arg(cue).arg(n).arg(ms);
            return true;
        };
        recall.cues.cueData = [this](int cue, const QString &n) {
            cueCalls << QStringLiteral("data %1 %2").arg(cue).arg(n);
            return true;
        };
        // Ten seconds outlasts every test: a player captured at 2.1 s and then run for another 3.2
        // s is still only at about 5.3 s.
        longTone = sox("long.wav", { "10", "sine", "1000" });
        for (int p = 1; p <= 4; ++p)
            put(p, 1, longTone, 1);
    }

    // Players 1 and 4 playing, 2 fading out over 4 s, 3 paused; 4 is then stopped.
    void playAndCapture()
    {
        control.runAudioCue(1, 1);
        // Times are in milliseconds. Player 3 pauses at 0.5 s, player 2 starts fading at 1.0 s,
        // player 4 stops at 2.0 s and the capture is taken at 2.1 s.
        run(500);
        control.pausePlayer(3, false);
        run(500);
        control.fadePlayer(2, 4);
        run(1000);
        control.stopPlayer(4, false);
        run(100);
        recall.fillSnapshot();
        ASSERT_EQ(list.storeSnapshot(), 1);
        // Silence everything, so that a later recall cannot pass just because the players were
        // still running.
        control.stopAllPlayers();
        control.cancelAllFades();
        run(100);
    }

    // In frames, like positionFrames in the snapshot, so that the two compare directly.
    int64_t heardFrame(int player)
    {
        control.readPlayerLevels(player);
        return int64_t(engine.playerTable().runtime[size_t(player)].position);
    }
};

TEST_F(SnapshotRecallTest, CaptureHoldsWhatEachPlayerDoesAndTheCueListsPosition)
{
    playAndCapture();
    const SnapshotEntry &e = *list.snapshot(1);
    EXPECT_EQ(e.cueIndex, 1);
    EXPECT_EQ(e.cueNumber, "1.00");
    EXPECT_EQ(e.linkTime, 4000.f);
    EXPECT_FALSE(e.takenAt.isEmpty());
    ASSERT_GE(e.players.size(), 5u);
    const PlayerSnapshot &p1 = e.players[1], &p2 = e.players[2], &p3 = e.players[3];
    // The states are 1 playing, 2 fading, 3 paused and 0 idle, matching the texts in the list
    // test.
    EXPECT_EQ(p1.playState, 1);
    EXPECT_EQ(p2.playState, 2);
    EXPECT_EQ(p3.playState, 3);
    EXPECT_EQ(e.players[4].playState, 0);
    EXPECT_EQ(p1.column, 1);
    EXPECT_EQ(p1.rootCue, 1);
    EXPECT_EQ(p1.fileName, QFileInfo(longTone).fileName());
    // 2.1 s played, give or take the blocks rendered around the reads.
    EXPECT_NEAR(double(p1.positionFrames), 2.1 * kRate, 2 * 480);
    EXPECT_NEAR(double(p3.positionFrames), 0.5 * kRate, 2 * 480);
    EXPECT_EQ(p1.positionText, "00:02.10");
    EXPECT_NEAR(p2.fadeValue, 27, 2); // 1.1 s of 4
    // 4000 ms of fade less the 1100 ms already run.
    EXPECT_NEAR(p2.fadeLeftMs, 2900, 100);
    EXPECT_LT(p2.level, -1.f);
    EXPECT_EQ(p2.fadeTarget, -100.f);
}

TEST_F(SnapshotRecallTest, RestorePlaysFromTheSavedFramesAndStandbyWaitsPaused)
{
    playAndCapture();
    // Taken by value, so the expected figures stay fixed whatever the recall does with the list.
    const SnapshotEntry e = *list.snapshot(1);
    put(5, 1, longTone, 1);
    control.runAudioCue(1, 1); // something else plays meanwhile, player 4 among them
    run(300);
    control.stopPlayer(1, false);

    // Together the flags turn on the cue position, the cue data and the reset of players idle in
    // the snapshot. With {} in the last test none of the three happens.
    ASSERT_TRUE(recall.restore(1, { true, true, true }));
    EXPECT_EQ(cueCalls, (QStringList { "position 1 1.00 4000", "data 1 1.00" }));
    // One period of 480 frames is rendered, which is why the expected position below is the saved
    // one plus 480.
    render(480, 480);
    // Each resumes within one period of where it was.
    for (int p : { 1, 2 }) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(state(p).playing && !state(p).paused);
        EXPECT_LE(std::llabs(heardFrame(p) - (e.players[size_t(p)].positionFrames + 480)), 480);
    }
    EXPECT_TRUE(state(2).fading);
    EXPECT_NEAR(state(2).level(), e.players[2].level, 1.f);
    EXPECT_TRUE(state(3).playing && state(3).paused);
    EXPECT_FALSE(state(4).playing); // idle in the snapshot: reset
    EXPECT_FALSE(state(5).playing);
    // 3200 ms is just longer than the 2900 ms of fade that was left. A fade restarted at its full
    // 4 s would still be running.
    run(3200); // the fade ends with the time that was left, the other plays on
    EXPECT_FALSE(state(2).playing);
    EXPECT_TRUE(state(1).playing);

    control.stopAllPlayers();
    run(100);
    cueCalls.clear();
    ASSERT_TRUE(recall.standby(1));
    // Standby prepares the players only and leaves the cue list where it is.
    EXPECT_TRUE(cueCalls.isEmpty());
    run(300);
    for (int p : { 1, 2, 3 }) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(state(p).playing && state(p).paused);
    }
    const int64_t silent = frames() - 4800;
    EXPECT_EQ(peak(0, silent), 0.f);
    // Resuming shows that standby had placed the player at the saved frame, not merely paused it.
    control.resumePlayer(1, false);
    render(480, 480);
    EXPECT_LE(std::llabs(heardFrame(1) - (e.players[1].positionFrames + 480)), 480);
}

TEST_F(SnapshotRecallTest, NothingBeforeAStoreAndIdlePlayersStayWithoutReset)
{
    EXPECT_FALSE(recall.restore(1, {}));
    EXPECT_FALSE(recall.standby(0)); // the capture itself is not recalled
    playAndCapture();
    // Starts player 4 as well, which was idle when captured, so that the check below can tell
    // whether it was reset.
    control.runAudioCue(1, 1);
    run(100);
    ASSERT_TRUE(recall.restore(1, {}));
    EXPECT_TRUE(cueCalls.isEmpty());
    EXPECT_TRUE(state(4).playing); // not reset
    EXPECT_FALSE(recall.snapshotSetup(4, 1, true)); // idle in the snapshot
    EXPECT_FALSE(recall.snapshotSetupFade(1, 1)); // was not fading
    EXPECT_FALSE(recall.snapshotSetup(99, 1, true));
}

} // namespace
