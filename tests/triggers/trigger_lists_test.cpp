// The trigger lists: firing, loops and marks, cue regions, the marker moves, editing the
// lists and the view state the window shows.
#include "triggers_fixture.h"

namespace kvx {
namespace {

using TriggerListFiring = test::TriggersFixture;
constexpr int16_t LOOP = TriggerLists::kLoop, STOP = TriggerLists::kStop, GO = TriggerLists::kGo,
                  MARK = TriggerLists::kMark;

TEST_F(TriggerListFiring, WorkedExampleLoopsBetweenTheMarkAndTheLoop)
{
    setList(
        1,
        { cueEntry(10), command(MARK), cueEntry(11), cueEntry(12), command(LOOP), cueEntry(13) });
    std::vector<int> markers;
    for (int i = 0; i < 6; ++i) {
        lists.fireTrigger(1);
        markers.push_back(lists.marker(1));
    }
    EXPECT_EQ(fired, (std::vector<int> { 10, 11, 12, 11, 12, 11 }));
    EXPECT_EQ(markers, (std::vector<int> { 3, 4, 3, 4, 3, 4 }));
    EXPECT_EQ(list.state().currentCueIndex, 11);
}

TEST_F(TriggerListFiring, ListsThatDoNotFire)
{
    int sent = 0;
    lists.hooks().netMaster = [] {
        return true;
    };
    lists.hooks().triggerSend = [&sent](int, int) {
        ++sent;
    };
    int lit = 0;
    QObject::connect(&lists, &TriggerLists::ledLit, [&lit] { ++lit; });

    setList(1, {});
    lists.fireTrigger(1);
    EXPECT_EQ(lists.marker(1), 1);
    EXPECT_EQ(calls.count(QStringLiteral("standby:1")), 1); // still told

    setList(2, { command(LOOP), cueEntry(1) });
    lists.fireTrigger(2);
    lists.fireTrigger(2);
    EXPECT_EQ(lists.marker(2), 1);

    setList(3, { cueEntry(1) });
    lists.fireTrigger(3);
    EXPECT_EQ(lists.marker(3), 2);
    lists.fireTrigger(3); // at the end of the list
    EXPECT_EQ(lists.marker(3), 2);

    for (int bad : { 0, 5, -1 })
        lists.fireTrigger(bad);
    EXPECT_EQ(fired, std::vector<int> { 1 });
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(sent, 1);
}

TEST_F(TriggerListFiring, MarksAndLoops)
{
    // A loop with no mark before it goes back to entry 1.
    setList(1, { cueEntry(1), cueEntry(2), command(LOOP) });
    lists.fireTrigger(1);
    lists.fireTrigger(1);
    EXPECT_EQ(lists.marker(1), 1);

    // A standby mark fires nothing but counts; marks and a loop after it are passed over.
    setList(2, { cueEntry(1), command(MARK), command(MARK), command(LOOP), cueEntry(2) });
    lists.setMarker(2, 2);
    int lit = 0;
    QObject::connect(&lists, &TriggerLists::ledLit, [&lit] { ++lit; });
    fired.clear();
    lists.fireTrigger(2);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(lists.marker(2), 5);

    // A marker resting on a loop does not fire, but the trigger carries out the loop.
    setList(3, { command(MARK), cueEntry(4), command(LOOP), cueEntry(5) });
    lists.setMarker(3, 3);
    lists.fireTrigger(3);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(lists.marker(3), 2);
}

TEST_F(TriggerListFiring, CueRegionsGateTheEntry)
{
    // Region 5.00 up to but not including 8.00.
    setList(1, { cueEntry(1, 5, 8) });
    const std::pair<int, bool> cases[] = { { 4, false }, { 5, true }, { 7, true }, { 8, false } };
    for (auto [current, ready] : cases) {
        list.state().currentCueIndex = current;
        EXPECT_EQ(lists.checkTrigState(1, 1), ready) << current;
    }
    show.cueArray[6].cueNumber = QStringLiteral("6.50");
    list.state().currentCueIndex = 6;
    EXPECT_TRUE(lists.checkTrigState(1, 1));
    show.cueArray[6].cueNumber = QStringLiteral("six");
    EXPECT_FALSE(lists.checkTrigState(1, 1));

    // A region that ends at the header cue is never open, unless regions are defeated.
    setList(2, { cueEntry(2) });
    (*lists.list(2))[1].useRegions = -1;
    list.state().currentCueIndex = 3;
    EXPECT_FALSE(lists.checkTrigState(2, 1));
    lists.setRegionDefeat(true);
    EXPECT_TRUE(lists.checkTrigState(2, 1));
    lists.setRegionDefeat(false);

    // A region cue outside the cue array (a damaged file) blocks the entry.
    (*lists.list(1))[1].disabledCue = 500;
    list.state().currentCueIndex = 5;
    EXPECT_FALSE(lists.checkTrigState(1, 1));
}

TEST_F(TriggerListFiring, EntriesFireAsGoAsSendOrAsCommands)
{
    int escapes = 0;
    lists.hooks().escapeStop = [&escapes] {
        ++escapes;
    };
    TriggerListEntry dataOnly = cueEntry(4);
    dataOnly.dataOnly = -1;
    setList(1, { dataOnly, cueEntry(6), command(GO), command(STOP), cueEntry(99) });
    goTo(2);
    list.state().standbyPending = true;
    list.state().standbyCueIndex = 9;
    fired.clear();

    lists.fireTrigger(1); // data only: the cue fires, the GO position stays
    EXPECT_EQ(fired, std::vector<int> { 4 });
    EXPECT_EQ(list.state().currentCueIndex, 2);
    lists.fireTrigger(1); // a jump: the standby the operator set survives
    EXPECT_EQ(list.state().currentCueIndex, 6);
    EXPECT_TRUE(list.state().standbyPending);
    EXPECT_EQ(list.state().standbyCueIndex, 9);
    list.state().standbyPending = false;
    lists.fireTrigger(1); // [GO]
    EXPECT_EQ(list.state().currentCueIndex, 7);
    lists.fireTrigger(1); // [STOP]
    EXPECT_EQ(escapes, 1);
    lists.fireTrigger(1); // a cue the show does not have: nothing fires, the marker moves
    EXPECT_EQ(fired, (std::vector<int> { 4, 6, 7 }));
    EXPECT_EQ(lists.marker(1), 6);
}

TEST_F(TriggerListFiring, AMasterSendsTheNewPositionOfEverySuccessfulFire)
{
    std::vector<std::pair<int, int>> sent;
    lists.hooks().netMaster = [] {
        return true;
    };
    lists.hooks().triggerSend = [&sent](int l, int p) {
        sent.emplace_back(l, p);
    };
    setList(4, { cueEntry(1), command(MARK), cueEntry(2), cueEntry(3, 5, 8) });
    lists.fireTrigger(4);
    lists.fireTrigger(4);
    lists.fireTrigger(4); // blocked by its region
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>> { { 4, 2 }, { 4, 4 } }));
}

// --- marker moves ---------------------------------------------------------------------------

using TriggerListMarkers = test::TriggersFixture;

TEST_F(TriggerListMarkers, AutoAdvancePassesEntriesThatEndAtTheCueJustFired)
{
    TriggerListEntry first = cueEntry(1, 1, 8);
    first.autoAdvance = -1;
    auto build = [&] {
        setList(1, { cueEntry(2), first, cueEntry(3, 1, 8), cueEntry(4, 1, 8), cueEntry(5, 1, 9) });
        lists.setMarker(1, 2);
    };
    const std::pair<int, int> cases[] = { { 8, 5 }, { 7, 2 }, { 9, 2 } };
    for (auto [go, marker] : cases) {
        build();
        calls.clear();
        goTo(go);
        EXPECT_EQ(lists.marker(1), marker) << go;
        EXPECT_TRUE(calls.contains(QStringLiteral("standby:1")));
    }

    // A GO that a trigger list caused moves nothing.
    build();
    setList(2, { cueEntry(8) });
    lists.fireTrigger(2);
    EXPECT_EQ(list.state().currentCueIndex, 8);
    EXPECT_EQ(lists.marker(1), 2);

    // Onto a mark that is the last entry: the end of the list, not beyond.
    setList(3, { first, command(MARK) });
    goTo(8);
    EXPECT_EQ(lists.marker(3), 3);
}

TEST_F(TriggerListMarkers, FindResetStepAndFollowTheMaster)
{
    setList(1, { command(MARK), cueEntry(1), command(MARK), cueEntry(2) });
    lists.findMarker(1, 2);
    EXPECT_EQ(lists.marker(1), 4);
    lists.findMarker(1, 3);
    lists.findMarker(1, 0);
    lists.findMarker(0, 1);
    EXPECT_EQ(lists.marker(1), 4);
    lists.findMarker(1, 1);
    EXPECT_EQ(lists.marker(1), 2);

    setList(2, { cueEntry(1), cueEntry(2), cueEntry(3) });
    lists.setMarker(2, 3);
    lists.nextPosition(2);
    EXPECT_EQ(lists.marker(2), 4);
    lists.nextPosition(2);
    EXPECT_EQ(lists.marker(2), 4);
    lists.setMarker(2, 1);
    lists.prevPosition(2);
    EXPECT_EQ(lists.marker(2), 1);

    // A slave takes positions on an entry only.
    lists.netSetTrigger(2, 3);
    EXPECT_EQ(lists.marker(2), 3);
    lists.netSetTrigger(2, 4);
    lists.netSetTrigger(2, 0);
    lists.netSetTrigger(5, 1);
    EXPECT_EQ(lists.marker(2), 3);

    int restarts = 0;
    lists.hooks().allListsRestart = [&restarts] {
        ++restarts;
    };
    lists.resetTrigLists();
    for (int l = 1; l <= 4; ++l)
        EXPECT_EQ(lists.marker(l), 1) << l;
    EXPECT_EQ(restarts, 1);
}

TEST_F(TriggerListMarkers, TheIconShowsWhetherTheStandbyEntryIsInsideItsRegion)
{
    using Icon = TriggerLists::MarkerIcon;
    setList(1, { cueEntry(1, 5, 8), command(LOOP) });
    lists.loadView();
    EXPECT_EQ(lists.markerIcon(), Icon::OutOfRegion);
    goTo(6);
    EXPECT_EQ(lists.markerIcon(), Icon::Ready);
    goTo(9);
    EXPECT_EQ(lists.markerIcon(), Icon::OutOfRegion);
    lists.enableRegionDefeat();
    EXPECT_EQ(lists.markerIcon(), Icon::Ready);
    lists.itemClick(2);
    EXPECT_EQ(lists.markerIcon(), Icon::None);
    EXPECT_EQ(lists.marker(1), 2);
    lists.itemClick(3); // the end row
    EXPECT_EQ(lists.markerIcon(), Icon::None);
    EXPECT_TRUE(lists.selectedEntryFields().endRow);
    EXPECT_EQ(lists.selectedEntryFields().title, QStringLiteral("--END OF LIST--"));
}

// --- editing ------------------------------------------------------------------------------

using TriggerListEditing = test::TriggersFixture;

TEST_F(TriggerListEditing, InsertBeforeTheSelectedRowOrAppendOnTheEndRow)
{
    setList(1, { cueEntry(1), cueEntry(2), cueEntry(3), cueEntry(4), cueEntry(5) });
    lists.loadView();
    lists.itemClick(3);
    ASSERT_TRUE(lists.insertEntry(9));
    EXPECT_EQ((*lists.list(1))[3].cueIndex, 9);
    EXPECT_EQ((*lists.list(1))[3].title, QStringLiteral("Cue 9"));
    EXPECT_EQ(lists.marker(1), 3);
    EXPECT_EQ(lists.selectedRow(), 3);

    lists.itemClick(lists.rowCount());
    ASSERT_TRUE(lists.insertEntry(STOP));
    EXPECT_EQ(lists.entryCount(1), 7);
    const TriggerListEntry &e = (*lists.list(1))[7];
    EXPECT_EQ(e.title, QStringLiteral("[STOP]"));
    EXPECT_EQ(e.cueIndex, STOP);
    EXPECT_EQ(e.dataOnly | e.useRegions | e.autoAdvance | e.enabledCue | e.disabledCue, 0);
    EXPECT_EQ(lists.marker(1), 7);

    EXPECT_FALSE(lists.insertEntry(0));
    EXPECT_FALSE(lists.insertEntry(300));
    EXPECT_FALSE(lists.insertEntry(-5));
    EXPECT_EQ(lists.entryCount(1), 7);
}

TEST_F(TriggerListEditing, DeletingEntries)
{
    setList(1, { cueEntry(1), cueEntry(2) });
    lists.loadView();
    lists.itemClick(2);
    lists.deleteSelectedEntry();
    EXPECT_EQ(lists.entryCount(1), 1);
    EXPECT_EQ(lists.marker(1), 2); // the end of the list
    EXPECT_EQ(lists.selectedRow(), 2);
    lists.deleteSelectedEntry(); // the end row deletes nothing
    EXPECT_EQ(lists.entryCount(1), 1);
    lists.itemClick(1);
    lists.deleteSelectedEntry();
    EXPECT_EQ(lists.list(1)->size(), 1u);
    EXPECT_EQ(lists.marker(1), 1);
}

TEST_F(TriggerListEditing, DeletingACueRemovesItsEntriesAndMovesRegionsToItsNeighbours)
{
    setList(1, { cueEntry(4), cueEntry(2, 4, 6), cueEntry(4), cueEntry(3, 1, 4) });
    setList(3, { cueEntry(5, 12, 12) });
    lists.loadView();
    lists.deletecueassign(4);
    ASSERT_EQ(lists.entryCount(1), 2);
    EXPECT_EQ((*lists.list(1))[1].cueIndex, 2);
    EXPECT_EQ((*lists.list(1))[1].enabledCue, 3);
    EXPECT_EQ((*lists.list(1))[2].disabledCue, 5);
    // The last cue of the show: region ends move to the cue before it.
    lists.deletecueassign(12);
    EXPECT_EQ((*lists.list(3))[1].enabledCue, 11);
    EXPECT_EQ((*lists.list(3))[1].disabledCue, 11);
}

TEST_F(TriggerListEditing, EntryFieldsAreWrittenBackAndCompleted)
{
    setList(1, { cueEntry(3), command(GO) });
    lists.loadView();
    TriggerLists::EntryFields f = lists.selectedEntryFields();
    EXPECT_FALSE(f.endRow);
    EXPECT_EQ(f.title, QStringLiteral("Cue 3"));

    // Ticking the regions with empty boxes gives the whole show.
    f.useRegions = true;
    f.autoAdvance = true;
    lists.applyEntryFields(f);
    EXPECT_EQ(f.enabledCue, QStringLiteral("0.00"));
    EXPECT_EQ(f.disabledCue, QStringLiteral("12.00"));
    const TriggerListEntry &e = (*lists.list(1))[1];
    EXPECT_EQ(e.enabledCue, 0);
    EXPECT_EQ(e.disabledCue, 12);
    EXPECT_EQ(e.useRegions, -1);
    EXPECT_EQ(e.autoAdvance, -1);

    // A disabled cue no cue has unticks the regions; an empty title gets its default.
    f.disabledCue = QStringLiteral("77.00");
    f.title.clear();
    lists.applyEntryFields(f);
    EXPECT_FALSE(f.useRegions);
    EXPECT_EQ(e.useRegions, 0);
    EXPECT_EQ(e.title, QStringLiteral("Cue 3"));
    lists.itemClick(2);
    f = lists.selectedEntryFields();
    f.title.clear();
    lists.applyEntryFields(f);
    EXPECT_EQ((*lists.list(1))[2].title, QStringLiteral("[GO]"));

    // On the end row nothing is written.
    lists.itemClick(3);
    const auto before = *lists.list(1);
    f.title = QStringLiteral("x");
    lists.applyEntryFields(f);
    EXPECT_EQ(*lists.list(1), before);
}

TEST_F(TriggerListEditing, RemotePositions)
{
    std::vector<int> outOfRange;
    lists.hooks().triggerListOutofRange = [&outOfRange](int l) {
        outOfRange.push_back(l);
    };
    setList(1, { cueEntry(1), cueEntry(2) });
    setList(2, { cueEntry(1), cueEntry(2) });
    lists.loadView();
    lists.receiveRemotePositionSet(1, 3); // the end row of the shown list
    EXPECT_EQ(lists.marker(1), 3);
    EXPECT_EQ(lists.selectedRow(), 3);
    lists.receiveRemotePositionSet(2, 3); // not shown: the end is out of range
    lists.receiveRemotePositionSet(1, 4);
    lists.receiveRemotePositionSet(1, 0);
    EXPECT_EQ(outOfRange, (std::vector<int> { 2, 1 }));
    lists.receiveRemotePositionSet(2, 2);
    EXPECT_EQ(lists.marker(2), 2);
}

} // namespace
} // namespace kvx
