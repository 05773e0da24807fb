#pragma once
// Keeps the MIDI ports on their devices: a device that goes away while its port is open
// (unplugged, its program or the JACK server ended) closes that port and is told once; a port
// whose device is not there (also one that never opened: a JACK server started after the
// program) waits, and opens again by itself once its device is back, by name where it had one.
// Settings are kept throughout. Looks every two seconds on the timer service, and lists the
// devices only when the back end says they may have changed. UI thread only.
#include "platform/timer/periodic_timer.h"

#include <QString>

#include <functional>

namespace kvx {

class MidiIn;
class MidiOut;

class MidiPortWatch
{
public:
    static constexpr int kIntervalMs = 2000;

    MidiPortWatch(MidiOut &out, MidiIn &in, TimerService *timers = nullptr);

    // Where a port that opened again is noted (the operations log); unset: nowhere.
    void setLog(std::function<void(const QString &)> log) { m_log = std::move(log); }
    void check();

private:
    MidiOut &m_out;
    MidiIn &m_in;
    PeriodicTimer m_timer;
    std::function<void(const QString &)> m_log;
};

} // namespace kvx
