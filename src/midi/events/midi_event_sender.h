#pragma once
// Turns stored MIDI events into the short messages that go on the wire and sends them
// through the program's MIDI outputs (ports A and B). Data bytes are clamped to 0..127 and
// an event with a channel outside 1..16 or an unknown kind sends nothing, so no stored
// value can change the kind of message on the wire. UI thread only.
#include "midi/events/mixer_snapshot.h"

#include <vector>

namespace kvx {

class MidiOut;
class MidiEventStore;

struct MidiWireMessage
{
    int status = 0;
    int data1 = 0;
    int data2 = 0;
    bool portB = false;

    bool operator==(const MidiWireMessage &) const = default;
};

// The status base of a kind ("Note On" 144 ...); 0 for a text that names no kind.
int midiStatusBase(const QString &kind);

// The messages one event sends, in order: a converted mixer program change may become
// bank selects before the program change, or one controller instead of it.
std::vector<MidiWireMessage> midiMessagesFor(const MidiEvent &e, const MixerSnapshot &mixer);

class MidiEventSender
{
public:
    // Sends through `out` (the program's outputs when null).
    explicit MidiEventSender(MidiOut *out = nullptr);

    void setOutput(MidiOut *out) { m_out = out; }
    MidiOut &output() const;

    // sendMidiEvent: one event's messages, back to back.
    void sendMidiEvent(const MidiEvent &e, const MixerSnapshot &mixer) const;
    // The events of a cue in chain order (CueMIDI's walk).
    void sendCue(const MidiEventStore &store, int cueIndex, const MixerSnapshot &mixer) const;
    void send(const MidiWireMessage &m) const;

private:
    MidiOut *m_out = nullptr;
};

} // namespace kvx
