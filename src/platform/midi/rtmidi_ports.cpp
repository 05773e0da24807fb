#include "platform/midi/rtmidi_ports.h"

#include "platform/midi/jack_midi_ports.h"
#include "platform/midi/rtmidi_library.h"

#include <QStringList>

#include <string>
#include <vector>

namespace kvx::midi {

void RtMidiOutFree::operator()(RtMidiWrapper *client) const
{
    rtmidi().rtmidi_out_free(client);
}

void RtMidiInFree::operator()(RtMidiWrapper *client) const
{
    rtmidi().rtmidi_in_free(client);
}

namespace {

// A call failed when it cleared the client's `ok`; the library never sets it back, so
// each call starts from a cleared failure.
template<typename Call> bool succeeds(RtMidiWrapper *client, Call call)
{
    client->ok = true;
    call();
    return client->ok;
}

RtMidiApi rtMidiApi(MidiApi api)
{
    return api == MidiApi::Jack ? RTMIDI_API_UNIX_JACK : RTMIDI_API_LINUX_ALSA;
}

// The client in `slot`, made by `create` when there is none yet; one that RtMidi could not
// start (no sequencer, no server) is freed at once.
template<typename Free, typename Create>
bool keepClient(std::unique_ptr<RtMidiWrapper, Free> &slot, Create create)
{
    if (slot)
        return true;
    const RtMidiLibrary *lib = RtMidiLibrary::get();
    if (!lib)
        return false;
    slot.reset(create(*lib));
    if (slot && !slot->ok)
        slot.reset();
    return bool(slot);
}

// The ports of other programs, in RtMidi's order, with RtMidi's index of each.
QStringList listForeign(RtMidiWrapper *client, std::vector<unsigned> *rtIndex)
{
    const RtMidiLibrary &lib = rtmidi();
    QStringList names;
    unsigned count = 0;
    if (!succeeds(client, [&] { count = lib.rtmidi_get_port_count(client); }))
        return names;
    for (unsigned i = 0; i < count; ++i) {
        // Listed but not nameable: an empty name keeps its place, so later devices keep
        // theirs.
        QString name;
        int length = 0; // asked first, with its closing zero
        lib.rtmidi_get_port_name(client, i, nullptr, &length);
        if (length > 0) {
            std::string text(size_t(length), '\0');
            if (lib.rtmidi_get_port_name(client, i, text.data(), &length) >= 0)
                name = QString::fromUtf8(text.c_str());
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

RtMidiOutputPort::RtMidiOutputPort(const QString &portName, MidiApi api)
    : m_portName(portName)
    , m_api(api)
{
}

RtMidiOutputPort::~RtMidiOutputPort()
{
    close();
}

bool RtMidiOutputPort::ensureClient()
{
    return keepClient(m_out, [this](const RtMidiLibrary &lib) {
        return lib.rtmidi_out_create(rtMidiApi(m_api), midiClientName(m_portName).c_str());
    });
}

QStringList RtMidiOutputPort::devices()
{
    if (!ensureClient())
        return {};
    const QStringList names = listForeign(m_out.get(), nullptr);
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
    const RtMidiLibrary &lib = rtmidi();
    RtMidiWrapper *client = m_out.get();
    const std::string name = m_portName.toStdString();
    if (index == -1) {
        m_open = succeeds(client, [&] { lib.rtmidi_open_virtual_port(client, name.c_str()); });
    } else {
        std::vector<unsigned> rtIndex;
        const QStringList names = listForeign(client, &rtIndex);
        if (index < 0 || index >= int(rtIndex.size()))
            return false;
        m_open = succeeds(
            client, [&] { lib.rtmidi_open_port(client, rtIndex[size_t(index)], name.c_str()); });
        if (m_open)
            m_device = names.at(index);
    }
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
    if (m_open)
        rtmidi().rtmidi_close_port(m_out.get());
    // A virtual port goes only with its client.
    m_out.reset();
    m_open = false;
    m_device.clear();
}

bool RtMidiOutputPort::devicePresent()
{
    if (!m_open || !m_out || m_device.isEmpty())
        return true;
    return listForeign(m_out.get(), nullptr).contains(m_device);
}

bool RtMidiOutputPort::send(const uint8_t *bytes, std::size_t length)
{
    if (!m_open || !m_out || length == 0)
        return false;
    RtMidiWrapper *client = m_out.get();
    int result = -1;
    const bool sent = succeeds(
        client, [&] { result = rtmidi().rtmidi_out_send_message(client, bytes, int(length)); });
    return sent && result == 0;
}

// --- Input ----------------------------------------------------------------------------

namespace {

// RtMidi's receiving thread (the ALSA sequencer reader).
void onRtMidiInput(double, const unsigned char *message, size_t size, void *userData)
{
    if (message && userData)
        static_cast<MidiInputPort *>(userData)->deliver(message, size);
}

} // namespace

RtMidiInputPort::RtMidiInputPort(const QString &portName, MidiApi api)
    : m_portName(portName)
    , m_api(api)
{
}

RtMidiInputPort::~RtMidiInputPort()
{
    close();
}

bool RtMidiInputPort::ensureClient()
{
    // RtMidi's own default limit of queued messages; this port reads them by callback.
    return keepClient(m_in, [this](const RtMidiLibrary &lib) {
        return lib.rtmidi_in_create(rtMidiApi(m_api), midiClientName(m_portName).c_str(), 100);
    });
}

QStringList RtMidiInputPort::devices()
{
    if (!ensureClient())
        return {};
    const QStringList names = listForeign(m_in.get(), nullptr);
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
    const RtMidiLibrary &lib = rtmidi();
    RtMidiWrapper *client = m_in.get();
    std::vector<unsigned> rtIndex;
    const QStringList names = listForeign(client, &rtIndex);
    if (index < 0 || index >= int(rtIndex.size()))
        return false;
    m_device = names.at(index);
    const std::string name = m_portName.toStdString();
    const bool opened = succeeds(client, [&] {
        // System exclusive and timing pass: MSC, MMC and MTC arrive that way. Active
        // Sensing is filtered by the port itself, so the monitor can switch it.
        lib.rtmidi_in_ignore_types(client, false, false, false);
        lib.rtmidi_in_set_callback(client, &onRtMidiInput, static_cast<MidiInputPort *>(this));
        m_listening = client->ok;
        if (client->ok)
            lib.rtmidi_open_port(client, rtIndex[size_t(index)], name.c_str());
    });
    if (!opened) {
        closeDevice();
        return false;
    }
    return true;
}

void RtMidiInputPort::closeDevice()
{
    if (!m_in)
        return;
    const RtMidiLibrary &lib = rtmidi();
    lib.rtmidi_close_port(m_in.get());
    // The callback's own record is freed with its cancel, never with the client.
    if (m_listening)
        lib.rtmidi_in_cancel_callback(m_in.get());
    m_listening = false;
    m_in.reset();
    m_device.clear();
}

bool RtMidiInputPort::devicePresent()
{
    if (state() == Closed || !m_in || m_device.isEmpty())
        return true;
    return listForeign(m_in.get(), nullptr).contains(m_device);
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

bool RtMidiPortFactory::serviceRunning()
{
    return m_api != MidiApi::Jack || jackServerRunning();
}

bool RtMidiPortFactory::devicesMayHaveChanged()
{
    return m_api != MidiApi::Jack || jackDevicesMayHaveChanged();
}

void RtMidiPortFactory::stopWatchingDevices()
{
    if (m_api == MidiApi::Jack)
        stopWatchingJackDevices();
}

} // namespace kvx::midi
