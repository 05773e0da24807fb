#pragma once
// The show's sequence memory: the chain of loaded sequences, their memory slots and the
// cue rows of player cells, with the rules by which entries, slots and rows are taken,
// reused and freed. Every index that comes from the show is checked before use; walks
// along the chain stop after at most the list's size. UI thread only.
#include "midi/sequences/seq_assignment.h"
#include "midi/sequences/seq_event.h"
#include "platform/containers/dynamic_array.h"

#include <QString>
#include <vector>

namespace kvx {

struct ShowData;
struct SeqListEntry;

class SequenceMemory
{
public:
    static constexpr int kChainEnd = 999;

    explicit SequenceMemory(ShowData &show);

    ShowData &show() const { return m_show; }
    int playerCount() const;

    // --- The chain of loaded sequences ------------------------------------------------------
    // Entry indexes in chain order. A damaged chain ends where it leaves the list or loops.
    std::vector<int> chain() const;
    // True when `entry` is a loaded sequence whose slot lies in memory.
    bool isLoaded(int entry) const;
    // The entry, or null when the index lies outside the list.
    const SeqListEntry *entry(int entry) const;
    // The events of a loaded entry's slot, or null.
    const DynamicArray<SeqEvent> *events(int entry) const;
    // The events of a memory slot, or null when the slot lies outside memory.
    const DynamicArray<SeqEvent> *slotEvents(int slot) const;
    // The entry in the chain named exactly `name` (case counts), else 0.
    int findByName(const QString &name) const;

    // Reads the file into a new entry and slot at the end of the chain; the entry index,
    // or 0 when the file could not be read (nothing is then added or grown).
    int openSequence(const QString &path, const QString &name);
    // Reads the file again into the entry's slot; the path, size, date and length change
    // only when the read succeeded. False for a failed read or an entry not loaded.
    bool reloadSeq(int entry, const QString &path);
    // True when any cell of any row names the entry.
    bool isUsed(int entry) const;
    // Frees the entry's slot, unlinks it from the chain and clears it.
    void removeSequence(int entry);

    // --- Cue rows --------------------------------------------------------------------------
    // A cell, or null when player or row lie outside the table (such a cell counts as empty).
    SeqAssignment *cell(int player, int row);
    const SeqAssignment *cell(int player, int row) const;
    // A row for a cue: the last given back, else a new one.
    int takeRow();
    // True while a cell of the row for players 1..playerCount is not empty.
    bool rowInUse(int row) const;
    void giveBackRow(int row);
    // midiSeq.killcue: zeroes the row's cells and gives it back.
    void killRow(int row);
    // A new row holding a copy of `sourceRow`'s cells; 0 when the source is not a row.
    int copyRow(int sourceRow);

private:
    // The text the list shows for a file's time of last change.
    static QString fileDateText(const QString &path);
    void describe(SeqListEntry &e, const QString &path, const DynamicArray<SeqEvent> &events);

    ShowData &m_show;
};

} // namespace kvx
