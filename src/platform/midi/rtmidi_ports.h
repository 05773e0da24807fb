#pragma once
// MIDI ports over RtMidi (its C interface, rtmidi_library.h), on the ALSA sequencer. Each
// port is one RtMidi client; the devices it lists are the other programs' ports, never
// this program's own. UI thread only, except that RtMidi calls the input callback on its own
// thread, which only hands the bytes to MidiInputPort::deliver(). JACK MIDI ports are made on
// libjack itself (jack_midi_ports.h): RtMidi's JACK back end unregisters ports on active clients,
// which libjack does not survive while another program changes the graph.
#include "platform/midi/midi_port_factory.h"

#include <memory>

struct RtMidiWrapper;

namespace kvx::midi {

// Free an RtMidi client through the opened library.
struct RtMidiOutFree
{
    void operator()(RtMidiWrapper *client) const;
};
struct RtMidiInFree
{
    void operator()(RtMidiWrapper *client) const;
};

class RtMidiOutputPort : public MidiOutputPort
{
public:
    // The program's ports are on the ALSA sequencer; RtMidi's JACK back end serves a test
    // of these calls on a machine without a sequencer.
    explicit RtMidiOutputPort(const QString &portName, MidiApi api = MidiApi::Alsa);
    ~RtMidiOutputPort() override;

    int deviceCount() override;
    std::optional<QString> deviceName(int index) override;
    bool open(int index) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    bool send(const uint8_t *bytes, std::size_t length) override;
    bool devicePresent() override;

private:
    bool ensureClient();
    QStringList devices();

    QString m_portName;
    MidiApi m_api;
    std::unique_ptr<RtMidiWrapper, RtMidiOutFree> m_out;
    QString m_device; // name of the open device; empty for the system port
    bool m_open = false;
};

class RtMidiInputPort : public MidiInputPort
{
public:
    explicit RtMidiInputPort(const QString &portName, MidiApi api = MidiApi::Alsa);
    ~RtMidiInputPort() override;

    int deviceCount() override;
    std::optional<QString> deviceName(int index) override;
    bool devicePresent() override;

protected:
    bool openDevice(int index) override;
    void closeDevice() override;

private:
    bool ensureClient();
    QStringList devices();

    QString m_portName;
    MidiApi m_api;
    std::unique_ptr<RtMidiWrapper, RtMidiInFree> m_in;
    QString m_device;
    bool m_listening = false; // the callback is set
};

// Makes RtMidi ports for ALSA and the libjack ports for JACK.
class RtMidiPortFactory : public MidiPortFactory
{
public:
    explicit RtMidiPortFactory(MidiApi api)
        : m_api(api)
    {
    }
    MidiApi api() const override { return m_api; }
    std::unique_ptr<MidiOutputPort> createOutput(const QString &portName) override;
    std::unique_ptr<MidiInputPort> createInput(const QString &portName) override;
    bool serviceRunning() override;
    bool devicesMayHaveChanged() override;
    void stopWatchingDevices() override;

private:
    MidiApi m_api;
};

} // namespace kvx::midi
