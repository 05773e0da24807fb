#pragma once
// The live mixing desk's settings as the MIDI events read them: its channel and port, and
// whether and how its program changes are converted on the way out. Read from the MIDI
// settings at every use. Plain data; UI thread.
#include "midi/events/midi_event.h"

namespace kvx {

struct MidiSettings;

struct MixerSnapshot
{
    int mixerPC = 0; // desk channel 1..16
    int mixerPort = 1; // 255 port A, 0 port B (other values match neither)
    bool sendCC = false; // "Use Mixer Snapshot Conversion:"
    int useMixerConversion = 0; // 0 Avid bank, 1 Digico CC16-19, 2 show CC, 3 Yamaha bank

    static MixerSnapshot from(const MidiSettings &midi);

    bool onMixerChannel(const MidiEvent &e) const { return e.device + 1 == mixerPC; }
    bool isMixerProgramChange(const MidiEvent &e) const
    {
        return e.kind == QLatin1String("Program Change") && onMixerChannel(e)
            && int(e.port) == mixerPort;
    }
    bool isMixerController(const MidiEvent &e) const
    {
        return e.kind == QLatin1String("Control Change") && onMixerChannel(e)
            && int(e.port) == mixerPort;
    }
};

} // namespace kvx
