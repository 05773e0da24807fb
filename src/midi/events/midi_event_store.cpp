/*
 * Keeps each cue's MIDI events as a linked list of indexes into midiEvents: the cue holds the
 * first index and each record's next leads on. Index 0 means no event, so record 0 is never handed
 * out. Linking, copying and deleting first take the chain as a list from chainOf() and then change
 * records, so their edits cannot disturb the walk. Unlinking and freeing are separate steps.
 */
#include "midi/events/midi_event_store.h"

#include "show/show_data.h"

namespace kvx {

MidiEventStore::MidiEventStore(ShowData &show)
    : m_show(show)
{
}

MidiEvent *MidiEventStore::event(int index) const
{
    if (index < 1 || std::size_t(index) >= m_show.midiEvents.size())
        return nullptr;
    return &m_show.midiEvents[std::size_t(index)];
}

CueRecord *MidiEventStore::cue(int index) const
{
    if (index < 0 || std::size_t(index) >= m_show.cueArray.size())
        return nullptr;
    return &m_show.cueArray[std::size_t(index)];
}

std::vector<int> MidiEventStore::chainOf(int cueIndex) const
{
    std::vector<int> chain;
    const CueRecord *c = cue(cueIndex);
    if (!c)
        return chain;
    // One mark per record stops a loop: 5 to 8 and back to 5 gives 5, 8. event(i) is tested before
    // the mark is read, which keeps that index inside the list.
    std::vector<bool> seen(m_show.midiEvents.size(), false);
    for (int i = c->midiEvent; i != MIDI_CHAIN_END && event(i) && !seen[std::size_t(i)];) {
        seen[std::size_t(i)] = true;
        chain.push_back(i);
        i = event(i)->next;
    }
    return chain;
}

int MidiEventStore::allocateMidiEvent()
{
    auto &free = m_show.midiEventFreeList;
    if (free.empty())
        free.push_back(0);
    // Entry 0 of the free list is a filler that is never popped. A reused record comes back with
    // its old fields, next included.
    while (free.size() > 1) {
        const int index = free.back();
        free.pop_back();
        if (index < MIDI_CHAIN_END && event(index))
            return index;
    }
    auto &events = m_show.midiEvents;
    if (events.empty())
        events.emplace_back();
    // The highest index handed out is 998, since 999 would read as the end mark.
    if (events.size() >= std::size_t(MIDI_CHAIN_END))
        return 0;
    events.emplace_back();
    return int(events.size()) - 1;
}

bool MidiEventStore::appendMidiEventToCue(int cueIndex, int index)
{
    CueRecord *c = cue(cueIndex);
    if (!c || !event(index))
        return false;
    // An empty chain also covers a cue whose first index names no record; that index is then
    // replaced.
    const std::vector<int> chain = chainOf(cueIndex);
    if (chain.empty()) {
        c->midiEvent = int16_t(index);
        return true;
    }
    event(chain.back())->next = int16_t(index);
    return true;
}

bool MidiEventStore::unlinkMidiEvent(int cueIndex, int index)
{
    CueRecord *c = cue(cueIndex);
    const MidiEvent *removed = event(index);
    if (!c || !removed)
        return false;
    const std::vector<int> chain = chainOf(cueIndex);
    for (std::size_t p = 0; p < chain.size(); ++p) {
        if (chain[p] != index)
            continue;
        // A successor that the walk cannot follow ends the chain here.
        const bool last = p + 1 == chain.size();
        const int16_t after = last ? MIDI_CHAIN_END : removed->next;
        // A cue without events holds 0, not the end mark, so removing its only event writes 0.
        // Removing 7 from 4, 7, 9 sets the next of 4 to 9.
        if (p == 0)
            c->midiEvent = after == MIDI_CHAIN_END ? 0 : after;
        else
            event(chain[p - 1])->next = after;
        return true;
    }
    return false;
}

void MidiEventStore::freeMidiEvent(int index)
{
    // The filler goes in first; otherwise the first freed index would take its place and never be
    // reused.
    if (m_show.midiEventFreeList.empty())
        m_show.midiEventFreeList.push_back(0);
    m_show.midiEventFreeList.push_back(int16_t(index));
}

void MidiEventStore::deleteAll(int cueIndex)
{
    // allocateMidiEvent() pops from the back, so the cue's last event is reused first.
    for (int i : chainOf(cueIndex)) {
        freeMidiEvent(i);
        MidiEvent &e = *event(i);
        e.kind.clear();
        e.comment.clear();
        e.device = 0;
        e.value1 = 0;
        e.value2 = 0;
    }
}

int MidiEventStore::pasteMidiCue(int originalCue, int newCue)
{
    const std::vector<int> chain = chainOf(originalCue);
    if (chain.empty() || !cue(newCue))
        return 0;
    int first = 0;
    int previous = 0;
    for (int source : chain) {
        const int copy = allocateMidiEvent();
        if (copy == 0)
            break;
        // Both records are looked up after the allocation, because growing the array can move
        // them.
        MidiEvent &e = *event(copy);
        e = *event(source);
        // Each copy ends the chain until the next one is linked, so running out of records midway
        // leaves a shorter but properly ended chain.
        e.next = MIDI_CHAIN_END;
        if (previous != 0)
            event(previous)->next = int16_t(copy);
        else
            first = copy;
        previous = copy;
    }
    if (first != 0)
        cue(newCue)->midiEvent = int16_t(first);
    return first;
}

} // namespace kvx
