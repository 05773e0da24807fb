// Event chains of cues: add, delete (editor and expanded view), delete all, paste, and
// the show file round trip.
#include "msc_fixture.h"

#include "show/show_file_reader.h"
#include "show/show_file_writer.h"

#include <QTemporaryDir>

namespace kvx::test {
namespace {

using MscStore = MscFixture;

TEST_F(MscStore, HeaderCueIsRefusedWithoutTakingASlot)
{
    select(0);
    addGo("1");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Cannot add data to default header cue!");
    EXPECT_EQ(prompter.messages[0].title, "MSC Control");
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Critical);
    EXPECT_EQ(show.mscEventArray.size(), 1u);
    EXPECT_EQ(show.cueArray[0].mscEvent, 0);
}

TEST_F(MscStore, AddsKeepTheirOrderAndEachKindStoresItsFields)
{
    select(2);
    control->setDevice(1);
    control->setFormatRow(1);
    addGo("1.5");
    addMmc(11); // Locate: time fields come back as "00"
    addSysex("f0 43 10 f7", 1);
    EXPECT_EQ(chainOf(2), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(show.cueArray[2].mscEvent, 1);
    EXPECT_EQ(event(3).next, 999);

    EXPECT_EQ(event(1).eventType, 0);
    EXPECT_EQ(event(1).qNumber, "1.5");
    EXPECT_EQ(event(1).port, 255);
    EXPECT_EQ(event(1).outputString, QByteArray::fromHex("f07f01020101312e35f7"));
    EXPECT_EQ(event(2).eventType, 1);
    EXPECT_EQ(event(2).command, 11);
    EXPECT_EQ(event(2).hours, "00");
    EXPECT_EQ(event(2).outputString, QByteArray::fromHex("f07f00064406010000000000f7"));
    // SysEx: the box text as typed, port B from its own page whatever the others show.
    EXPECT_EQ(event(3).eventType, 2);
    EXPECT_EQ(event(3).hexData, "f0 43 10 f7");
    EXPECT_EQ(event(3).port, 0);
    EXPECT_EQ(event(3).outputString, QByteArray::fromHex("f04310f7"));

    // Rows appended by add, then the same after a refresh (one blank fewer).
    const auto &rows = control->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, "MSC GO 1.5 - 01  Lighting (General)  [Device 01]");
    EXPECT_EQ(rows[1].text, "MMC Locate 00:00:00:00:00  [Device 00]");
    EXPECT_EQ(rows[2].text, "SYSEX (4 bytes)");
    EXPECT_EQ(control->selectedRow(), 2);
    control->updatemsc();
    EXPECT_EQ(rows[0].text, "MSC GO 1.5 - 01  Lighting (General) [Device 01]");
    EXPECT_EQ(rows[1].text, "MMC Locate 00:00:00:00:00 [Device 00]");
    EXPECT_EQ(rows[2].eventIndex, 3);
    EXPECT_EQ(control->selectedRow(), -1);
}

TEST_F(MscStore, DeletesUnlinkAndFreedSlotsAreReusedLastFirst)
{
    select(1);
    addGo("1");
    addGo("2");
    addGo("3");
    addGo("4");
    // Deleting a middle event joins its neighbours; the editor must show the event.
    control->updatemsc();
    control->itemClick(1);
    control->del();
    EXPECT_EQ(chainOf(1), (std::vector<int> { 1, 3, 4 }));
    // The first of several: the second becomes the first.
    control->itemClick(0);
    control->del();
    EXPECT_EQ(show.cueArray[1].mscEvent, 3);
    EXPECT_EQ(show.mscEventFreeList, (std::vector<int16_t> { 0, 2, 1 }));

    select(2);
    addGo("5"); // takes 1, the most recently freed
    addGo("6"); // then 2
    EXPECT_EQ(chainOf(2), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(show.mscEventArray.size(), 5u);
    control->itemClick(0);
    control->del();
    control->itemClick(0);
    control->del();
    EXPECT_EQ(show.cueArray[2].mscEvent, 0);
}

TEST_F(MscStore, DeleteDoesNothingWhileTheFieldsShowAnotherEvent)
{
    select(1);
    addGo("1");
    addMmc(1);
    control->updatemsc();
    control->itemClick(0);
    control->setCommandRow(2); // STOP shown, GO stored
    control->del();
    control->itemClick(1);
    control->setMmcDevice(5);
    control->del();
    EXPECT_EQ(chainOf(1).size(), 2u);
    EXPECT_TRUE(prompter.messages.empty());
    // No row selected: nothing.
    control->updatemsc();
    control->del();
    EXPECT_EQ(chainOf(1).size(), 2u);
}

TEST_F(MscStore, ExpandedViewDeleteFindsTheRowsPlaceInTheChain)
{
    int refreshed = 0;
    control->setExpandedView({ [] { return false; }, {}, [&] { ++refreshed; }, {} });
    select(1);
    addGo("1");
    addMmc(0);
    addSysex("F0 F7");
    const QStringList rows
        = { "Cue one", "-MID note", "-MSC GO 1", "-MMC Stop", "-SYSEX (2)", "Cue two" };
    control->deleteMscEvent(rows, 4, 1); // the MMC row, second of the cue's three
    EXPECT_EQ(chainOf(1), (std::vector<int> { 1, 3 }));
    EXPECT_EQ(refreshed, 1); // whatever the expanded-view switch says
    EXPECT_EQ(MscEventStore::chainPosition(rows, 3), 1);
    EXPECT_EQ(MscEventStore::chainPosition(rows, 5), 3);

    // A row beyond the chain is reported, not guessed.
    control->deleteMscEvent(rows, 5, 1);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "MSC delete Event");
}

TEST_F(MscStore, DeleteAllFreesInChainOrderAndClearsTheRecords)
{
    select(1);
    addGo("1");
    addMmc(1);
    addSysex("F0 F7");
    control->deleteAll();
    EXPECT_EQ(show.mscEventFreeList, (std::vector<int16_t> { 0, 1, 2, 3 }));
    MscEvent cleared;
    cleared.port = 255;
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(event(i), cleared) << i;
    select(2);
    addGo("2");
    EXPECT_EQ(chainOf(2), std::vector<int> { 3 }); // the chain's last is reused first
}

TEST_F(MscStore, PasteCopiesTheChainIntoNewSlots)
{
    select(1);
    addGo("1");
    addSysex("F0 01 F7");
    EXPECT_EQ(control->pasteMscCue(1, 3), 3);
    EXPECT_EQ(chainOf(3), (std::vector<int> { 3, 4 }));
    EXPECT_EQ(chainOf(1), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(event(3).outputString, event(1).outputString);
    EXPECT_EQ(event(4).hexData, "F0 01 F7");
    EXPECT_EQ(event(4).next, 999);
    EXPECT_EQ(control->pasteMscCue(2, 3), 0);
    EXPECT_EQ(chainOf(3).size(), 2u);
}

TEST_F(MscStore, SlotsEndBelowTheChainEndMark)
{
    show.mscEventArray.resize(999);
    select(1);
    addGo("1");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "An error has occurred!\r\nModule: MSC add_click\r\nError: Unable to add current "
              "data to array");
    EXPECT_EQ(show.cueArray[1].mscEvent, 0);
}

TEST_F(MscStore, BrokenChainsFromAFileEndTheWalk)
{
    select(1);
    addGo("1");
    addGo("2");
    show.mscEventArray[2].next = 1; // a loop
    EXPECT_LE(chainOf(1).size(), show.mscEventArray.size());
    show.mscEventArray[2].next = 5000; // out of range
    EXPECT_EQ(chainOf(1), (std::vector<int> { 1, 2 }));
    control->updatemsc();
    EXPECT_EQ(control->rows().size(), 2u);
}

TEST_F(MscStore, ShowFileKeepsArrayChainsFreeListAndMessagesByteForByte)
{
    select(1);
    addGo("1");
    addSysex("F0 7F 7F 06 02 F7");
    addMmc(1);
    control->itemClick(0);
    control->del();
    QTemporaryDir dir;
    const QString path = dir.filePath("msc.kvx3");
    ASSERT_EQ(saveShowFile(show, path), -1);
    ShowData back;
    Startup::initNewProgramShow(back, false);
    ASSERT_EQ(loadShowFile(back, path), -1);
    EXPECT_EQ(back.mscEventArray, show.mscEventArray);
    EXPECT_EQ(back.mscEventFreeList, show.mscEventFreeList);
    EXPECT_EQ(back.cueArray[1].mscEvent, 2);
    EXPECT_EQ(back.mscEventArray[2].outputString, QByteArray::fromHex("f07f7f0602f7"));
}

} // namespace
} // namespace kvx::test
