/*
 * Simulates MIDI devices in memory, so ports work against a bus's device table instead of a
 * driver. An output port appends what it sends to the device's record, which sent() returns and
 * clearSent() empties; inject() goes the other way, handing bytes to the input ports attached to a
 * device. Devices are addressed by the index addDevice() returned, with -1 for a system port that
 * only outputs can open. Ports keep a reference to their bus, so the bus has to outlive them.
 */
#include "platform/midi/loopback_midi.h"

#include <algorithm>

namespace kvx::midi {

class LoopbackOutputPort : public MidiOutputPort
{
public:
    explicit LoopbackOutputPort(LoopbackMidiBus &bus)
        : m_bus(bus)
    {
    }
    int deviceCount() override { return m_bus.deviceCount(); }
    std::optional<QString> deviceName(int index) override
    {
        if (index == -1)
            return QStringLiteral("Loopback system port");
        const auto *d = m_bus.device(index);
        if (!d || !d->nameable)
            return std::nullopt;
        return d->name;
    }
    bool open(int index) override
    {
        // Closing first means a refused open leaves the port closed, even if it was open on
        // another device.
        close();
        auto *d = index == -1 ? m_bus.device(-1) : m_bus.device(index);
        if (!d || !d->openable || !m_bus.serviceRunning())
            return false;
        m_device = index;
        m_open = true;
        markOpened();
        return true;
    }
    void close() override { m_open = false; }
    bool devicePresent() override
    {
        // A closed port has no device to lose, so it answers true.
        const auto *d = m_open ? m_bus.device(m_device) : nullptr;
        return !d || (d->present && m_bus.serviceRunning());
    }
    bool isOpen() const override { return m_open; }
    bool send(const uint8_t *bytes, std::size_t length) override
    {
        auto *d = m_open ? m_bus.device(m_device) : nullptr;
        if (!d || length == 0)
            return false;
        // QByteArray copies the bytes, so the caller may reuse its buffer at once.
        d->sent.append(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(length)));
        return true;
    }

private:
    LoopbackMidiBus &m_bus;
    int m_device = 0;
    bool m_open = false;
};

class LoopbackInputPort : public MidiInputPort
{
public:
    explicit LoopbackInputPort(LoopbackMidiBus &bus)
        : m_bus(bus)
    {
    }
    // Closes here because, once the base destructor runs, virtual calls no longer reach
    // closeDevice() and the bus could keep a pointer to a dead port.
    ~LoopbackInputPort() override { close(); }
    int deviceCount() override { return m_bus.deviceCount(); }
    std::optional<QString> deviceName(int index) override
    {
        // Negative indexes are refused before the lookup, since device(-1) would return the system
        // port.
        const auto *d = index >= 0 ? m_bus.device(index) : nullptr;
        if (!d || !d->nameable)
            return std::nullopt;
        return d->name;
    }
    int device() const { return m_device; }
    bool devicePresent() override
    {
        const auto *d = m_device >= 0 ? m_bus.device(m_device) : nullptr;
        return !d || (d->present && m_bus.serviceRunning());
    }

protected:
    bool openDevice(int index) override
    {
        const auto *d = index >= 0 ? m_bus.device(index) : nullptr;
        if (!d || !d->openable || !m_bus.serviceRunning())
            return false;
        m_device = index;
        m_bus.attach(this);
        return true;
    }
    // Harmless when nothing is open: detaching an unlisted port changes nothing.
    void closeDevice() override
    {
        m_bus.detach(this);
        m_device = -1;
    }

private:
    LoopbackMidiBus &m_bus;
    int m_device = -1;
};

LoopbackMidiBus::LoopbackMidiBus() = default;
LoopbackMidiBus::~LoopbackMidiBus() = default;

std::unique_ptr<MidiOutputPort> LoopbackMidiBus::createOutput(const QString &)
{
    return std::make_unique<LoopbackOutputPort>(*this);
}

std::unique_ptr<MidiInputPort> LoopbackMidiBus::createInput(const QString &)
{
    return std::make_unique<LoopbackInputPort>(*this);
}

int LoopbackMidiBus::addDevice(const QString &name)
{
    Device d;
    d.name = name;
    m_devices.push_back(d);
    return int(m_devices.size()) - 1;
}

// An unknown index is ignored and -1 changes the system port. The flag is read only on opening, so
// ports already open stay open.
void LoopbackMidiBus::setOpenable(int index, bool openable)
{
    if (auto *d = device(index))
        d->openable = openable;
}

void LoopbackMidiBus::setNameable(int index, bool nameable)
{
    if (auto *d = device(index))
        d->nameable = nameable;
}

// Leaves open ports open; their devicePresent() answers false while the flag is off.
void LoopbackMidiBus::setPresent(int index, bool present)
{
    if (auto *d = device(index))
        d->present = present;
}

LoopbackMidiBus::Device *LoopbackMidiBus::device(int index)
{
    if (index == -1)
        return &m_systemPort;
    if (index < 0 || index >= int(m_devices.size()))
        return nullptr;
    return &m_devices[size_t(index)];
}

void LoopbackMidiBus::inject(int index, const QByteArray &bytes)
{
    // Copy: a handler may close a port while we walk the list.
    const std::vector<LoopbackInputPort *> inputs = m_inputs;
    // The device is compared just before each delivery: if the first port's handler for device 0
    // closes a second port, that one now reports -1 and is skipped.
    for (LoopbackInputPort *in : inputs)
        if (in->device() == index)
            in->deliver(reinterpret_cast<const uint8_t *>(bytes.constData()),
                        std::size_t(bytes.size()));
}

const QList<QByteArray> &LoopbackMidiBus::sent(int index) const
{
    // Static, so the reference returned for an unknown index stays valid.
    static const QList<QByteArray> none;
    if (index == -1)
        return m_systemPort.sent;
    if (index < 0 || index >= int(m_devices.size()))
        return none;
    return m_devices[size_t(index)].sent;
}

void LoopbackMidiBus::clearSent()
{
    m_systemPort.sent.clear();
    for (Device &d : m_devices)
        d.sent.clear();
}

void LoopbackMidiBus::attach(LoopbackInputPort *port)
{
    // A port listed twice would receive each injected message twice.
    if (std::find(m_inputs.begin(), m_inputs.end(), port) == m_inputs.end())
        m_inputs.push_back(port);
}

void LoopbackMidiBus::detach(LoopbackInputPort *port)
{
    m_inputs.erase(std::remove(m_inputs.begin(), m_inputs.end(), port), m_inputs.end());
}

LoopbackMidiBus &sharedLoopbackBus()
{
    static LoopbackMidiBus bus;
    return bus;
}

} // namespace kvx::midi
