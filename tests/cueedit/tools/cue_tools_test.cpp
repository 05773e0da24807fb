// The cue tools over a plain cue array: renumber checks and results, the act arrangement,
// the trigger map's rows and the cue array grid's rows.
#include "cueedit/tools/act_arrangement.h"
#include "cueedit/tools/cue_tool_lists.h"
#include "cueedit/tools/renumber_cues.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// A header cue and `acts.size()` cues in array order, cue k in act acts[k-1].
std::vector<CueRecord> makeCues(const QStringList &acts)
{
    // Slot 0 is the header, so cue k stands at index k in the tests below.
    std::vector<CueRecord> cues(1);
    cues[0].cueNumber = QStringLiteral("0.00");
    cues[0].description = QStringLiteral("...");
    // Without cues the header itself ends the chain, which is how an empty show looks to the
    // tools.
    cues[0].nextCue = acts.isEmpty() ? NO_NEXT_CUE : 1;
    for (int k = 1; k <= acts.size(); ++k) {
        CueRecord c;
        // Gives 2.50, 4.50, 6.50 and so on, numbers that differ from the index and from any result
        // of renumbering by one from 1.00.
        c.cueNumber = QStringLiteral("%1.50").arg(k * 2);
        c.description = QStringLiteral("d%1").arg(k);
        c.actName = acts[k - 1];
        c.prevCue = int16_t(k - 1);
        c.nextCue = k == acts.size() ? NO_NEXT_CUE : int16_t(k + 1);
        cues.push_back(c);
    }
    return cues;
}

// Follows the next links from the header and writes "index:number", so one comparison checks both
// the running order and the numbers. It needs an unbroken chain: on a loop it would not end.
QStringList numbersInOrder(const std::vector<CueRecord> &cues)
{
    QStringList out;
    for (int i = cues[0].nextCue; i != NO_NEXT_CUE; i = cues[size_t(i)].nextCue)
        out << QStringLiteral("%1:%2").arg(i).arg(cues[size_t(i)].cueNumber);
    return out;
}

TEST(RenumberCues, ChecksTheRangesOfStartIncrementAndLastNumber)
{
    const QString startMsg
        = QStringLiteral("Please enter a Starting Cue Number between 1.00 and 800.00");
    const QString incMsg = QStringLiteral("Please enter an Increment Value between 1.0 and 10.0");
    const QString rangeMsg = QStringLiteral("Final cue values will exceed cue range 1.00 - 900.00. "
                                            "Please change Starting cue or increment value.");
    // Each limit is tried on both sides. 900 cues from 1.00 in steps of 1.0 end at exactly 900.00,
    // and one more would reach 901.00. An empty show has no last number to exceed the range.
    const struct
    {
        int cues;
        const char *start;
        const char *inc;
        QString error;
    } cases[] = {
        { 3, "800.00", "1.0", {} },     { 3, "800.01", "1.0", startMsg },
        { 3, "0.99", "1.0", startMsg }, { 3, "1.00", "10.0", {} },
        { 3, "1.00", "10.1", incMsg },  { 3, "1.00", "0.9", incMsg },
        { 900, "1.00", "1.0", {} },     { 901, "1.00", "1.0", rangeMsg },
        { 0, "800", "10", {} },         { 3, "5abc", "1x", {} },
    };
    for (const auto &c : cases) {
        const auto cues = makeCues(QStringList(c.cues, QStringLiteral("A")));
        // leadingValue() reads the number at the start of the text, so "5abc" and "1x" count as
        // valid entries.
        const RenumberPlan plan = planRenumber(cues, leadingValue(QLatin1String(c.start)),
                                               leadingValue(QLatin1String(c.inc)), false, 0);
        EXPECT_EQ(plan.error, c.error) << c.cues << " " << c.start << " " << c.inc;
    }
}

TEST(RenumberCues, NumbersFromTheStartingPointToTheEnd)
{
    auto cues = makeCues(QStringList(5, QStringLiteral("A")));
    // planRenumber() only checks and finds the first cue; renumberCues() does the writing. With
    // `false` the plan covers the whole running order and the cue index is not used.
    RenumberPlan plan = planRenumber(cues, 10.0, 2.5, false, 0);
    ASSERT_TRUE(plan.error.isEmpty());
    const RenumberWalk walk = renumberCues(cues, 10.0, 2.5, plan.firstCue);
    EXPECT_EQ(walk.renumbered, 5);
    EXPECT_EQ(walk.cueWalkIndex, NO_NEXT_CUE);
    // The fifth cue gets 10.00 + 4 * 2.50 = 20.00.
    EXPECT_EQ(numbersInOrder(cues),
              (QStringList { "1:10.00", "2:12.50", "3:15.00", "4:17.50", "5:20.00" }));

    // From the selected cue: its predecessor must stay below the start.
    EXPECT_EQ(planRenumber(cues, 12.5, 1.0, true, 3).error,
              QStringLiteral("Starting Point must be greater than previous cue!"));
    // Cue 2 holds 12.50, so 13.00 is accepted where 12.50 itself was refused. Cues 1 and 2 keep
    // their numbers, and the rest follow from 13.00.
    plan = planRenumber(cues, 13.0, 1.0, true, 3);
    ASSERT_TRUE(plan.error.isEmpty());
    renumberCues(cues, 13.0, 1.0, plan.firstCue);
    EXPECT_EQ(numbersInOrder(cues),
              (QStringList { "1:10.00", "2:12.50", "3:13.00", "4:14.00", "5:15.00" }));
    // The first cue's predecessor is the header: any start from 1.00 goes.
    EXPECT_TRUE(planRenumber(cues, 1.0, 1.0, true, 1).error.isEmpty());
}

TEST(RenumberCues, TheWalkCursorEndsAtTheEndOrWhereTheChainBreaks)
{
    // Five cues 1..5 in order; `breakAt` gets the next link `link`.
    const struct
    {
        int first;
        int breakAt;
        int16_t link;
        int renumbered;
        int walkIndex;
    } cases[] = {
        { 1, 0, 0, 5, NO_NEXT_CUE }, // the whole list
        { 4, 0, 0, 2, NO_NEXT_CUE }, // from a cue on
        { NO_NEXT_CUE, 0, 0, 0, NO_NEXT_CUE }, // an empty running order
        { 1, 3, 40, 3, 40 }, // a link outside the array
        { 1, 3, 0, 3, 0 }, // back to the header
        { 1, 4, 2, 6, 4 }, // a loop: stops once the array's length is walked
    };
    for (const auto &c : cases) {
        auto cues = makeCues(QStringList(5, QStringLiteral("A")));
        if (c.breakAt > 0)
            cues[size_t(c.breakAt)].nextCue = c.link;
        // Called without a plan, so that broken chains and a missing first cue reach the walk
        // itself. In the loop case it visits 1, 2, 3, 4, 2, 3, which is six steps for an array of
        // six with its header, and the cursor is left on 4.
        const RenumberWalk walk = renumberCues(cues, 1.0, 1.0, c.first);
        EXPECT_EQ(walk.renumbered, c.renumbered) << c.first << " " << c.breakAt;
        EXPECT_EQ(walk.cueWalkIndex, c.walkIndex) << c.first << " " << c.breakAt;
        // Only a walk that reached the end mark is complete; a link to the header or outside the
        // array is not.
        EXPECT_EQ(walk.complete(), c.walkIndex == NO_NEXT_CUE);
        // Cues numbered before a break keep their new numbers.
        if (c.first == 1)
            EXPECT_EQ(cues[1].cueNumber, QStringLiteral("1.00"));
    }
}

TEST(ActArrangement, ScatteredActsBecomeOneBlockEachNumberedFromOne)
{
    // Acts A and B are each split in two, and cue 4 has no act at all.
    auto cues = makeCues({ "A", "B", "A", "", "B" });
    cues[2].cueNumber = cues[1].cueNumber; // duplicate numbers do not collide
    ActArrangement arrange(cues);
    // build() collects the acts in order of first appearance and gives cue 4 the default name in
    // the array itself. Order and numbers change only in apply().
    arrange.build();
    EXPECT_EQ(cues[4].actName, QStringLiteral("<default>")); // written before any OK
    EXPECT_EQ(arrange.acts(), (QStringList { "A", "B", "<default>" }));
    EXPECT_EQ(arrange.cuesOf(0), (std::vector<int> { 1, 3 }));
    EXPECT_FALSE(arrange.orderChanged());
    // A move returns the act's new position, or -1 when it already stands at that end.
    EXPECT_EQ(arrange.moveUp(0), -1);
    EXPECT_EQ(arrange.moveDown(2), -1);
    EXPECT_EQ(arrange.moveDown(0), 1);
    EXPECT_EQ(arrange.moveUp(1), 0); // down and back up still counts as a change
    EXPECT_TRUE(arrange.orderChanged());
    // The moves end with A, <default>, B. The cues of each act keep their own order, which gives
    // 1, 3, 4, 2, 5 below.
    EXPECT_EQ(arrange.moveDown(1), 2);
    ASSERT_EQ(arrange.apply(), ActArrangement::Result::Applied);
    EXPECT_EQ(numbersInOrder(cues),
              (QStringList { "1:1.00", "3:2.00", "4:3.00", "2:4.00", "5:5.00" }));
    // The back links must follow the new order too: the first cue points to the header, and cue 4
    // now comes after cue 3.
    EXPECT_EQ(cues[1].prevCue, 0);
    EXPECT_EQ(cues[4].prevCue, 3);
    EXPECT_EQ(cues[5].nextCue, NO_NEXT_CUE);
}

TEST(ActArrangement, RefusesAShowAboveNineHundredCuesAndEmptyShows)
{
    auto big = makeCues(QStringList(901, QStringLiteral("A")));
    // All cues already have an act, so build() has no name to fill in, and the comparison shows
    // that the refused apply() changed nothing.
    const auto before = big;
    ActArrangement a(big);
    a.build();
    EXPECT_EQ(a.apply(), ActArrangement::Result::TooMany);
    EXPECT_EQ(big, before);
    auto full = makeCues(QStringList(900, QStringLiteral("A")));
    ActArrangement b(full);
    b.build();
    EXPECT_EQ(b.apply(), ActArrangement::Result::Applied);
    // With the header in slot 0, index 900 is the last of 900 cues, and its number is exactly the
    // highest one allowed.
    EXPECT_EQ(full[900].cueNumber, QStringLiteral("900.00"));
    auto none = makeCues({});
    ActArrangement c(none);
    c.build();
    EXPECT_TRUE(c.acts().isEmpty());
    EXPECT_EQ(c.apply(), ActArrangement::Result::Empty);
}

TEST(CueToolLists, TriggerMapRowsByKind)
{
    ShowData show;
    show.cueArray = makeCues({ "A", "A", "A" });
    // One record per number, indexed from 0. Program changes are listed from slots 0 to 127 only,
    // so slot 128 is filled to show that it is left out.
    show.midiCueTriggers.assign(130, {});
    show.midiCueTriggers[0].programCue = 2;
    show.midiCueTriggers[127].programCue = 3;
    show.midiCueTriggers[128].programCue = 1; // never listed
    show.midiCueTriggers[60].noteCue = 1;
    // Inserted with the later time first; the rows must still come out in order of time.
    show.timecodeTable.insert(QStringLiteral("01000000"), 3);
    show.timecodeTable.insert(QStringLiteral("00591224"), 1);
    // Turns each row into "value=cue number". `pc0` is the number shown for program slot 0, so
    // slot 127 reads 128 or 127.
    const auto values = [&](TriggerKind kind, int pc0) {
        QStringList out;
        for (const TriggerMapRow &r : triggerMapRows(show, kind, pc0))
            out << r.value + QLatin1Char('=') + r.cue;
        return out;
    };
    EXPECT_EQ(values(TriggerKind::ProgramChange, 1), (QStringList { "001=4.50", "128=6.50" }));
    EXPECT_EQ(values(TriggerKind::ProgramChange, 0), (QStringList { "000=4.50", "127=6.50" }));
    EXPECT_EQ(values(TriggerKind::NoteOn, 1), QStringList { "060=2.50" });
    EXPECT_EQ(values(TriggerKind::Timecode, 1),
              (QStringList { "00:59:12:24=2.50", "01:00:00:00=6.50" }));

    // The array has only four slots. Note 5 comes before the valid note 60, so the list stops
    // before its first row and 60 is missing as well.
    show.midiCueTriggers[5].noteCue = 77; // names no slot: the list stops and says so
    bool complete = true;
    EXPECT_EQ(triggerMapRows(show, TriggerKind::NoteOn, 1, &complete).size(), 0u);
    EXPECT_FALSE(complete);
}

TEST(CueToolLists, ANewShowHasOneDiagnosticsRowAndOffsetListsStartAtTheHeader)
{
    ShowData show;
    Startup::initNewProgramShow(show, false);
    const auto rows = cueArrayRows(show.cueArray);
    ASSERT_EQ(rows.size(), 1u);
    // A new show holds only the header cue, and its row has eleven cells, one for each column.
    EXPECT_EQ(rows[0],
              (QStringList { "0", "0.00", "...", "0", "999", "0", "0", "0", "0", "0", "0" }));
    EXPECT_EQ(cueArrayColumns().size(), 11);

    const auto cues = makeCues({ "A", "A" });
    // The header at index 0 can be chosen as well, so a range may begin there.
    EXPECT_EQ(offsetRangeCues(cues), (std::vector<int> { 0, 1, 2 }));
    // A range may cover a single cue, but its start must not come after its end.
    EXPECT_TRUE(offsetRangeValid(cues, 0, 2));
    EXPECT_TRUE(offsetRangeValid(cues, 1, 1));
    EXPECT_FALSE(offsetRangeValid(cues, 2, 1));
    // The choice counts from 0 and the amount from 1, so 126 stands for 127, and the flag makes it
    // negative.
    EXPECT_EQ(offsetAmount(0, false), 1);
    EXPECT_EQ(offsetAmount(126, true), -127);
}

} // namespace
} // namespace kvx::test
