/*
 * Keeps three tables of the show: the entry list linked through next, the memory slots holding the
 * events, and the cell table addressed by player and cue row. Opening a sequence fills a free
 * entry and a free slot, or appends new ones, and links the entry at the tail. Removing one frees
 * both in place, so the indexes stored elsewhere stay valid. Cue rows are recycled through a free
 * list, and index 0 means none for entries, slots and rows.
 */
#include "midi/sequences/sequence_memory.h"

#include "midi/sequences/seq_file.h"
#include "show/show_data.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace kvx {

namespace {

const QString kFreeSlot = QString::fromLatin1(kEmptySlotMarker);

// A Stop or Loop action keeps a cell in use even without a sequence; the port alone does not.
bool isEmptyCell(const SeqAssignment &c)
{
    return c.sequence == 0 && c.action <= 0;
}

} // namespace

SequenceMemory::SequenceMemory(ShowData &show)
    : m_show(show)
{
}

int SequenceMemory::playerCount() const
{
    return m_show.seqPlayerCount;
}

std::vector<int> SequenceMemory::chain() const
{
    std::vector<int> out;
    const auto &list = m_show.sequenceList;
    if (list.empty())
        return out;
    // Each entry can stand in the chain once: an entry seen before means a loop.
    std::vector<bool> seen(list.size(), false);
    for (int k = list[0].next; k != kChainEnd; k = list[std::size_t(k)].next) {
        // The index is checked before the loop step reads its next. For example, next values of 2
        // at the head, 1 at entry 2 and 999 at entry 1 give the order 2, 1.
        if (k <= 0 || std::size_t(k) >= list.size() || seen[std::size_t(k)])
            break;
        seen[std::size_t(k)] = true;
        out.push_back(k);
    }
    return out;
}

const SeqListEntry *SequenceMemory::entry(int e) const
{
    // Index 0 passes and gives the head, so callers that need a real sequence use isLoaded
    // instead.
    if (e < 0 || std::size_t(e) >= m_show.sequenceList.size())
        return nullptr;
    return &m_show.sequenceList[std::size_t(e)];
}

bool SequenceMemory::isLoaded(int e) const
{
    const SeqListEntry *p = entry(e);
    // A free entry has slot 0, which slotEvents refuses, so it does not count as loaded.
    return e > 0 && p && slotEvents(p->slot) != nullptr;
}

const DynamicArray<SeqEvent> *SequenceMemory::slotEvents(int slot) const
{
    if (slot <= 0 || std::size_t(slot) >= m_show.sequenceMemory.size())
        return nullptr;
    return &m_show.sequenceMemory[std::size_t(slot)].events;
}

const DynamicArray<SeqEvent> *SequenceMemory::events(int e) const
{
    return isLoaded(e) ? slotEvents(entry(e)->slot) : nullptr;
}

int SequenceMemory::findByName(const QString &name) const
{
    for (int k : chain()) {
        if (m_show.sequenceList[std::size_t(k)].name == name)
            return k;
    }
    return 0;
}

QString SequenceMemory::fileDateText(const QString &path)
{
    return QLocale::system().toString(QFileInfo(path).lastModified(), QLocale::ShortFormat);
}

void SequenceMemory::describe(SeqListEntry &e, const QString &path,
                              const DynamicArray<SeqEvent> &events)
{
    e.filePath = path;
    e.fileDate = fileDateText(path);
    e.fileSize = int32_t(QFileInfo(path).size());
    e.tempo = 120;
    // The length is the time of the last record. An empty array has no last record to read, hence
    // the 0.
    e.lengthMs = events.count() > 0 ? events[events.upperBound()].timeFromZero : 0;
}

int SequenceMemory::openSequence(const QString &path, const QString &name)
{
    // The file is read before any entry or slot is taken, so a bad file changes nothing.
    DynamicArray<SeqEvent> events;
    if (!seqfile::read(path, events))
        return 0;
    auto &list = m_show.sequenceList;
    auto &memory = m_show.sequenceMemory;
    // A fresh list gets its head with next at the chain's end, so the walk below is empty and the
    // new entry is linked straight behind the head.
    if (list.empty()) {
        list.resize(1);
        list[0].slot = -1;
        list[0].next = kChainEnd;
    }
    if (memory.empty())
        memory.resize(1);

    int e = 0;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].slot == 0) {
            e = int(i);
            break;
        }
    }
    if (e == 0) {
        list.emplace_back();
        e = int(list.size()) - 1;
    }
    // Taken before the new entry is linked. With entries 1 and 2 loaded and 1 removed, the chain
    // is just 2; the next file reuses entry 1 and the order becomes 2, 1. In a damaged chain the
    // tail is the last entry reached.
    const std::vector<int> walk = chain();
    const int tail = walk.empty() ? 0 : walk.back();

    int slot = 0;
    for (std::size_t i = 1; i < memory.size(); ++i) {
        if (memory[i].name == kFreeSlot) {
            slot = int(i);
            break;
        }
    }
    if (slot == 0) {
        memory.emplace_back();
        slot = int(memory.size()) - 1;
    }

    // These references are taken only after both vectors have grown, since emplace_back can move
    // the elements and leave older references dangling.
    SeqSlot &s = memory[std::size_t(slot)];
    SeqListEntry &entry = list[std::size_t(e)];
    // The length is read from the events, so this must come before they are moved into the slot.
    describe(entry, path, events);
    s.events = std::move(events);
    s.name = name;
    entry.slot = slot;
    entry.name = name;
    entry.next = kChainEnd;
    list[std::size_t(tail)].next = int16_t(e);
    return e;
}

bool SequenceMemory::reloadSeq(int e, const QString &path)
{
    if (!isLoaded(e))
        return false;
    DynamicArray<SeqEvent> events;
    if (!seqfile::read(path, events))
        return false;
    // Entry index, slot, name and place in the chain stay the same, so cells that use the sequence
    // play the new records.
    SeqListEntry &entry = m_show.sequenceList[std::size_t(e)];
    SeqSlot &s = m_show.sequenceMemory[std::size_t(entry.slot)];
    describe(entry, path, events);
    s.events = std::move(events);
    s.name = entry.name;
    return true;
}

bool SequenceMemory::isUsed(int e) const
{
    const auto &cells = m_show.seqAssignments;
    for (int row = 0; row <= cells.upperBound2(); ++row) {
        // The table may have fewer player columns than the show has players, so the smaller bound
        // is used.
        for (int p = 1; p <= std::min(playerCount(), cells.upperBound1()); ++p) {
            if (cells(p, row).sequence == e)
                return true;
        }
    }
    return false;
}

void SequenceMemory::removeSequence(int e)
{
    if (e <= 0 || std::size_t(e) >= m_show.sequenceList.size())
        return;
    auto &list = m_show.sequenceList;
    const int slot = list[std::size_t(e)].slot;
    if (slot > 0 && std::size_t(slot) < m_show.sequenceMemory.size()) {
        SeqSlot &s = m_show.sequenceMemory[std::size_t(slot)];
        s.events.redim(0);
        s.name = kFreeSlot;
    }
    // Saved before the entry is cleared. With the order 1, 3, 2, removing 3 makes entry 1 point to
    // 2; the head is relinked in the same way when the first entry goes.
    const int16_t next = list[std::size_t(e)].next;
    for (SeqListEntry &other : list) {
        if (other.next == e)
            other.next = next;
    }
    // The default entry has slot 0, which marks it as free for openSequence.
    list[std::size_t(e)] = SeqListEntry {};
}

SeqAssignment *SequenceMemory::cell(int player, int row)
{
    if (player < 1 || player > playerCount() || row < 1
        || !m_show.seqAssignments.contains(player, row))
        return nullptr;
    return &m_show.seqAssignments(player, row);
}

const SeqAssignment *SequenceMemory::cell(int player, int row) const
{
    return const_cast<SequenceMemory *>(this)->cell(player, row);
}

int SequenceMemory::takeRow()
{
    auto &free = m_show.seqAssignFreeList;
    auto &cells = m_show.seqAssignments;
    // Makes sure the row returned has a cell for each player, because addSeqToPlyr and
    // setPlayerStop dereference that cell without a test.
    if (cells.upperBound1() < playerCount())
        cells.redim(playerCount(), std::max(cells.upperBound2(), 0));
    // Element 0 is a placeholder and stays. With a free list of 0, 3, 7 and rows up to 5, 7 is
    // dropped as out of range and 3 is returned.
    while (free.size() > 1) {
        const int row = free.back();
        free.pop_back();
        if (row >= 1 && row <= cells.upperBound2())
            return row;
    }
    if (free.empty())
        free.push_back(0);
    cells.redimPreserve(cells.upperBound2() + 1);
    return cells.upperBound2();
}

bool SequenceMemory::rowInUse(int row) const
{
    for (int p = 1; p <= playerCount(); ++p) {
        const SeqAssignment *c = cell(p, row);
        if (c && !isEmptyCell(*c))
            return true;
    }
    return false;
}

void SequenceMemory::giveBackRow(int row)
{
    auto &free = m_show.seqAssignFreeList;
    if (free.empty())
        free.push_back(0);
    // The caller must have emptied the row and must give it back once. takeRow hands it out
    // without clearing it, and a row listed twice would end up shared by two cues.
    free.push_back(int16_t(row));
}

void SequenceMemory::killRow(int row)
{
    if (row < 1 || row > m_show.seqAssignments.upperBound2())
        return;
    for (int p = 1; p <= playerCount(); ++p) {
        if (SeqAssignment *c = cell(p, row))
            *c = SeqAssignment {};
    }
    giveBackRow(row);
}

int SequenceMemory::copyRow(int sourceRow)
{
    if (sourceRow < 1 || sourceRow > m_show.seqAssignments.upperBound2())
        return 0;
    // The row is taken before the cells are looked up, because taking it can grow the table.
    const int row = takeRow();
    for (int p = 1; p <= playerCount(); ++p) {
        const SeqAssignment *from = cell(p, sourceRow);
        SeqAssignment *to = cell(p, row);
        if (from && to)
            *to = *from;
    }
    return row;
}

} // namespace kvx
