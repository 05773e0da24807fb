#pragma once
// Program changes of the live mixing desk in cues: the cue list's "Mem" column text, the
// replication of the last snapshot down the running order and the offset of snapshot
// numbers over a range of cues. Mixer settings are read at every call. UI thread only.
#include <QString>

#include <functional>
#include <vector>

namespace kvx {

class MidiEventStore;
struct MidiSettings;
struct MidiEvent;
struct ShowData;

// The cues of the running order from the header cue on; a loop or an index outside the
// cue array ends it.
std::vector<int> runningOrder(const ShowData &show);

// The program number as the event's channel shows it: from 0 when the channel's "PC0"
// option for the event's port is on, else from 1.
int shownProgramNumber(const ShowData &show, const MidiEvent &e);

class MixerProgramChanges
{
public:
    // Settings from `midi` (the program's when null).
    explicit MixerProgramChanges(MidiEventStore &store, const MidiSettings *midi = nullptr);

    // Rebuilds the cue list after replication and offset (UpdateCuelist).
    void setCueListRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

    // getMixerPC: the "Mem" column text of a cue.
    QString getMixerPC(int cueIndex) const;
    // getMixerVal: the first mixer program change as stored, -1 when none.
    int getMixerVal(int cueIndex) const;
    // addMixerPC: appends a mixer program change (no 16-event limit); false when the show
    // has no room for another event.
    bool addMixerPC(int cueIndex, int value);
    // replicateMixerPC: asks first; false when the operator said No.
    bool replicateMixerPC();
    // offsetPC: shifts the mixer program changes of cues startArr..endArr (running order).
    void offsetPC(int offsetVal, int startArr, int endArr);

private:
    const MidiSettings &midi() const;

    MidiEventStore &m_store;
    const MidiSettings *m_midi;
    std::function<void()> m_refresh;
};

} // namespace kvx
