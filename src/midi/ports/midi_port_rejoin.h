#pragma once
// A MIDI port whose device is not there (unplugged, its program not started yet, the JACK
// server not running): its setting is kept, the operator is told once, and the port opens
// again by itself once the device is back (MidiPortWatch asks for it). UI thread only.
#include <QString>

#include <optional>
#include <utility>

namespace kvx {

struct MidiPortRejoin
{
    bool waiting = false; // to open once its device is there
    bool told = false; // said so since it last opened or the operator last asked
    QString device; // the device's name when the port was last open; empty: never this run
    int setting = 0; // the port's setting then

    void opened(const QString &name, int settingNow)
    {
        waiting = false;
        told = false;
        device = name;
        setting = settingNow;
    }
    // The port is to open on `settingNow`: a device chosen since is not the one it had, and
    // is told of afresh.
    void settingIs(int settingNow)
    {
        if (settingNow == setting)
            return;
        setting = settingNow;
        device.clear();
        told = false;
    }
    // The port's device is not there: true when that is still to be told.
    bool missing()
    {
        waiting = true;
        return !std::exchange(told, true);
    }
    // No device set: nothing waits.
    void none()
    {
        waiting = false;
        told = false;
    }
};

// The operator asks anew: every port's missing device is said again.
template<typename Ports> void rearmReports(Ports &ports)
{
    for (MidiPortRejoin &r : ports)
        r.told = false;
}

template<typename Ports> bool anyWaiting(const Ports &ports)
{
    for (const MidiPortRejoin &r : ports)
        if (r.waiting)
            return true;
    return false;
}

// The device a waiting port opens now: the one of the name it had while the list holds it
// (another program may have come between, and the list's order with it), else the stored
// index while the list reaches it; nothing when the device is not there.
template<typename Port>
std::optional<int> rejoinIndex(Port &port, const MidiPortRejoin &r, int storedIndex)
{
    const int count = port.deviceCount();
    if (r.device.isEmpty()) {
        if (storedIndex >= 0 && storedIndex < count)
            return storedIndex;
        return std::nullopt;
    }
    for (int i = 0; i < count; ++i)
        if (port.deviceName(i).value_or(QString()) == r.device)
            return i;
    return std::nullopt;
}

// Once per run, unless the audio side has said it: the JACK server is not running, so the
// MIDI ports on it wait.
void tellMidiServerMissing();

// A device that went while its port was open.
void tellMidiDeviceLost(const char *port);

} // namespace kvx
