// Moving the cue list back to a snapshot's cue (auto-link resumed from the time that was
// left, nothing fired) and re-sending its other events, on the virtual clock.
#include "cue_list_fixture.h"

namespace kvx::test {
namespace {

using SnapshotRecallTest = CueListFixture;

TEST_F(SnapshotRecallTest, TheAutoLinkResumesWithTheTimeLeftAndFiresItsTargetThen)
{
    cues[2].linkTime = 10;
    list.cueadvance(); // 1
    const std::vector<int> historyBefore = st().goHistory;
    st().triggeredCue = 5;
    st().goSelectedPending = true;
    calls.clear();

    ASSERT_TRUE(list.snapshotCuePosition(2, QStringLiteral("2.00"), 4000.0));
    EXPECT_EQ(st().currentCueIndex, 2);
    EXPECT_EQ(st().selectedCueIndex, 2);
    EXPECT_EQ(st().goHistory.back(), 1);
    EXPECT_EQ(st().goHistory.size(), historyBefore.size() + 1);
    EXPECT_EQ(st().triggeredCue, 0);
    EXPECT_FALSE(st().goSelectedPending);
    EXPECT_EQ(st().linkTarget, 3);
    EXPECT_EQ(list.view().linkTime, "10s");
    EXPECT_EQ(list.view().linkProgMax, 100);
    EXPECT_EQ(list.view().currentCue, "2.00");
    EXPECT_TRUE(firedEvents().isEmpty());
    EXPECT_EQ(logLines(), QStringList { "<SNAPSHOT> 2.00  Cue 2" });

    clock.advance(20);
    EXPECT_EQ(list.view().linkProgValue, 60); // the bar stands at 6 s of 10
    clock.advance(3960);
    EXPECT_TRUE(firedEvents().isEmpty());
    clock.advance(20); // 4 s after the recall
    EXPECT_EQ(firedEvents(), QStringList { "midi:3" });
    EXPECT_EQ(st().currentCueIndex, 3);
    EXPECT_TRUE(prompter.messages.empty());

    // Back steps over the linked GO, then to the cue that was current before the recall.
    list.cueback();
    EXPECT_EQ(st().currentCueIndex, 2);
    list.cueback();
    EXPECT_EQ(st().currentCueIndex, 1);
}

TEST_F(SnapshotRecallTest, NoTimeLeftStartsNoCountdownAndTheDataAreSentAgainWithoutAudio)
{
    cues[3].linkTime = 10;
    cues[3].playerColumn = 2;
    cues[3].serialSlot = 1;
    list.cueadvance();
    calls.clear();
    ASSERT_TRUE(list.snapshotCuePosition(3, QStringLiteral("3.00"), 0.0));
    EXPECT_EQ(list.view().linkTime, "0");
    EXPECT_EQ(st().linkTarget, 0);
    EXPECT_FALSE(list.countdown().isEnabled());

    st().selectedCueIndex = 4;
    EXPECT_TRUE(list.snapshotCueData(3, QStringLiteral("3.00")));
    EXPECT_EQ(firedEvents(), (QStringList { "midi:3", "serial:3" }));
    EXPECT_EQ(st().selectedCueIndex, 4);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(SnapshotRecallTest, ACueDeletedOrRenumberedSinceIsSkippedWithTheFailureMessage)
{
    cues[2].linkTime = 10;
    list.cueadvance();
    deleteCue(2);
    cues[3].cueNumber = QStringLiteral("2.00"); // another cue took the number
    calls.clear();
    struct Case
    {
        int index;
        const char *number;
    };
    for (const Case c : { Case { 2, "2.00" }, { 3, "3.00" }, { 40, "40.00" }, { -1, "" } }) {
        SCOPED_TRACE(c.index);
        prompter.messages.clear();
        EXPECT_FALSE(list.snapshotCuePosition(c.index, QLatin1String(c.number), 4000.0));
        EXPECT_FALSE(list.snapshotCueData(c.index, QLatin1String(c.number)));
        ASSERT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.messages[0].title, "Snapshot List");
        EXPECT_EQ(prompter.messages[0].text, "Snapshot: Update Failed. ");
    }
    EXPECT_EQ(st().currentCueIndex, 1);
    EXPECT_TRUE(firedEvents().isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
}

} // namespace
} // namespace kvx::test
