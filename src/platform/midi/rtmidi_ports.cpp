#include "platform/midi/rtmidi_ports.h"

#include "platform/midi/jack_midi_ports.h"

#include <rtmidi/RtMidi.h>

#include <QStringList>

#include <vector>

namespace kvx::midi {

namespace {

// RtMidi reports through this instead of printing or throwing; the callers look at the
// result of each call (an open that failed leaves the port closed).
void quietErrors(RtMidiError::Type, const std::string &, void *) { }

// The ports of other programs, in RtMidi's order, with RtMidi's index of each.
template<typename Port> QStringList listForeign(Port &port, std::vector<unsigned> *rtIndex)
{
    QStringList names;
    unsigned count = 0;
    try {
        count = port.getPortCount();
    } catch (const RtMidiError &) {
        return names;
    }
    for (unsigned i = 0; i < count; ++i) {
        QString name;
        try {
            name = QString::fromStdString(port.getPortName(i));
        } catch (const RtMidiError &) {
            // Listed but not nameable: keep its place so later devices keep theirs.
        }
        if (name.startsWith(QLatin1String(kMidiClientPrefix)))
            continue;
        names << name;
        if (rtIndex)
            rtIndex->push_back(i);
    }
    return names;
}

} // namespace

// --- Output ---------------------------------------------------------------------------

RtMidiOutputPort::RtMidiOutputPort(const QString &portName)
    : m_portName(portName)
{
}

RtMidiOutputPort::~RtMidiOutputPort()
{
    close();
}

bool RtMidiOutputPort::ensureClient()
{
    if (m_out)
        return true;
    try {
        m_out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, midiClientName(m_portName));
        m_out->setErrorCallback(&quietErrors);
    } catch (const RtMidiError &) {
        m_out.reset();
    }
    return bool(m_out);
}

QStringList RtMidiOutputPort::devices()
{
    if (!ensureClient())
        return {};
    const QStringList names = listForeign(*m_out, nullptr);
    // The listing client is kept only while the port is open.
    if (!m_open)
        m_out.reset();
    return names;
}

int RtMidiOutputPort::deviceCount()
{
    return int(devices().size());
}

std::optional<QString> RtMidiOutputPort::deviceName(int index)
{
    if (index == -1)
        return QStringLiteral("KVX Show Control %1 (system port)").arg(m_portName);
    const QStringList names = devices();
    if (index < 0 || index >= names.size() || names.at(index).isEmpty())
        return std::nullopt;
    return names.at(index);
}

bool RtMidiOutputPort::open(int index)
{
    close();
    if (!ensureClient())
        return false;
    try {
        if (index == -1) {
            m_out->openVirtualPort(m_portName.toStdString());
        } else {
            std::vector<unsigned> rtIndex;
            const QStringList names = listForeign(*m_out, &rtIndex);
            if (index < 0 || index >= int(rtIndex.size()))
                return false;
            m_out->openPort(rtIndex[size_t(index)], m_portName.toStdString());
            m_device = names.at(index);
        }
    } catch (const RtMidiError &) {
        return false;
    }
    // A virtual port reports itself closed; the call not failing is what counts then.
    m_open = index == -1 || m_out->isPortOpen();
    if (m_open)
        markOpened();
    else
        close();
    return m_open;
}

void RtMidiOutputPort::close()
{
    if (!m_out)
        return;
    if (m_open) {
        try {
            m_out->closePort();
        } catch (const RtMidiError &) {
        }
    }
    // A virtual port goes only with its client.
    m_out.reset();
    m_open = false;
    m_device.clear();
}

bool RtMidiOutputPort::devicePresent()
{
    if (!m_open || !m_out || m_device.isEmpty())
        return true;
    return listForeign(*m_out, nullptr).contains(m_device);
}

bool RtMidiOutputPort::send(const uint8_t *bytes, std::size_t length)
{
    if (!m_open || !m_out || length == 0)
        return false;
    try {
        m_out->sendMessage(bytes, length);
    } catch (const RtMidiError &) {
        return false;
    }
    return true;
}

// --- Input ----------------------------------------------------------------------------

namespace {

// RtMidi's receiving thread (the ALSA sequencer reader).
void onRtMidiInput(double, std::vector<unsigned char> *message, void *userData)
{
    if (message && userData)
        static_cast<MidiInputPort *>(userData)->deliver(message->data(), message->size());
}

} // namespace

RtMidiInputPort::RtMidiInputPort(const QString &portName)
    : m_portName(portName)
{
}

RtMidiInputPort::~RtMidiInputPort()
{
    close();
}

bool RtMidiInputPort::ensureClient()
{
    if (m_in)
        return true;
    try {
        m_in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, midiClientName(m_portName));
        m_in->setErrorCallback(&quietErrors);
    } catch (const RtMidiError &) {
        m_in.reset();
    }
    return bool(m_in);
}

QStringList RtMidiInputPort::devices()
{
    if (!ensureClient())
        return {};
    const QStringList names = listForeign(*m_in, nullptr);
    if (state() == Closed)
        m_in.reset();
    return names;
}

int RtMidiInputPort::deviceCount()
{
    return int(devices().size());
}

std::optional<QString> RtMidiInputPort::deviceName(int index)
{
    const QStringList names = devices();
    if (index < 0 || index >= names.size() || names.at(index).isEmpty())
        return std::nullopt;
    return names.at(index);
}

bool RtMidiInputPort::openDevice(int index)
{
    if (!ensureClient())
        return false;
    try {
        std::vector<unsigned> rtIndex;
        const QStringList names = listForeign(*m_in, &rtIndex);
        if (index < 0 || index >= int(rtIndex.size()))
            return false;
        m_device = names.at(index);
        // System exclusive and timing pass: MSC, MMC and MTC arrive that way. Active
        // Sensing is filtered by the port itself, so the monitor can switch it.
        m_in->ignoreTypes(false, false, false);
        m_in->setCallback(&onRtMidiInput, static_cast<MidiInputPort *>(this));
        m_in->openPort(rtIndex[size_t(index)], m_portName.toStdString());
    } catch (const RtMidiError &) {
        closeDevice();
        return false;
    }
    if (!m_in->isPortOpen()) {
        closeDevice();
        return false;
    }
    return true;
}

void RtMidiInputPort::closeDevice()
{
    if (!m_in)
        return;
    try {
        m_in->closePort();
        m_in->cancelCallback();
    } catch (const RtMidiError &) {
    }
    m_in.reset();
    m_device.clear();
}

bool RtMidiInputPort::devicePresent()
{
    if (state() == Closed || !m_in || m_device.isEmpty())
        return true;
    return listForeign(*m_in, nullptr).contains(m_device);
}

// --- Factory --------------------------------------------------------------------------

std::unique_ptr<MidiOutputPort> RtMidiPortFactory::createOutput(const QString &portName)
{
    if (m_api == MidiApi::Jack)
        return std::make_unique<JackMidiOutputPort>(portName);
    return std::make_unique<RtMidiOutputPort>(portName);
}

std::unique_ptr<MidiInputPort> RtMidiPortFactory::createInput(const QString &portName)
{
    if (m_api == MidiApi::Jack)
        return std::make_unique<JackMidiInputPort>(portName);
    return std::make_unique<RtMidiInputPort>(portName);
}

} // namespace kvx::midi
