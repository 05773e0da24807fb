// The MIDI event chains: allocation and reuse, linking and unlinking, delete-all, the copy
// onto a pasted cue, and walks that end on damaged chains.
#include "midi_events_fixture.h"

namespace kvx::test {
namespace {

using MidiEventStoreTest = MidiEventsFixture;

TEST_F(MidiEventStoreTest, AddsLinkBehindTheLastEventAndFreedIndexesComeBackLastInFirstOut)
{
    MidiEventStore &s = control.store();
    const int a = put(1, "Note On", 0, 60, 100);
    EXPECT_EQ(show.cueArray[1].midiEvent, a);
    std::vector<int> made { a };
    for (int n = 0; n < 9; ++n)
        made.push_back(put(1, "Note On", 0, n, 100));
    EXPECT_EQ(made.back(), 10); // the array grew one element per add
    EXPECT_EQ(chain(1), made);
    EXPECT_EQ(s.event(10)->next, MIDI_CHAIN_END);

    ASSERT_TRUE(s.unlinkMidiEvent(1, 5));
    s.freeMidiEvent(5);
    ASSERT_TRUE(s.unlinkMidiEvent(1, 9));
    s.freeMidiEvent(9);
    EXPECT_EQ(s.allocateMidiEvent(), 9);
    EXPECT_EQ(s.allocateMidiEvent(), 5);
    EXPECT_EQ(show.midiEventFreeList, std::vector<int16_t> { 0 });
    EXPECT_EQ(s.allocateMidiEvent(), 11);
}

TEST_F(MidiEventStoreTest, UnlinkingFirstLastAndOnlyEvents)
{
    MidiEventStore &s = control.store();
    const int a = put(1, "Note On", 0, 1, 1);
    const int b = put(1, "Note On", 0, 2, 1);
    const int c = put(1, "Note On", 0, 3, 1);
    ASSERT_TRUE(s.unlinkMidiEvent(1, a));
    EXPECT_EQ(show.cueArray[1].midiEvent, b);
    ASSERT_TRUE(s.unlinkMidiEvent(1, c));
    EXPECT_EQ(s.event(b)->next, MIDI_CHAIN_END);
    ASSERT_TRUE(s.unlinkMidiEvent(1, b));
    EXPECT_EQ(show.cueArray[1].midiEvent, 0);
    EXPECT_FALSE(s.unlinkMidiEvent(1, b)); // no longer in the chain
}

TEST_F(MidiEventStoreTest, DeleteAllFreesInChainOrderAndClearsTheRecords)
{
    show.midiEvents.resize(8);
    for (int i : { 4, 7, 2 }) {
        MidiEvent &e = show.midiEvents[std::size_t(i)];
        e.kind = QStringLiteral("Note On");
        e.comment = QStringLiteral("x");
        e.device = 3;
        e.value1 = 60;
        e.value2 = 100;
        e.port = MIDI_PORT_A;
        e.spare = 9;
    }
    show.cueArray[2].midiEvent = 4;
    show.midiEvents[4].next = 7;
    show.midiEvents[7].next = 2;
    show.midiEvents[2].next = MIDI_CHAIN_END;
    select(2);
    control.DeleteAll();
    EXPECT_EQ(show.midiEventFreeList, (std::vector<int16_t> { 0, 4, 7, 2 }));
    for (int i : { 4, 7, 2 }) {
        const MidiEvent &e = show.midiEvents[std::size_t(i)];
        EXPECT_TRUE(e.kind.isEmpty() && e.comment.isEmpty());
        EXPECT_EQ(e.device + e.value1 + e.value2, 0);
        EXPECT_EQ(e.port, MIDI_PORT_A); // kept with next and spare
        EXPECT_EQ(e.spare, 9);
    }
    EXPECT_EQ(control.store().allocateMidiEvent(), 2);
}

TEST_F(MidiEventStoreTest, PasteCopiesTheChainIntoNewRecords)
{
    put(1, "Note On", 0, 60, 100, true, QStringLiteral("first"));
    put(1, "Control Change", 1, 7, 90, false);
    put(1, "Program Change", 2, 5, 0);
    show.midiEvents[2].spare = 42;
    const int first = control.pasteMidiCue(1, 3);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(show.cueArray[3].midiEvent, 4);
    const std::vector<int> from = chain(1);
    const std::vector<int> to = chain(3);
    ASSERT_EQ(to, (std::vector<int> { 4, 5, 6 }));
    for (std::size_t n = 0; n < 3; ++n) {
        MidiEvent a = show.midiEvents[std::size_t(from[n])];
        MidiEvent b = show.midiEvents[std::size_t(to[n])];
        a.next = b.next = 0;
        EXPECT_EQ(a, b);
    }
    show.midiEvents[4].value1 = 1;
    EXPECT_EQ(show.midiEvents[1].value1, 60);
    // A cue without events gives 0 and leaves the target alone.
    show.cueArray[3].midiEvent = 5;
    EXPECT_EQ(control.pasteMidiCue(2, 3), 0);
    EXPECT_EQ(show.cueArray[3].midiEvent, 5);
}

TEST_F(MidiEventStoreTest, DamagedChainsEndTheWalkAndTheEndMarkIsNeverHandedOut)
{
    const int a = put(1, "Note On", 0, 1, 1);
    const int b = put(1, "Note On", 0, 2, 1);
    show.midiEvents[std::size_t(b)].next = int16_t(a); // back to the start
    EXPECT_EQ(chain(1), (std::vector<int> { a, b }));
    show.midiEvents[std::size_t(b)].next = 500; // outside the array
    EXPECT_EQ(chain(1), (std::vector<int> { a, b }));
    // Appending behind a damaged end links to the last event the walk reached.
    const int c = put(1, "Note On", 0, 3, 1);
    EXPECT_EQ(chain(1), (std::vector<int> { a, b, c }));

    // Free-list entries that name no record are dropped, never handed out.
    show.midiEventFreeList = { 0, 999, -4, 3000 };
    EXPECT_EQ(control.store().allocateMidiEvent(), 4);
    EXPECT_EQ(show.midiEventFreeList, std::vector<int16_t> { 0 });

    // A full array refuses rather than hand out 999.
    show.midiEvents.resize(999);
    EXPECT_EQ(control.store().allocateMidiEvent(), 0);
    EXPECT_EQ(show.midiEvents.size(), 999u);
}

} // namespace
} // namespace kvx::test
