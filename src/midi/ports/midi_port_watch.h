#pragma once
// Notices a MIDI device that goes away while its port is open (unplugged, its program or
// the JACK server ended): closes that port and tells the operator once. The port's
// setting is kept, so reopening the ports takes the device again once it is back.
// Looks every two seconds on the timer service; UI thread only.
#include "platform/timer/periodic_timer.h"

namespace kvx {

class MidiIn;
class MidiOut;

class MidiPortWatch
{
public:
    static constexpr int kIntervalMs = 2000;

    MidiPortWatch(MidiOut &out, MidiIn &in, TimerService *timers = nullptr);

    void check();

private:
    MidiOut &m_out;
    MidiIn &m_in;
    PeriodicTimer m_timer;
};

} // namespace kvx
