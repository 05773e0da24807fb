/*
 * Keeps each cue's events as a linked list inside one shared array: the cue record holds the first
 * index, each event's next holds the following one, and 999 ends the list. Released indexes go
 * onto the free list, which takeSlot uses up from the back before it grows the array. A new event
 * takes two calls, takeSlot and then append. Operations that change links first copy the indexes
 * with chain.
 */
#include "midi/msc/msc_event_store.h"

#include "show/show_data.h"

namespace kvx {

MscEventStore::MscEventStore(ShowData &show)
    : m_show(show)
{
}

void MscEventStore::ensureHeaderElements()
{
    // Element 0 of both arrays is a placeholder: event index 0 means no event, and takeSlot stops
    // once a single free-list element remains.
    if (m_show.mscEventArray.empty())
        m_show.mscEventArray.resize(1);
    if (m_show.mscEventFreeList.empty())
        m_show.mscEventFreeList.resize(1);
}

bool MscEventStore::validEvent(int index) const
{
    return index > 0 && index < kChainEnd && index < int(m_show.mscEventArray.size());
}

bool MscEventStore::validCue(int index) const
{
    return index >= 0 && index < int(m_show.cueArray.size());
}

MscEvent &MscEventStore::event(int index)
{
    return m_show.mscEventArray[std::size_t(index)];
}

const MscEvent &MscEventStore::event(int index) const
{
    return m_show.mscEventArray[std::size_t(index)];
}

int MscEventStore::takeSlot()
{
    ensureHeaderElements();
    auto &freeList = m_show.mscEventFreeList;
    while (freeList.size() > 1) {
        const int slot = freeList.back();
        freeList.pop_back();
        // A file may carry a free list with indexes that are no slot; pass over them.
        if (validEvent(slot))
            return slot;
    }
    auto &events = m_show.mscEventArray;
    // The highest slot is 998, since index 999 would read as the end of a chain.
    if (int(events.size()) >= kChainEnd)
        return 0;
    events.emplace_back();
    return int(events.size()) - 1;
}

void MscEventStore::freeIndex(int index)
{
    ensureHeaderElements();
    m_show.mscEventFreeList.push_back(int16_t(index));
}

void MscEventStore::append(int cue, int slot)
{
    CueRecord &c = m_show.cueArray[std::size_t(cue)];
    const std::vector<int> events = chain(cue);
    if (events.empty())
        c.mscEvent = int16_t(slot);
    else
        event(events.back()).next = int16_t(slot);
    event(slot).next = int16_t(kChainEnd);
}

bool MscEventStore::unlink(int cue, int eventIndex)
{
    if (!validCue(cue) || !validEvent(eventIndex))
        return false;
    const std::vector<int> events = chain(cue);
    const auto it = std::find(events.begin(), events.end(), eventIndex);
    if (it == events.end())
        return false;
    const int16_t next = event(eventIndex).next;
    // With chain 4, 7, 9, removing 7 points 4 at 9, and removing 4 makes 7 the cue's first event.
    // A cue stores 0, not 999, once its last event goes.
    if (it == events.begin())
        m_show.cueArray[std::size_t(cue)].mscEvent = next == kChainEnd ? int16_t(0) : next;
    else
        event(*(it - 1)).next = next;
    freeIndex(eventIndex);
    return true;
}

void MscEventStore::deleteAll(int cue)
{
    if (!validCue(cue))
        return;
    for (int index : chain(cue)) {
        freeIndex(index);
        MscEvent cleared;
        cleared.port = 255;
        event(index) = cleared;
    }
}

int MscEventStore::paste(int originalCue, int newCue)
{
    if (!validCue(originalCue) || !validCue(newCue))
        return 0;
    const std::vector<int> source = chain(originalCue);
    int first = 0;
    int previous = 0;
    for (int index : source) {
        const int slot = takeSlot();
        if (slot == 0)
            break;
        // takeSlot can grow the array and move its records, so both are looked up by index after
        // it returns. The copied next still points into the source chain and is replaced at once.
        event(slot) = event(index);
        event(slot).next = int16_t(kChainEnd);
        if (previous != 0)
            event(previous).next = int16_t(slot);
        else
            first = slot;
        previous = slot;
    }
    if (first != 0)
        m_show.cueArray[std::size_t(newCue)].mscEvent = int16_t(first);
    return first;
}

std::vector<int> MscEventStore::chain(int cue) const
{
    std::vector<int> out;
    if (!validCue(cue))
        return out;
    int index = m_show.cueArray[std::size_t(cue)].mscEvent;
    const std::size_t limit = m_show.mscEventArray.size();
    // A loop has no invalid index to stop at, so capping the count at the array size makes the
    // walk end.
    while (validEvent(index) && out.size() < limit) {
        out.push_back(index);
        index = event(index).next;
    }
    return out;
}

int MscEventStore::eventAt(int cue, int position) const
{
    const std::vector<int> events = chain(cue);
    if (position < 1 || position > int(events.size()))
        return 0;
    return events[std::size_t(position - 1)];
}

int MscEventStore::chainPosition(const QStringList &rowDescriptions, int inspectPos)
{
    // Walks up to the first row of another kind. With a cue row, "-MS" and "-MM" and inspectPos 3,
    // row stops at 1 and the result is 2.
    int row = inspectPos - 1; // 1-based row just above
    while (row >= 1 && row <= rowDescriptions.size()) {
        const QString kind = rowDescriptions.at(row - 1).left(3);
        if (kind != QLatin1String("-MM") && kind != QLatin1String("-MS")
            && kind != QLatin1String("-SY"))
            break;
        --row;
    }
    return inspectPos - row;
}

} // namespace kvx
