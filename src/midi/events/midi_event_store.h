#pragma once
// The MIDI events of the show's cues: allocating, linking, unlinking and freeing records
// of `midiEvents`, the walk along a cue's chain, delete-all and the copy onto a pasted
// cue. Walks are bounded, so a damaged show (a cyclic or out-of-range `next`) ends the
// walk instead of hanging or reading outside the array. UI thread only.
#include "midi/events/midi_event.h"

#include <vector>

namespace kvx {

struct CueRecord;
struct ShowData;

// The end-of-chain mark of `next`; an index at or above it can never be linked.
inline constexpr int16_t MIDI_CHAIN_END = 999;

class MidiEventStore
{
public:
    explicit MidiEventStore(ShowData &show);

    ShowData &show() const { return m_show; }
    // The record at `index`, or null when it lies outside `midiEvents` (0 included).
    MidiEvent *event(int index) const;
    // The cue at `index`, or null when it lies outside the cue array.
    CueRecord *cue(int index) const;

    // The cue's events in chain order. Stops at the end mark, an index outside the array
    // or one already visited.
    std::vector<int> chainOf(int cueIndex) const;

    // A record for a new event: the last free-list entry, else a new element at the end.
    // Returns 0 when no index below the end mark is left; free-list entries that cannot
    // name a record (outside the array, at or above the end mark) are dropped.
    int allocateMidiEvent();
    // Links `index` behind the cue's last event (the caller set its next to the end mark).
    bool appendMidiEventToCue(int cueIndex, int index);
    // Takes `index` out of the cue's chain; the record keeps its fields.
    bool unlinkMidiEvent(int cueIndex, int index);
    void freeMidiEvent(int index);

    // The cue is being deleted: frees its events in chain order and clears their texts
    // and numbers; the cue's own first-event field is left to the caller.
    void deleteAll(int cueIndex);
    // Copies the chain of `originalCue` onto `newCue`; the first new index, 0 when the
    // original has no events (the new cue then keeps its own chain).
    int pasteMidiCue(int originalCue, int newCue);

private:
    ShowData &m_show;
};

} // namespace kvx
