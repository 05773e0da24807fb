#include "platform/midi/jack_midi_ports.h"

#include "platform/audio/jack_library.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace kvx::midi {

using audio::jack;

// One open port: its client, its port and what its callbacks share with the UI thread.
// The callbacks get the link itself, never the port object, so nothing they read changes
// while the client is active. Destroying the link closes the client first (after which no
// callback runs), then frees what the callbacks read.
struct JackLink
{
    jack_client_t *client = nullptr;
    jack_port_t *port = nullptr;
    QString device; // full name of the port connected to; empty for the system port
    std::atomic<bool> serverGone { false };

    JackLink() = default;
    JackLink(const JackLink &) = delete;
    JackLink &operator=(const JackLink &) = delete;
    virtual ~JackLink() { closeClient(); }

    // Not jack_port_unregister: libjack edits its port list on this thread while its
    // notification thread may walk it. The server drops the port with the client.
    void closeClient()
    {
        if (client)
            jack().jack_client_close(client);
        client = nullptr;
    }
};

struct JackOutputLink : JackLink
{
    jack_ringbuffer_t *queue = nullptr;
    std::atomic<int64_t> *periodNs = nullptr; // the port's, which outlives the link
    jack_nframes_t rate = 48000;

    ~JackOutputLink() override
    {
        closeClient(); // no process callback runs after this
        if (queue)
            jack().jack_ringbuffer_free(queue);
    }
};

struct JackInputLink : JackLink
{
    MidiInputPort *owner = nullptr;
    SysExJoiner joiner;

    // Here, not only in the base: the process callback reads this object as a whole.
    ~JackInputLink() override { closeClient(); }
};

namespace {

// A client for `portName`, not activated. Never starts a server.
jack_client_t *openClient(const QString &portName)
{
    if (!audio::JackLibrary::get())
        return nullptr;
    jack_status_t status;
    return jack().jack_client_open(midiClientName(portName).c_str(), JackNoStartServer, &status);
}

// The other programs' MIDI ports with `flags` (JackPortIsInput: ports to send to), in
// JACK's order.
QStringList foreignPorts(jack_client_t *client, unsigned long flags)
{
    QStringList names;
    const char **ports = jack().jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    if (!ports)
        return names;
    for (const char **p = ports; *p; ++p) {
        const QString name = QString::fromUtf8(*p);
        if (!name.startsWith(QLatin1String(kMidiClientPrefix)))
            names << name;
    }
    jack().jack_free(ports);
    return names;
}

// Lists through the open link's client, or through a client opened for the listing only.
QStringList listDevices(const JackLink *link, const QString &portName, unsigned long flags)
{
    if (link && !link->serverGone.load(std::memory_order_acquire))
        return foreignPorts(link->client, flags);
    jack_client_t *client = openClient(portName);
    if (!client)
        return {};
    const QStringList names = foreignPorts(client, flags);
    jack().jack_client_close(client);
    return names;
}

// Connects our port to the device (either way round). A patchbay or session manager may
// have made that very connection the moment our port appeared: it exists, which is what
// was asked for.
bool connectPorts(jack_client_t *client, const char *source, const char *destination)
{
    const int result = jack().jack_connect(client, source, destination);
    return result == 0 || result == EEXIST;
}

bool linkDevicePresent(const JackLink *link)
{
    if (!link)
        return true;
    if (link->serverGone.load(std::memory_order_acquire))
        return false;
    if (link->device.isEmpty())
        return true;
    return jack().jack_port_by_name(link->client, link->device.toUtf8().constData()) != nullptr;
}

// A JACK thread: the client is dead from here on; only flag it.
void onShutdown(void *arg)
{
    static_cast<JackLink *>(arg)->serverGone.store(true, std::memory_order_release);
}

// Opens the link's client and registers its port, before activation (see the header).
bool registerPort(JackLink &link, const QString &portName, unsigned long flags)
{
    link.client = openClient(portName);
    if (!link.client)
        return false;
    link.port = jack().jack_port_register(link.client, portName.toUtf8().constData(),
                                          JACK_DEFAULT_MIDI_TYPE, flags, 0);
    if (!link.port)
        return false;
    jack().jack_on_shutdown(link.client, &onShutdown, &link);
    return true;
}

// What the queue holds before each message's bytes.
struct QueuedHeader
{
    jack_time_t dueUs; // on JACK's clock
    uint32_t length;
};

// Process thread: real-time contract. Each queued message goes out at the frame of its due
// time one period later, in the order queued: one that falls into a later period waits, with
// everything behind it; one whose frame has passed goes at once, after what this period
// already holds. What does not fit waits for the next period.
int processOutput(jack_nframes_t frames, void *arg)
{
    auto *link = static_cast<JackOutputLink *>(arg);
    void *buffer = jack().jack_port_get_buffer(link->port, frames);
    jack().jack_midi_clear_buffer(buffer);
    jack_ringbuffer_t *queue = link->queue;
    const jack_nframes_t periodStart = jack().jack_last_frame_time(link->client);
    link->periodNs->store(int64_t(frames) * 1000000000 / link->rate, std::memory_order_relaxed);
    jack_nframes_t last = 0;
    bool wrote = false;
    for (;;) {
        QueuedHeader h;
        if (jack().jack_ringbuffer_peek(queue, reinterpret_cast<char *>(&h), sizeof h) != sizeof h
            || jack().jack_ringbuffer_read_space(queue) < sizeof h + h.length)
            break;
        // Frame counts wrap; the difference to the period's start does not, for a day.
        const int32_t at
            = int32_t(jack().jack_time_to_frames(link->client, h.dueUs) + frames - periodStart);
        if (at >= int32_t(frames))
            break;
        const jack_nframes_t offset = at < int32_t(last) ? last : jack_nframes_t(at);
        jack_midi_data_t *event = jack().jack_midi_event_reserve(buffer, offset, h.length);
        if (!event) {
            if (wrote)
                break;
            // Larger than an empty period holds: it can never go.
            jack().jack_ringbuffer_read_advance(queue, sizeof h + h.length);
            continue;
        }
        jack().jack_ringbuffer_read_advance(queue, sizeof h);
        jack().jack_ringbuffer_read(queue, reinterpret_cast<char *>(event), h.length);
        last = offset;
        wrote = true;
    }
    return 0;
}

// Process thread: real-time contract. MidiInputPort::deliver drops what arrives unless
// the port is started.
int processInput(jack_nframes_t frames, void *arg)
{
    auto *link = static_cast<JackInputLink *>(arg);
    void *buffer = jack().jack_port_get_buffer(link->port, frames);
    MidiInputPort *owner = link->owner;
    const uint32_t count = jack().jack_midi_get_event_count(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack().jack_midi_event_get(&event, buffer, i) != 0)
            continue;
        link->joiner.feed(
            event.buffer, event.size,
            [owner](const uint8_t *bytes, std::size_t length) { owner->deliver(bytes, length); },
            [owner] { owner->noteLost(); });
    }
    return 0;
}

} // namespace

// --- Device watch ---------------------------------------------------------------------

namespace {

// The client of jackDevicesMayHaveChanged. Its callbacks run on the client's notification
// thread and only set flags.
struct DeviceWatchClient
{
    jack_client_t *client = nullptr;
    std::atomic<bool> changed { true };
    std::atomic<bool> gone { false };

    void close()
    {
        if (client)
            jack().jack_client_close(client);
        client = nullptr;
    }
};

DeviceWatchClient g_deviceWatch;

void onPortRegistered(jack_port_id_t, int, void *)
{
    g_deviceWatch.changed.store(true, std::memory_order_release);
}

void onWatchShutdown(void *)
{
    g_deviceWatch.gone.store(true, std::memory_order_release);
}

} // namespace

bool jackServerRunning()
{
    if (g_deviceWatch.client && !g_deviceWatch.gone.load(std::memory_order_acquire))
        return true;
    jack_client_t *client = openClient(QStringLiteral("MIDI Probe"));
    if (!client)
        return false;
    jack().jack_client_close(client);
    return true;
}

bool jackDevicesMayHaveChanged()
{
    DeviceWatchClient &w = g_deviceWatch;
    if (w.client && w.gone.load(std::memory_order_acquire))
        w.close(); // its server went: a new one is looked for below
    if (!w.client) {
        w.gone.store(false, std::memory_order_relaxed);
        w.client = openClient(QStringLiteral("MIDI Watch"));
        if (!w.client)
            return false; // no server: nothing can have come
        jack().jack_set_port_registration_callback(w.client, &onPortRegistered, nullptr);
        jack().jack_on_shutdown(w.client, &onWatchShutdown, nullptr);
        if (jack().jack_activate(w.client) != 0) {
            w.close();
            return false;
        }
        // A server just found: whatever it has is new.
        w.changed.store(false, std::memory_order_relaxed);
        return true;
    }
    return w.changed.exchange(false, std::memory_order_acq_rel);
}

void stopWatchingJackDevices()
{
    g_deviceWatch.close();
    g_deviceWatch.changed.store(true, std::memory_order_relaxed);
}

// --- Output ---------------------------------------------------------------------------

JackMidiOutputPort::JackMidiOutputPort(const QString &portName)
    : m_portName(portName)
{
}

JackMidiOutputPort::~JackMidiOutputPort()
{
    close();
}

int JackMidiOutputPort::deviceCount()
{
    return int(listDevices(m_link.get(), m_portName, JackPortIsInput).size());
}

std::optional<QString> JackMidiOutputPort::deviceName(int index)
{
    if (index == -1)
        return QStringLiteral("KVX Show Control %1 (system port)").arg(m_portName);
    const QStringList names = listDevices(m_link.get(), m_portName, JackPortIsInput);
    if (index < 0 || index >= names.size())
        return std::nullopt;
    return names.at(index);
}

bool JackMidiOutputPort::open(int index)
{
    close();
    auto link = std::make_unique<JackOutputLink>();
    if (!registerPort(*link, m_portName, JackPortIsOutput))
        return false;
    if (index != -1) {
        const QStringList names = foreignPorts(link->client, JackPortIsInput);
        if (index < 0 || index >= names.size())
            return false;
        link->device = names.at(index);
    }
    link->queue = jack().jack_ringbuffer_create(kQueueBytes);
    if (!link->queue)
        return false;
    link->rate = std::max<jack_nframes_t>(1, jack().jack_get_sample_rate(link->client));
    link->periodNs = &m_periodNs;
    m_periodNs.store(int64_t(jack().jack_get_buffer_size(link->client)) * 1000000000 / link->rate,
                     std::memory_order_relaxed);
    jack().jack_set_process_callback(link->client, &processOutput, link.get());
    if (jack().jack_activate(link->client) != 0)
        return false;
    // The system port waits for other programs to connect to it.
    if (!link->device.isEmpty()
        && !connectPorts(link->client, jack().jack_port_name(link->port),
                         link->device.toUtf8().constData()))
        return false;
    {
        std::lock_guard lock(m_sendMutex);
        m_link = std::move(link);
    }
    markOpened();
    m_open.store(true, std::memory_order_release);
    return true;
}

void JackMidiOutputPort::close()
{
    std::unique_ptr<JackOutputLink> link;
    {
        std::lock_guard lock(m_sendMutex);
        link = std::move(m_link);
        m_open.store(false, std::memory_order_release);
    }
    // Destroying the link closes the client, then frees the queue its callback read.
    link.reset();
}

bool JackMidiOutputPort::devicePresent()
{
    return linkDevicePresent(m_link.get());
}

bool JackMidiOutputPort::send(const uint8_t *bytes, std::size_t length)
{
    return queue(bytes, length, std::nullopt);
}

bool JackMidiOutputPort::sendAt(const uint8_t *bytes, std::size_t length, int64_t dueNs)
{
    return queue(bytes, length, dueNs);
}

bool JackMidiOutputPort::queue(const uint8_t *bytes, std::size_t length,
                               std::optional<int64_t> dueNs)
{
    if (!bytes || length == 0 || length > kQueueBytes)
        return false;
    std::lock_guard lock(m_sendMutex);
    if (!m_link || m_link->serverGone.load(std::memory_order_acquire))
        return false;
    QueuedHeader h { jack().jack_get_time(), uint32_t(length) };
    if (dueNs) {
        // From the monotonic clock to JACK's, through how long ago it was due.
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        const int64_t agoUs = (int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec - *dueNs) / 1000;
        h.dueUs = jack_time_t(int64_t(h.dueUs) - agoUs);
    }
    jack_ringbuffer_t *queue = m_link->queue;
    if (jack().jack_ringbuffer_write_space(queue) < sizeof h + length)
        return false;
    // The process callback takes a message only once all of it is in.
    jack().jack_ringbuffer_write(queue, reinterpret_cast<const char *>(&h), sizeof h);
    jack().jack_ringbuffer_write(queue, reinterpret_cast<const char *>(bytes), length);
    return true;
}

// --- Input ----------------------------------------------------------------------------

JackMidiInputPort::JackMidiInputPort(const QString &portName)
    : m_portName(portName)
{
}

JackMidiInputPort::~JackMidiInputPort()
{
    close();
}

int JackMidiInputPort::deviceCount()
{
    return int(listDevices(m_link.get(), m_portName, JackPortIsOutput).size());
}

std::optional<QString> JackMidiInputPort::deviceName(int index)
{
    const QStringList names = listDevices(m_link.get(), m_portName, JackPortIsOutput);
    if (index < 0 || index >= names.size())
        return std::nullopt;
    return names.at(index);
}

bool JackMidiInputPort::openDevice(int index)
{
    closeDevice();
    auto link = std::make_unique<JackInputLink>();
    link->owner = this;
    if (!registerPort(*link, m_portName, JackPortIsInput))
        return false;
    const QStringList names = foreignPorts(link->client, JackPortIsOutput);
    if (index < 0 || index >= names.size())
        return false;
    link->device = names.at(index);
    jack().jack_set_process_callback(link->client, &processInput, link.get());
    if (jack().jack_activate(link->client) != 0
        || !connectPorts(link->client, link->device.toUtf8().constData(),
                         jack().jack_port_name(link->port)))
        return false;
    m_link = std::move(link);
    return true;
}

void JackMidiInputPort::closeDevice()
{
    // The client closes with the link: its callback has stopped when this returns.
    m_link.reset();
}

bool JackMidiInputPort::devicePresent()
{
    if (state() == Closed)
        return true;
    return linkDevicePresent(m_link.get());
}

} // namespace kvx::midi
