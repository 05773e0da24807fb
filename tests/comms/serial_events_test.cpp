// The serial event store: slots, add/change/remove, delete and paste of cues, hex text.
#include "comms_fixture.h"

#include "comms/comms_ports.h"

namespace kvx {
namespace {

using test::CommsShowFixture;
using Fmt = SerialEventFields;

// Two characters are read at positions 0, 3, 6 and so on, and the one between is skipped unseen.
// So "4142" gives 41 from positions 0 and 1, passes over the "4" at position 2, and reads the lone
// "2" as 02.
TEST(SerialHexText, ReadsPairsInStepsOfThree)
{
    const std::pair<QString, QByteArray> cases[] = {
        { QStringLiteral("41 42 0D"), QByteArray("\x41\x42\x0D") },
        { QStringLiteral("0D 0A"), QByteArray("\r\n") },
        { QStringLiteral("4142"), QByteArray("\x41\x02") }, // no separators
        { QStringLiteral("ff 0a"), QByteArray("\xFF\x0A") },
        { QStringLiteral("zz 41 4"), QByteArray("\x41\x04") }, // unreadable pair skipped
        { QString(), QByteArray() },
    };
    for (const auto &[text, bytes] : cases)
        EXPECT_EQ(SerialEvents::createHexString(text), bytes) << text.toStdString();
}

// Only 0-9 and capital A-F are kept; blanks, other letters and signs go. The digits are then
// paired from the left, and a single one left at the end gets a zero in front: "1 2 3 4 5" becomes
// 12345 and then "12 34 05".
TEST(SerialHexText, FormatsDigitsIntoPairs)
{
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("a1b2c"), QStringLiteral("12") }, // lower case dropped
        { QStringLiteral("1 2 3 4 5"), QStringLiteral("12 34 05") },
        { QStringLiteral("GO!1"), QStringLiteral("01") },
        { QStringLiteral("ABC"), QStringLiteral("AB 0C") },
        { QStringLiteral("ABCD"), QStringLiteral("AB CD") },
        { QStringLiteral("xyz"), QString() },
    };
    for (const auto &[text, pairs] : cases)
        EXPECT_EQ(SerialEvents::formatHexPairs(text), pairs) << text.toStdString();
}

using SerialStore = CommsShowFixture;

// Cue 0 is the header and may not own events. Both refusals must leave the cue without a slot and
// the list of recent messages as it was.
TEST_F(SerialStore, HeaderCueAndEmptyTextAddNothing)
{
    selected = 0;
    SerialEventFields header;
    header.text = QStringLiteral("GO");
    header.format = Fmt::Ascii;
    EXPECT_FALSE(events.addEvent(header));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Cannot add data to default header cue!"));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Serial Control"));
    EXPECT_EQ(show.serialEventArray.size(), 1u);

    // HEX text without digits formats to nothing: no event, and the cue gets no slot.
    EXPECT_FALSE(add(1, QStringLiteral("xyz"), Fmt::Hex));
    EXPECT_EQ(slotOf(1), 0);
    // The array has grown by slot 1, but that slot is free again and the next add can take it.
    // Slot 0 belongs to no cue, since slot number 0 in a cue means "no events".
    ASSERT_EQ(show.serialEventArray.size(), 2u);
    EXPECT_TRUE(slotFree(1));
    EXPECT_EQ(show.serialRecentMessages.size(), 1u);
}

// One event of each format in the same cue, in the order HEX, OSC, ASCII. The message types are 0,
// 2 and 1, and asciiFormat is -1 (true) for ASCII alone.
TEST_F(SerialStore, AddFillsTheFormatCombinations)
{
    ASSERT_TRUE(add(1, QStringLiteral("0d0A 41"), Fmt::Hex, 0, true));
    ASSERT_TRUE(add(1, QStringLiteral("/go 1"), Fmt::Osc, 12, true));
    ASSERT_TRUE(add(1, QStringLiteral("GO"), Fmt::Ascii, 4, true));
    const SerialEventSlot &s = slot(slotOf(1));
    ASSERT_EQ(SerialEvents::eventCount(s), 3);
    // Events count from 1; entry 0 of each array is an unused filler.
    EXPECT_EQ(s.data[0], QString());
    // HEX: the text as pairs, its bytes, asciiFormat false.
    EXPECT_EQ(s.data[1], QStringLiteral("00 A4 01")); // the "d" is dropped by the editor
    // The length is given because the first byte is zero and would otherwise end the text at once.
    EXPECT_EQ(s.hexData[1], QByteArray("\x00\xA4\x01", 3));
    EXPECT_EQ(s.asciiFormat[1], 0);
    EXPECT_EQ(s.messageType[1], 0);
    EXPECT_EQ(s.messageType[2], 2);
    EXPECT_EQ(s.asciiFormat[2], 0);
    EXPECT_TRUE(s.hexData[2].isEmpty());
    EXPECT_EQ(s.asciiFormat[3], -1);
    EXPECT_EQ(s.messageType[3], 1);
    EXPECT_EQ(s.includeCrLf[3], -1);
    EXPECT_EQ(s.port[2], 12);
}

// The refusal comes with a message, and the slot taken for the event must be given back. Otherwise
// the cue would point at a slot without events.
TEST_F(SerialStore, APortOutsideTheListIsRefusedAndRolledBack)
{
    EXPECT_FALSE(add(1, QStringLiteral("GO"), Fmt::Ascii, -1));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("An error has occurred!\r\nModule: serial addEvent\r\nError: Unable "
                             "to save Data"));
    EXPECT_EQ(slotOf(1), 0);
    EXPECT_TRUE(slotFree(1));
    EXPECT_EQ(SerialEvents::eventCount(slot(1)), 0);
}

// A slot keeps its events in parallel arrays, one per property, so removing event 1 has to shift
// them all. If one array stayed behind, "/x 1" would go to port 1 instead of 13, or be sent in the
// wrong format.
TEST_F(SerialStore, RemovingKeepsEveryLaterEventWhole)
{
    add(1, QStringLiteral("41"), Fmt::Hex, 1, true);
    add(1, QStringLiteral("/x 1"), Fmt::Osc, 13);
    add(1, QStringLiteral("PWR ON"), Fmt::Ascii, 5, true);
    ASSERT_TRUE(events.removeEvent(1));
    const SerialEventSlot &s = slot(slotOf(1));
    ASSERT_EQ(SerialEvents::eventCount(s), 2);
    EXPECT_EQ(s.data[1], QStringLiteral("/x 1"));
    EXPECT_EQ(s.port[1], 13);
    EXPECT_EQ(s.messageType[1], 2);
    EXPECT_EQ(s.includeCrLf[1], 0);
    EXPECT_EQ(s.data[2], QStringLiteral("PWR ON"));
    EXPECT_EQ(s.port[2], 5);
    EXPECT_EQ(s.messageType[2], 1);
    EXPECT_EQ(s.asciiFormat[2], -1);
    // Two events are left, so number 3 is out of range and is refused.
    EXPECT_FALSE(events.removeEvent(3));
}

// Cues 1, 2 and 3 take slots 1, 2 and 3. Slots 2 and 1 are then freed, and the next adds must fill
// 1 and then 2, whichever cue asks, before the array grows.
TEST_F(SerialStore, SlotsAreFreedAndReusedLowestFirst)
{
    add(1, QStringLiteral("A"), Fmt::Ascii);
    add(2, QStringLiteral("B"), Fmt::Ascii);
    add(3, QStringLiteral("C"), Fmt::Ascii);
    EXPECT_EQ(slotOf(1), 1);
    EXPECT_EQ(slotOf(3), 3);

    // Removing the only event frees the slot; deleting a cue empties its slot.
    selected = 2;
    ASSERT_TRUE(events.removeEvent(1));
    EXPECT_EQ(slotOf(2), 0);
    EXPECT_TRUE(slotFree(2));
    events.killcue(slotOf(1));
    EXPECT_TRUE(slotFree(1));
    events.killcue(0); // a cue without events: nothing
    // Cue 1 must not point at slot 1 any more: cue 2 takes that slot next, and both cues would
    // then share its events.
    show.cueArray[1].serialSlot = 0; // the cue list deletes the cue

    add(2, QStringLiteral("D"), Fmt::Ascii);
    EXPECT_EQ(slotOf(2), 1);
    add(1, QStringLiteral("E"), Fmt::Ascii);
    EXPECT_EQ(slotOf(1), 2);
    show.cueArray.resize(5);
    show.cueArray[4].cueNumber = QStringLiteral("4.00");
    add(4, QStringLiteral("F"), Fmt::Ascii);
    // Slots 1, 2 and 3 are in use, so a new one is appended; with slot 0 the array then has five
    // entries.
    EXPECT_EQ(slotOf(4), 4);
    EXPECT_EQ(show.serialEventArray.size(), 5u);
}

// The two cues must hold equal contents in different slots. With a shared slot, an edit to the
// copy would change the source cue as well.
TEST_F(SerialStore, PasteGivesTheNewCueItsOwnCopy)
{
    add(1, QStringLiteral("A"), Fmt::Ascii);
    add(1, QStringLiteral("B"), Fmt::Ascii);
    EXPECT_EQ(events.pasteSerialCue(1, 2), 0);
    ASSERT_NE(slotOf(2), 0);
    EXPECT_NE(slotOf(2), slotOf(1));
    EXPECT_EQ(slot(slotOf(2)), slot(slotOf(1)));

    selected = 2;
    SerialEventFields f;
    f.text = QStringLiteral("CHANGED");
    f.format = Fmt::Ascii;
    f.port = 6;
    // Changes event 2 of the selected cue, which is the pasted one; "B" in cue 1 must stay.
    ASSERT_TRUE(events.applyEvent(f, 2));
    EXPECT_EQ(slot(slotOf(2)).data[2], QStringLiteral("CHANGED"));
    EXPECT_EQ(slot(slotOf(1)).data[2], QStringLiteral("B"));

    // A cue without events pastes nothing.
    EXPECT_EQ(events.pasteSerialCue(3, 2), 0);
    // Slot 0 and one slot for each of the two cues: the empty paste has added none.
    EXPECT_EQ(show.serialEventArray.size(), 3u);
}

// Cue 1 has one event, so event 2 does not exist. Event 1 does, but port 20 is one past the last
// port, 19. Each refusal gives its own message and leaves the slot equal to the copy taken before.
TEST_F(SerialStore, ApplyOutsideTheEventsReportsAndChangesNothing)
{
    add(1, QStringLiteral("A"), Fmt::Ascii);
    const SerialEventSlot before = slot(1);
    SerialEventFields f;
    f.text = QStringLiteral("X");
    f.format = Fmt::Ascii;
    EXPECT_FALSE(events.applyEvent(f, 2));
    f.port = 20;
    EXPECT_FALSE(events.applyEvent(f, 1));
    EXPECT_EQ(slot(1), before);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("serial apply_click")));
}

TEST_F(SerialStore, ExpandedViewDeleteCountsTheSerialRowsAbove)
{
    using Row = SerialEvents::ListRow;
    const std::vector<Row> rows = {
        { QStringLiteral("1.00"), QStringLiteral("Cue 1") },
        { QString(), QStringLiteral("-MID Note On") },
        { QString(), QStringLiteral("-COM Telnet 1 A") },
        { QString(), QStringLiteral("-COM Telnet 1 B") },
        { QString(), QStringLiteral("-COM Telnet 1 C") },
    };
    // Rows count from 1, so row 3 is "Telnet 1 A". The MIDI row above it is not counted, which
    // makes it event 1; row 5 is event 3, and row 6, past the end, gives 0.
    EXPECT_EQ(SerialEvents::eventNumberOfRow(rows, 3), 1);
    EXPECT_EQ(SerialEvents::eventNumberOfRow(rows, 5), 3);
    EXPECT_EQ(SerialEvents::eventNumberOfRow(rows, 6), 0);

    add(2, QStringLiteral("A"), Fmt::Ascii);
    add(2, QStringLiteral("B"), Fmt::Ascii);
    add(2, QStringLiteral("C"), Fmt::Ascii);
    int refreshed = 0;
    events.hooks().delExpanded = [&] {
        ++refreshed;
    };
    // The cue is passed to the call, so the deletion must hit cue 2 although cue 1 is selected.
    selected = 1; // the editor may show another cue
    ASSERT_TRUE(events.deleteQEvent(rows, 4, 2)); // the second of the three rows
    EXPECT_EQ(slot(slotOf(2)).data[2], QStringLiteral("C"));
    EXPECT_EQ(refreshed, 1);
    // Row 9 is not in the list, so no event is deleted.
    EXPECT_FALSE(events.deleteQEvent(rows, 9, 2));
    ASSERT_TRUE(events.deleteEventOfCue(2, 1));
    // The same number again: after the first deletion the last event has moved up to 1. Removing
    // it frees the cue's slot.
    ASSERT_TRUE(events.deleteEventOfCue(2, 1));
    EXPECT_EQ(slotOf(2), 0);
}

} // namespace
} // namespace kvx
