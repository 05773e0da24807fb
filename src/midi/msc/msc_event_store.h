#pragma once
// The chains of MSC-kind events in the show: taking slots (free list first), appending
// to a cue's chain, unlinking, deleting a whole cue's events and copying them to a new
// cue. Works on the show's cue array, event array and free list. UI thread only.
#include "midi/msc/msc_event.h"

#include <QStringList>
#include <vector>

namespace kvx {

struct ShowData;

class MscEventStore
{
public:
    // Chains end with this index; it can never be a slot.
    static constexpr int kChainEnd = 999;

    explicit MscEventStore(ShowData &show);

    // A free slot: the most recently freed index, else a new element at the end. 0 when
    // every index below the chain end is in use.
    int takeSlot();
    // Puts `slot` at the end of the chain of `cue`.
    void append(int cue, int slot);
    // Takes `event` out of the chain of `cue` and frees it (its record is kept as it was).
    // False when the event is not in that chain.
    bool unlink(int cue, int event);
    // Frees every event of `cue` in chain order, clearing each record (port 255). The
    // cue's first-event index is left: its caller is deleting the cue.
    void deleteAll(int cue);
    // Gives `newCue` its own copy of the chain of `originalCue`; the first copied index,
    // or 0 when there is nothing to copy (or no slot is left).
    int paste(int originalCue, int newCue);

    // The event indexes of the chain of `cue`, in order. A broken chain (an index out of
    // range or a loop) ends where it breaks.
    std::vector<int> chain(int cue) const;
    // The event at 1-based `position` of the chain; 0 when the chain is shorter.
    int eventAt(int cue, int position) const;

    // The position in its cue's chain of the expanded-view row `inspectPos` (1-based):
    // the rows directly above it that are MSC, MMC or SysEx rows of the same cue count.
    static int chainPosition(const QStringList &rowDescriptions, int inspectPos);

    bool validEvent(int index) const;
    bool validCue(int index) const;
    MscEvent &event(int index);
    const MscEvent &event(int index) const;

private:
    void ensureHeaderElements();
    void freeIndex(int index);

    ShowData &m_show;
};

} // namespace kvx
