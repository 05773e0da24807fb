#include "midi/ports/midi_port_watch.h"

#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/midi_port_factory.h"

namespace kvx {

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
    midi::MidiPortFactory &factory = m_in.factory();
    const bool waiting = m_out.waitingForDevices() || m_in.waitingForDevices();
    // Asked only while a port waits: on JACK it keeps a client of its own for it.
    const bool look = waiting && factory.devicesMayHaveChanged();
    m_out.watchPorts(look, m_log);
    m_in.watchPorts(look, m_log);
    if (!m_out.waitingForDevices() && !m_in.waitingForDevices())
        factory.stopWatchingDevices();
}

} // namespace kvx
