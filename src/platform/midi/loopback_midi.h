#pragma once
// An in-process MIDI bus for tests and machines without MIDI: named devices that output
// ports send to and input ports listen to. A test plays the outside world: it sends as a
// device (inject) and reads what the program sent to a device (sent). Devices can be made
// unopenable or unnameable to exercise the error paths. UI thread only.
#include "platform/midi/midi_port_factory.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace kvx::midi {

class LoopbackInputPort;

class LoopbackMidiBus : public MidiPortFactory
{
public:
    LoopbackMidiBus();
    ~LoopbackMidiBus() override;

    MidiApi api() const override { return MidiApi::Loopback; }
    std::unique_ptr<MidiOutputPort> createOutput(const QString &portName) override;
    std::unique_ptr<MidiInputPort> createInput(const QString &portName) override;

    // Adds a device to both lists (what outputs send to, what inputs listen to); returns
    // its index.
    int addDevice(const QString &name);
    int deviceCount() const { return m_running ? int(m_devices.size()) : 0; }
    // As a JACK server that is not running: no device is listed or opens, and open ports
    // lose theirs.
    void setServiceRunning(bool running) { m_running = running; }
    bool serviceRunning() override { return m_running; }
    void setOpenable(int device, bool openable);
    void setNameable(int device, bool nameable);
    // An unplugged device stays listed but no longer counts as present to open ports.
    void setPresent(int device, bool present);

    // The outside world sends `bytes` from device `device` to every input port open on it.
    void inject(int device, const QByteArray &bytes);
    // What the program sent to device `device` (index -1: the system port), one entry
    // per message, oldest first.
    const QList<QByteArray> &sent(int device) const;
    void clearSent();

    // Used by the ports.
    struct Device
    {
        QString name;
        bool openable = true;
        bool nameable = true;
        bool present = true;
        QList<QByteArray> sent;
    };
    Device *device(int index);
    void attach(LoopbackInputPort *port);
    void detach(LoopbackInputPort *port);

private:
    std::vector<Device> m_devices;
    Device m_systemPort;
    bool m_running = true;
    std::vector<LoopbackInputPort *> m_inputs;
};

// The shared bus behind KVX_MIDI_API=loopback.
LoopbackMidiBus &sharedLoopbackBus();

} // namespace kvx::midi
