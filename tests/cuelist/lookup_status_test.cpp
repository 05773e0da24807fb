// Lookup and firing by number, and the status line with the names sent to OSC.
#include "cue_list_fixture.h"

namespace kvx::test {
namespace {

using LookupTest = CueListFixture;

TEST_F(LookupTest, LookupsCompareTheTextExactly)
{
    // The stored text decides the match, not the value. With "3.50" stored, "3.50" finds index 3
    // while "3.5" gives 0.
    cues[3].cueNumber = QStringLiteral("3.50");
    EXPECT_EQ(list.returnCueArrayForCueNumber("3.50"), 3);
    EXPECT_EQ(list.returnCueArrayForCueNumber("3.5"), 0);
    // Index 0 is both the header's place and the answer for a miss, so a caller can't tell the two
    // apart from the result alone.
    EXPECT_EQ(list.returnCueArrayForCueNumber("0.00"), 0);
    EXPECT_EQ(list.returnLastCueArrayNumber(), 5);

    deleteCue(5); // deleted slots are not in the running order
    EXPECT_EQ(list.returnCueArrayForCueNumber("997"), 0);
    EXPECT_EQ(list.returnLastCueArrayNumber(), 4);

    makeShow(0);
    EXPECT_EQ(list.returnLastCueArrayNumber(), 0);
}

TEST_F(LookupTest, GoByNumberFormatsTheNumber)
{
    // Unlike the plain lookup, firing by number first brings the typed text to two decimals: "3.5"
    // becomes "3.50" and "2" becomes "2.00". The second GO also shows that firing backwards in the
    // running order is allowed.
    cues[3].cueNumber = QStringLiteral("3.50");
    list.goCueByNumber("3.5");
    EXPECT_EQ(st().currentCueIndex, 3);
    list.goCueByNumber("2");
    EXPECT_EQ(st().currentCueIndex, 2);
    EXPECT_EQ(firedEvents(), (QStringList { "midi:3", "midi:2" }));
}

TEST_F(LookupTest, UnknownNumbersFireNothing)
{
    for (const char *number : { "77", "abc", "", "997" }) {
        list.goCueByNumber(number);
        list.sendCueByNumber(number);
    }
    EXPECT_TRUE(calls.isEmpty());
    // A miss must not leave a pending selection behind either, or the next plain GO could be
    // diverted. The advance below goes from the header to cue 1 as usual.
    EXPECT_FALSE(st().goSelectedPending);
    list.cueadvance(); // the normal next-cue rule
    EXPECT_EQ(st().currentCueIndex, 1);
}

TEST_F(LookupTest, SendByNumberKeepsTheMarker)
{
    list.cueadvance();
    // "2.0" is formatted to "2.00" and sends cue 2's MIDI, but the current cue and its ">" stay on
    // cue 1, so the next GO still counts from there.
    list.sendCueByNumber("2.0");
    EXPECT_EQ(firedEvents(), (QStringList { "midi:1", "midi:2" }));
    EXPECT_EQ(st().currentCueIndex, 1);
    EXPECT_EQ(list.view().markers.value(cues[1].listRow), ">");
}

using StatusTest = CueListFixture;

TEST_F(StatusTest, HeaderOnlyShowsEndOfShow)
{
    makeShow(0);
    list.updatecuestatus();
    EXPECT_EQ(list.view().statusNext, "Next Cue: END OF SHOW");
    EXPECT_EQ(st().currentCueName, "0.00 - ...");
    EXPECT_EQ(st().nextCueName, "END OF SHOW");
}

TEST_F(StatusTest, NextCueFollowsLinkAndJumpOverButNotFireNext)
{
    cues[1].jumpOverGo = -1;
    cues[2].jumpOverGo = -1;
    list.updatecuestatus();
    EXPECT_EQ(st().nextCueName, "3.00 - Cue 3");

    // The link is set on the header because that is the current cue. It wins over the running
    // order, so cue 4 is named instead of cue 3, and fireNext does not change that.
    cues[0].linkCue = 4;
    cues[0].linkTime = 2;
    settings().general.fireNext = -1;
    list.updatecuestatus();
    EXPECT_EQ(st().nextCueName, "4.00 - Cue 4");

    cues[0].linkCue = 0;
    // Cues 1 and 2 still carry the jump-over flag from above, so now nothing is left to advance
    // to.
    cues[3].jumpOverGo = cues[4].jumpOverGo = cues[5].jumpOverGo = -1;
    list.updatecuestatus();
    EXPECT_EQ(st().nextCueName, "END OF SHOW");

    // A standby is the next cue, marked or not.
    st().standbyPending = true;
    // Cue 2 is still flagged as jumped over, yet the standby is taken first.
    st().standbyCueIndex = 2;
    list.updatecuestatus();
    EXPECT_EQ(list.view().statusNext, "Next Cue: 2.00, Page: ");
    EXPECT_EQ(st().nextCueName, "2.00 - Cue 2");
}

TEST_F(StatusTest, PanelsShowTheSelectedCue)
{
    struct Case
    {
        int type, note, program, cuePC0;
        const char *expected;
    };
    const Case cases[] = {
        { 0, 0, 0, 0, "Trigger: Manual" },
        { 1, 60, 0, 0, "Trigger: Note ON [60]" },
        { 2, 0, 5, 1, "Trigger: MIDI PC [6]" },
        { 2, 0, 5, 0, "Trigger: MIDI PC [5]" },
        { 3, 0, 0, 0, "Trigger: MTC [01:02:03:04]" },
    };
    CueRecord &c = cues[2];
    c.page = QStringLiteral("0");
    // The time fields stay filled for the whole table, so the other trigger types also show that
    // they ignore them. For program changes cuePC0 shifts the display: stored program 5 reads 6
    // when it is 1, and 5 when it is 0.
    c.triggerHours = 1;
    c.triggerMinutes = 2;
    c.triggerSeconds = 3;
    c.triggerFrames = 4;
    for (const Case &k : cases) {
        c.triggerType = int16_t(k.type);
        c.triggerNote = int16_t(k.note);
        c.triggerProgram = int16_t(k.program);
        settings().midi.cuePC0 = int16_t(k.cuePC0);
        list.itemClick(2);
        EXPECT_EQ(list.view().statusTrigger, k.expected);
    }
    EXPECT_EQ(list.view().statusCue, "Cue: 2.00, Page: 0");
}

TEST_F(StatusTest, ClickDuringAutoLinkKeepsTheCountdownText)
{
    // Firing cue 1 starts its 2 s countdown. While that runs, a click updates the selected cue but
    // not the link time; once it is stopped, the clicked cue's own time is shown.
    cues[1].linkTime = 2;
    cues[3].linkTime = 1.5f;
    list.cueadvance();
    list.itemClick(3);
    EXPECT_EQ(list.view().linkTime, "2s");
    EXPECT_EQ(list.view().selectedCue, "3.00");

    list.stopAutoLink();
    list.itemClick(3);
    EXPECT_EQ(list.view().linkTime, "1.5s");
    list.itemClick(4);
    EXPECT_EQ(list.view().linkTime, "0");
}

TEST_F(StatusTest, ClickDuringGoOnlyRecordsTheSelection)
{
    // The click arrives from inside the MIDI hook, so in the middle of the GO. The state keeps
    // index 4, but the panel still ends on the cue being fired.
    list.hooks().cueMidi = [this] {
        list.itemClick(4);
        return true;
    };
    list.cueadvance();
    EXPECT_EQ(st().selectedCueIndex, 4);
    EXPECT_EQ(list.view().selectedCue, "1.00");
    EXPECT_EQ(st().currentCueIndex, 1);
}

} // namespace
} // namespace kvx::test
