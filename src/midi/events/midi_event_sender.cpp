/*
 * Builds wire messages from an event in midiMessagesFor() and passes them one at a time to the
 * MIDI output through send(). The mixer settings come in as a MixerSnapshot, so building the
 * messages needs no look at the settings object. sendCue() walks the store's chain and sends each
 * event in turn.
 */
#include "midi/events/midi_event_sender.h"

#include "midi/events/midi_event_store.h"
#include "midi/ports/midi_out.h"
#include "show/settings/midi_settings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kvx {

MixerSnapshot MixerSnapshot::from(const MidiSettings &midi)
{
    MixerSnapshot m;
    m.mixerPC = midi.mixerPC;
    m.mixerPort = midi.mixerPort;
    m.sendCC = midi.sendCC != 0;
    m.useMixerConversion = midi.useMixerConversion;
    return m;
}

// The low four bits of each base are zero, leaving room for the channel: Note On on channel index
// 2 becomes 144 + 2 = 146.
int midiStatusBase(const QString &kind)
{
    static const std::array<std::pair<const char *, int>, 7> bases { {
        { "Note Off", 128 },
        { "Note On", 144 },
        { "Key Pressure", 160 },
        { "Control Change", 176 },
        { "Program Change", 192 },
        { "Channel Pressure", 208 },
        { "Pitch Bend", 224 },
    } };
    for (const auto &[name, base] : bases)
        if (kind == QLatin1String(name))
            return base;
    return 0;
}

namespace {

int dataByte(int value)
{
    return std::clamp(value, 0, 127);
}

} // namespace

std::vector<MidiWireMessage> midiMessagesFor(const MidiEvent &e, const MixerSnapshot &mixer)
{
    std::vector<MidiWireMessage> out;
    const int base = midiStatusBase(e.kind);
    if (base == 0 || e.device < 0 || e.device > 15)
        return out;
    const bool portB = e.port == 0;
    const int channel = e.device;
    const auto add = [&](int status, int d1, int d2) {
        out.push_back({ status + channel, dataByte(d1), dataByte(d2), portB });
    };

    if (base != 192) {
        // Note Off goes out with a second data byte of 0, whatever value2 holds.
        add(base, e.value1, base == 128 ? 0 : e.value2);
        return out;
    }
    const int value = e.value1;
    // A program above 127 splits into bank and program: 300 gives bank 2 and program 44.
    const int bank = value >= 128 ? value / 128 : 0;
    const int program = value >= 128 ? value % 128 : value;
    if (mixer.sendCC && mixer.isMixerProgramChange(e)) {
        switch (mixer.useMixerConversion) {
        case 0:
            add(176, 0, bank);
            break;
        case 1:
            // One controller stands in for the program change: 300 becomes controller 16 + 2 = 18
            // with value 44. Values outside 0..509 send controller 16 with value 0.
            if (value < 0 || value > 509)
                add(176, 16, 0);
            else
                add(176, 16 + value / 128, value % 128);
            return out;
        case 3:
            add(176, 0, 0);
            add(176, 32, bank);
            break;
        default:
            break;
        }
    }
    add(192, program, 0);
    return out;
}

MidiEventSender::MidiEventSender(MidiOut *out)
    : m_out(out)
{
}

MidiOut &MidiEventSender::output() const
{
    // Looked up at each send, so setOutput() takes effect from the next message.
    return m_out ? *m_out : midiout();
}

void MidiEventSender::send(const MidiWireMessage &m) const
{
    output().MIDISendNow(m.status, m.data1, m.data2,
                         m.portB ? QStringLiteral("B") : QStringLiteral("A"));
}

void MidiEventSender::sendMidiEvent(const MidiEvent &e, const MixerSnapshot &mixer) const
{
    for (const MidiWireMessage &m : midiMessagesFor(e, mixer))
        send(m);
}

void MidiEventSender::sendCue(const MidiEventStore &store, int cueIndex,
                              const MixerSnapshot &mixer) const
{
    // chainOf() returns only indexes that event() accepts, so the pointer is not null here.
    for (int i : store.chainOf(cueIndex))
        sendMidiEvent(*store.event(i), mixer);
}

} // namespace kvx
