// GO: which cue it fires, in what order the modules run, and what a failing module does.
#include "cue_list_fixture.h"

namespace kvx::test {
namespace {

using GoTest = CueListFixture;

struct GoCase
{
    const char *name;
    std::function<void(GoTest &)> setup; // show of cues 1..5, header current
    int expectedCurrent;
    bool fires; // the expected cue's events fire
    const char *expectedLog; // "" = no log line
};

void PrintTo(const GoCase &c, std::ostream *os)
{
    *os << c.name;
}

class GoChoiceTest : public GoTest, public ::testing::WithParamInterface<GoCase>
{
};

TEST_P(GoChoiceTest, FiresTheRightCue)
{
    const GoCase &c = GetParam();
    c.setup(*this);
    const int before = st().currentCueIndex;
    const size_t historyBefore = st().goHistory.size();
    calls.clear();

    list.cueadvance();

    EXPECT_EQ(st().currentCueIndex, c.expectedCurrent);
    if (c.fires) {
        EXPECT_EQ(firedEvents(), QStringList { QStringLiteral("midi:%1").arg(c.expectedCurrent) });
        ASSERT_EQ(st().goHistory.size(), historyBefore + 1);
        EXPECT_EQ(st().goHistory.back(), before);
        EXPECT_EQ(st().currentCueRow, cues[size_t(c.expectedCurrent)].listRow);
        EXPECT_EQ(list.view().markers.value(st().currentCueRow), QStringLiteral(">"));
    } else {
        EXPECT_TRUE(firedEvents().isEmpty());
        EXPECT_EQ(st().goHistory.size(), historyBefore);
    }
    EXPECT_EQ(logLines(),
              *c.expectedLog ? QStringList { QLatin1String(c.expectedLog) } : QStringList {});
    EXPECT_FALSE(st().pointerMoving);
    // One GO uses up every pending target.
    if (c.fires) {
        EXPECT_FALSE(st().standbyPending);
        EXPECT_FALSE(st().goSelectedPending);
        EXPECT_EQ(st().triggeredCue, 0);
    }
    EXPECT_TRUE(prompter.messages.empty());
}

void from(GoTest &t, int cue)
{
    t.st().currentCueIndex = cue;
    t.st().currentCueRow = t.cues[size_t(cue)].listRow;
}

const GoCase kGoCases[] = {
    { "HeaderOnly", [](GoTest &t) { t.makeShow(0); }, 0, false, "<GO> 0.00  ..." },
    { "NextCue", [](GoTest &) {}, 1, true, "<GO> 1.00  Cue 1" },
    { "JumpOverChain",
      [](GoTest &t) {
          t.cues[2].jumpOverGo = -1;
          t.cues[3].jumpOverGo = -1;
          from(t, 1);
      },
      4, true, "<GO> 4.00  Cue 4" },
    { "JumpOverToTheEndFiresNothingAndLogsNothing",
      [](GoTest &t) {
          t.cues[4].jumpOverGo = -1;
          t.cues[5].jumpOverGo = -1;
          from(t, 3);
      },
      3, false, "" },
    { "JumpOverToTheEndWithStandbyFiresStandby",
      [](GoTest &t) {
          t.cues[4].jumpOverGo = -1;
          t.cues[5].jumpOverGo = -1;
          from(t, 3);
          t.st().standbyPending = true;
          t.st().standbyCueIndex = 2;
      },
      2, true, "<GO> 2.00  Cue 2" },
    { "LinkCue",
      [](GoTest &t) {
          t.cues[1].linkCue = 4;
          from(t, 1);
      },
      4, true, "<GO> 4.00  Cue 4" },
    { "LinkCueBackwards",
      [](GoTest &t) {
          t.cues[4].linkCue = 2;
          from(t, 4);
      },
      2, true, "<GO> 2.00  Cue 2" },
    { "LinkCueToJumpOverCuePassesIt",
      [](GoTest &t) {
          t.cues[1].linkCue = 3;
          t.cues[3].jumpOverGo = -1;
          from(t, 1);
      },
      4, true, "<GO> 4.00  Cue 4" },
    { "LinkCueWithTimeTakesLinkCue",
      [](GoTest &t) {
          t.cues[1].linkCue = 4;
          t.cues[1].linkTime = 5;
          from(t, 1);
      },
      4, true, "<GO> 4.00  Cue 4" },
    { "LinkCueWithTimeAndFireNextTakesNextCue",
      [](GoTest &t) {
          t.cues[1].linkCue = 4;
          t.cues[1].linkTime = 5;
          settings().general.fireNext = -1;
          from(t, 1);
      },
      2, true, "<GO> 2.00  Cue 2" },
    { "FireNextOnLastCueWithTimedLinkFiresNothing",
      [](GoTest &t) {
          t.cues[5].linkCue = 2;
          t.cues[5].linkTime = 3;
          settings().general.fireNext = -1;
          from(t, 5);
      },
      5, false, "<GO> 5.00  Cue 5" },
    { "StandbyWins",
      [](GoTest &t) {
          t.st().standbyPending = true;
          t.st().standbyCueIndex = 3;
      },
      3, true, "<GO> 3.00  Cue 3" },
    { "GoSelectedBeatsStandby",
      [](GoTest &t) {
          t.st().standbyPending = true;
          t.st().standbyCueIndex = 3;
          t.st().goSelectedPending = true;
          t.st().goSelectedTarget = 5;
      },
      5, true, "<GO> 5.00  Cue 5" },
    { "TriggeredBeatsGoSelectedAndStandby",
      [](GoTest &t) {
          t.st().standbyPending = true;
          t.st().standbyCueIndex = 3;
          t.st().goSelectedPending = true;
          t.st().goSelectedTarget = 5;
          t.st().triggeredCue = 4;
      },
      4, true, "<GO> 4.00  Cue 4" },
    { "TriggeredCueFiresEvenWhenJumpedOver",
      [](GoTest &t) {
          t.cues[3].jumpOverGo = -1;
          t.st().triggeredCue = 3;
      },
      3, true, "<GO> 3.00  Cue 3" },
    { "EndOfListLogsOnly", [](GoTest &t) { from(t, 5); }, 5, false, "<GO> 5.00  Cue 5" },
    { "EndOfListWithGoSelectedFiresIt",
      [](GoTest &t) {
          from(t, 5);
          t.st().goSelectedPending = true;
          t.st().goSelectedTarget = 2;
      },
      2, true, "<GO> 2.00  Cue 2" },
    { "PendingDeletedSlotIsIgnored",
      [](GoTest &t) {
          t.deleteCue(3);
          t.st().goSelectedPending = true;
          t.st().goSelectedTarget = 3;
      },
      1, true, "<GO> 1.00  Cue 1" },
    { "PendingOutOfRangeIsIgnored",
      [](GoTest &t) {
          t.st().triggeredCue = 42;
          t.st().standbyPending = true;
          t.st().standbyCueIndex = -3;
      },
      1, true, "<GO> 1.00  Cue 1" },
    { "LinkOutsideTheArrayFiresNothing",
      [](GoTest &t) {
          t.cues[1].linkCue = 42;
          from(t, 1);
      },
      1, false, "<GO> 1.00  Cue 1" },
    { "LastCueWithLinkCueGoesBack",
      [](GoTest &t) {
          t.cues[5].linkCue = 2;
          from(t, 5);
      },
      2, true, "<GO> 2.00  Cue 2" },
    { "NextIsTheLastCueAndJumpedOverFiresNothing",
      [](GoTest &t) {
          t.cues[5].jumpOverGo = -1;
          from(t, 4);
      },
      4, false, "" },
    { "GoSelectedTargetMarkedJumpOverStillFires",
      [](GoTest &t) {
          t.cues[3].jumpOverGo = -1;
          t.st().goSelectedPending = true;
          t.st().goSelectedTarget = 3;
      },
      3, true, "<GO> 3.00  Cue 3" },
    { "StandbyTargetMarkedJumpOverStillFires",
      [](GoTest &t) {
          t.cues[3].jumpOverGo = -1;
          t.st().standbyPending = true;
          t.st().standbyCueIndex = 3;
      },
      3, true, "<GO> 3.00  Cue 3" },
    { "InvalidPendingAtTheEndFiresNothing",
      [](GoTest &t) {
          from(t, 5);
          t.st().goSelectedPending = true;
          t.st().goSelectedTarget = NO_NEXT_CUE;
      },
      5, false, "<GO> 5.00  Cue 5" },
};

INSTANTIATE_TEST_SUITE_P(Choice, GoChoiceTest, ::testing::ValuesIn(kGoCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GoTest, FiresModulesInOrderThenCommandsOscAndLog)
{
    CueRecord &c = cues[1];
    c.description = QStringLiteral("Intro");
    c.playerColumn = 3;
    c.sequenceRow = 2;
    c.mscEvent = 4;
    c.serialSlot = 5;
    c.commandSlot = 6;
    c.mediaPlayerEvent = 7; // GO leaves the media player to send

    list.cueadvance();

    EXPECT_EQ(callsOf({ "audio", "midi", "seq", "msc", "serial", "command", "media", "osccurrent",
                        "oscnext", "log" }),
              (QStringList { "audio:3:1", "midi:1", "seq:1", "msc:1", "serial:1", "command:1",
                             "osccurrent:1.00 - Intro", "oscnext:2.00 - Cue 2",
                             "log:21:45:03  <GO> 1.00  Intro" }));
    EXPECT_EQ(list.view().currentCue, "1.00");
    EXPECT_EQ(list.view().statusNext, "Next Cue: 2.00, Page: ");
}

TEST_F(GoTest, FailingModuleIsReportedOnceAndTheRestStillFire)
{
    cues[1].sequenceRow = 1;
    cues[1].serialSlot = 1;
    failing = { "seq" };

    list.cueadvance();

    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Send Next Cue: Module Failed. ");
    EXPECT_EQ(prompter.messages[0].title, "Cuelist");
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Critical);
    EXPECT_EQ(callsOf({ "midi", "seq", "serial", "log" }),
              (QStringList { "midi:1", "seq:1", "serial:1", "log:21:45:03  <GO> 1.00  Cue 1" }));
    EXPECT_EQ(st().currentCueIndex, 1);
}

// The sound device waits for a GO's start from the moment the GO begins, before any module
// runs, until it has ended, whichever way it ends.
TEST_F(GoTest, EveryGoIsBracketedByItsStartAndEnd)
{
    list.hooks().goStarting = [this] {
        calls << QStringLiteral("gostart:%1").arg(st().currentCueIndex);
        return true;
    };
    list.hooks().goFinished = [this] {
        calls << QStringLiteral("goend:%1").arg(st().currentCueIndex);
        return true;
    };
    netMaster = true;
    settings().network.highPriority = -1; // the machine link is told first
    cues[1].playerColumn = 2;
    const struct
    {
        const char *name;
        int current; // before the GO
        QString first, last;
    } cases[] = {
        { "a cue fires", 0, "gostart:0", "goend:1" },
        { "at the end of the list", 5, "gostart:5", "goend:5" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        st().currentCueIndex = c.current;
        calls.clear();
        list.cueadvance();
        ASSERT_GE(calls.size(), 2);
        EXPECT_EQ(calls.first(), c.first);
        EXPECT_EQ(calls.last(), c.last);
        EXPECT_EQ(callsOf({ "gostart", "goend" }).size(), 2);
    }
}

TEST_F(GoTest, MachineLinkIsToldBeforeOrAfterByPriority)
{
    netMaster = true;
    list.cueadvance();
    EXPECT_EQ(callsOf({ "advance", "midi" }), (QStringList { "midi:1", "advance:Q1.00" }));

    calls.clear();
    settings().network.highPriority = -1;
    list.cueadvance();
    EXPECT_EQ(callsOf({ "advance", "midi" }), (QStringList { "advance:Q2.00", "midi:2" }));
}

TEST_F(GoTest, HighlightSelectsTheCueTheNextGoFires)
{
    settings().general.showNextCue = -1;
    cues[2].jumpOverGo = -1;

    list.cueadvance(); // fires 1; 2 is jumped over, so 3 is highlighted
    EXPECT_EQ(st().selectedCueIndex, 3);
    EXPECT_EQ(list.view().selectedRow, cues[3].listRow);
    EXPECT_EQ(list.view().selectedCue, "3.00");

    // From 4 the following cue is the last one and marked: the current row stays selected.
    cues[5].jumpOverGo = -1;
    st().goSelectedPending = true;
    st().goSelectedTarget = 4;
    list.cueadvance();
    EXPECT_EQ(st().selectedCueIndex, 4);
    EXPECT_EQ(list.view().selectedRow, cues[4].listRow);
}

TEST_F(GoTest, StandbyMarkerIsClearedWhenItFires)
{
    st().selectedCueIndex = 3;
    list.markStandby();
    list.cueadvance();
    EXPECT_EQ(st().currentCueIndex, 3);
    EXPECT_FALSE(st().standbyPending);
    EXPECT_EQ(list.view().markers.value(cues[3].listRow), ">");
    EXPECT_FALSE(list.view().markers.contains(cues[0].listRow));
}

} // namespace
} // namespace kvx::test
