#include "midi/ports/midi_port_watch.h"

#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/midi_input_port.h"
#include "platform/midi/midi_output_port.h"
#include "platform/ui/prompter.h"

namespace kvx {

namespace {

void reportLost(const char *port, const char *window)
{
    showMessage(PromptIcon::Critical, QStringLiteral("MIDI Devices"),
                QStringLiteral("%1: The MIDI device is no longer available. Reconnect it and "
                               "open the port again from \"%2\".")
                    .arg(QLatin1String(port), QLatin1String(window)));
}

} // namespace

MidiPortWatch::MidiPortWatch(MidiOut &out, MidiIn &in, TimerService *timers)
    : m_out(out)
    , m_in(in)
    , m_timer(timers)
{
    m_timer.setIntervalMs(kIntervalMs);
    m_timer.setTimeoutHandler([this] { check(); });
    m_timer.start();
}

void MidiPortWatch::check()
{
    const char *outputSetup = "MIDI Output Setup...";
    const char *inputSetup = "MIDI Control Mapping...";
    const struct
    {
        midi::MidiOutputPort &port;
        const char *name;
        const char *window;
    } outputs[] = {
        { m_out.MIDIPortA(), "MIDI Output Port A", outputSetup },
        { m_out.MIDIPortB(), "MIDI Output Port B", outputSetup },
        { m_out.MIDIRemoteOut(), "Live Mixer MIDI Out Port", inputSetup },
    };
    for (const auto &o : outputs) {
        if (o.port.isOpen() && !o.port.devicePresent()) {
            o.port.close();
            reportLost(o.name, o.window);
        }
    }
    const struct
    {
        midi::MidiInputPort &port;
        const char *name;
    } inputs[] = {
        { m_in.MIDIInput1(), "Cue Control MIDI Port" },
        { m_in.MIDIInput2(), "MTC MIDI Port" },
        { m_in.MIDIRemoteIn(), "Live Mixer MIDI In Port" },
    };
    for (const auto &i : inputs) {
        if (i.port.state() != midi::MidiInputPort::Closed && !i.port.devicePresent()) {
            i.port.close();
            reportLost(i.name, inputSetup);
        }
    }
}

} // namespace kvx
