#include "platform/audio/jack_device.h"

#include "platform/audio/jack_library.h"
#include "platform/rt/thread_nice.h"

#include <jack/jack.h>

#include <array>
#include <cstring>

namespace kvx::audio {

namespace detail {

// One client of ours and what its JACK callbacks reach: the device that owns it, or, for a
// client started ahead of its device, nobody yet: its cycles then only keep its ports
// silent. The ports live here so that a device taking such a client over finds them made.
struct JackClient
{
    jack_client_t *handle = nullptr;
    std::atomic<JackDevice *> device { nullptr };
    std::atomic<bool> serverGone { false };
    // Registered on the active client; the render thread reads portCount first.
    std::array<jack_port_t *, kMaxChannels> ports {};
    std::atomic<int> portCount { 0 };
    // Started ahead: active, and the playback ports its ports were made for (and connected
    // to, when `connected`).
    bool active = false;
    bool connected = false;
    std::vector<std::string> playback;

    // The callbacks, set once before the client is first activated.
    void hook()
    {
        jack().jack_set_process_callback(handle, &JackClient::process, this);
        jack().jack_set_thread_init_callback(handle, &JackClient::threadInit, this);
        jack().jack_on_shutdown(handle, &JackClient::shutdown, this);
        jack().jack_set_xrun_callback(handle, &JackClient::xrun, this);
    }

    static int process(uint32_t frames, void *self)
    {
        // Render thread (JACK's process thread): real-time contract.
        auto *c = static_cast<JackClient *>(self);
        if (JackDevice *d = c->device.load(std::memory_order_acquire)) {
            d->process(frames);
            return 0;
        }
        const int n = c->portCount.load(std::memory_order_acquire);
        for (int i = 0; i < n; ++i) {
            auto *out
                = static_cast<float *>(jack().jack_port_get_buffer(c->ports[size_t(i)], frames));
            std::memset(out, 0, frames * sizeof(float));
        }
        return 0;
    }
    static void threadInit(void *self)
    {
        // A real-time server gives its clients' threads a real-time class itself; under one
        // that is not (a dummy or a desktop server) the render thread would otherwise wait
        // behind every ordinary thread of the machine.
        if (!jack().jack_is_realtime(static_cast<JackClient *>(self)->handle))
            rt::raiseThisThread();
    }
    static void shutdown(void *self)
    {
        // A JACK thread: the client is dead from here on; only flag it and wake the UI.
        auto *c = static_cast<JackClient *>(self);
        c->serverGone.store(true, std::memory_order_seq_cst);
        if (JackDevice *d = c->device.load(std::memory_order_seq_cst))
            d->reportFailure(DeviceFailure::ServerShutdown);
    }
    static int xrun(void *self)
    {
        if (JackDevice *d = static_cast<JackClient *>(self)->device.load(std::memory_order_acquire))
            d->m_xruns.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }

    // Makes the client's output ports "out_1" .. "out_<n>"; false (and none) when the
    // server refuses one.
    bool registerPorts(int n)
    {
        for (int i = 0; i < n; ++i) {
            const std::string name = "out_" + std::to_string(i + 1);
            ports[size_t(i)] = jack().jack_port_register(
                handle, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
            if (!ports[size_t(i)]) {
                for (int k = 0; k < i; ++k)
                    jack().jack_port_unregister(handle, ports[size_t(k)]);
                ports = {};
                return false;
            }
        }
        portCount.store(n, std::memory_order_release);
        return true;
    }
    void connectTo(const std::vector<std::string> &targets)
    {
        const int n = portCount.load(std::memory_order_relaxed);
        for (int i = 0; i < n && size_t(i) < targets.size(); ++i)
            jack().jack_connect(handle, jack().jack_port_name(ports[size_t(i)]),
                                targets[size_t(i)].c_str());
    }
    // Closes a client nobody took over. One whose server went has nothing left to
    // deactivate, and asking a server that hangs could block.
    void close(bool serverAnswers)
    {
        if (active && serverAnswers && !serverGone.load())
            jack().jack_deactivate(handle);
        jack().jack_client_close(handle);
        handle = nullptr;
    }
};

} // namespace detail

namespace {

using detail::JackClient;

jack_client_t *connect(const JackConfig &o, jack_status_t &status);

// The client connected ahead of the probe and the open, and the options it was made for.
struct Ahead
{
    std::unique_ptr<JackClient> client;
    std::string clientName;
    std::string serverName;
    Ahead() = default;
    Ahead(std::unique_ptr<JackClient> c, std::string name, std::string server)
        : client(std::move(c))
        , clientName(std::move(name))
        , serverName(std::move(server))
    {
    }
    Ahead(Ahead &&) = default;
    Ahead &operator=(Ahead &&) = default;
    // One still held when the program ends stays as it is: its callbacks may still run.
    ~Ahead() { static_cast<void>(client.release()); }
};
Ahead g_ahead;

void closeAhead(bool serverAnswers = true)
{
    if (g_ahead.client)
        g_ahead.client->close(serverAnswers);
    g_ahead = {};
}

// The client connected ahead for `o`, when its server still answers it (a request that
// goes to the server, not the shared graph a dead server leaves behind); else none, and
// a stale one is closed.
JackClient *liveAhead(const JackConfig &o)
{
    if (!g_ahead.client || g_ahead.clientName != o.clientName || g_ahead.serverName != o.serverName)
        return nullptr;
    jack_client_t *c = g_ahead.client->handle;
    char *uuid = jack().jack_get_uuid_for_client_name(c, jack().jack_get_client_name(c));
    if (!uuid) {
        closeAhead(false);
        return nullptr;
    }
    jack().jack_free(uuid);
    return g_ahead.client.get();
}

jack_client_t *connect(const JackConfig &o, jack_status_t &status)
{
    if (!JackLibrary::get()) {
        status = JackFailure;
        return nullptr;
    }
    int opts = JackNoStartServer;
    if (!o.serverName.empty())
        opts |= JackServerName;
    return o.serverName.empty()
        ? jack().jack_client_open(o.clientName.c_str(), jack_options_t(opts), &status)
        : jack().jack_client_open(o.clientName.c_str(), jack_options_t(opts), &status,
                                  o.serverName.c_str());
}

// A client of ours with its callbacks set, not active.
std::unique_ptr<JackClient> newClient(const JackConfig &o)
{
    jack_status_t status;
    jack_client_t *c = connect(o, status);
    if (!c)
        return nullptr;
    auto client = std::make_unique<JackClient>();
    client->handle = c;
    client->hook();
    return client;
}

std::vector<std::string> playbackPorts(jack_client_t *c)
{
    std::vector<std::string> out;
    const char **ports = jack().jack_get_ports(c, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                               JackPortIsPhysical | JackPortIsInput);
    if (ports) {
        for (const char **p = ports; *p; ++p)
            out.emplace_back(*p);
        jack().jack_free(ports);
    }
    return out;
}

// The playback ports a device plays on: complete pairs, at most a device's channels.
std::vector<std::string> devicePorts(std::vector<std::string> playback)
{
    if (playback.size() % 2)
        playback.pop_back();
    if (playback.size() > size_t(kMaxChannels))
        playback.resize(kMaxChannels);
    return playback;
}

std::vector<std::string> pairNamesOf(const std::vector<std::string> &ports)
{
    std::vector<std::string> out;
    // A last odd port is left out.
    for (size_t i = 0; i + 1 < ports.size(); i += 2)
        out.push_back(ports[i] + " + " + ports[i + 1]);
    return out;
}

} // namespace

AudioError JackDevice::probe(const JackConfig &options, JackServerInfo &info)
{
    jack_status_t status;
    JackClient *ahead = liveAhead(options);
    JackConfig o = options;
    o.clientName += "_probe";
    jack_client_t *c = ahead ? ahead->handle : connect(o, status);
    if (!c)
        return AudioError::Driver;
    info.sampleRate = int(jack().jack_get_sample_rate(c));
    info.bufferFrames = int(jack().jack_get_buffer_size(c));
    info.playbackPorts = playbackPorts(c);
    info.pairNames = pairNamesOf(info.playbackPorts);
    if (!ahead)
        jack().jack_client_close(c);
    return AudioError::Ok;
}

bool JackDevice::connectAhead(const JackConfig &options)
{
    closeAhead();
    std::unique_ptr<JackClient> c = newClient(options);
    if (!c)
        return false;
    // Started as the device would start it, so the device's open only takes it over.
    std::vector<std::string> playback = devicePorts(playbackPorts(c->handle));
    if (playback.size() >= 2) {
        if (jack().jack_activate(c->handle) == 0) {
            c->active = true;
            if (c->registerPorts(int(playback.size()))) {
                if (options.connectPorts)
                    c->connectTo(playback);
                c->connected = options.connectPorts;
                c->playback = std::move(playback);
            }
        }
    }
    g_ahead = { std::move(c), options.clientName, options.serverName };
    return true;
}

void JackDevice::dropAhead()
{
    closeAhead();
}

bool JackDevice::hasAhead()
{
    return g_ahead.client != nullptr;
}

AudioError JackDevice::open(detail::Reclaimer &reclaimer, int eventFd, const JackConfig &options,
                            std::unique_ptr<JackDevice> &out)
{
    std::unique_ptr<JackClient> c;
    if (liveAhead(options))
        c = std::move(g_ahead.client); // taken over: the device closes it
    g_ahead = {};
    std::vector<std::string> playback;
    if (c) {
        playback = playbackPorts(c->handle);
        // Ports made for other playback ports (or connected otherwise) would be wrong.
        const bool started = c->portCount.load(std::memory_order_relaxed) > 0;
        if (started
            && (c->playback != devicePorts(playback) || c->connected != options.connectPorts)) {
            c->close(true);
            c.reset();
        }
    }
    if (!c) {
        c = newClient(options);
        if (!c)
            return AudioError::Driver;
        playback = playbackPorts(c->handle);
    }
    if (playback.size() < 2) {
        c->close(true);
        return AudioError::NoHardware;
    }
    playback = devicePorts(std::move(playback));
    const int rate = int(jack().jack_get_sample_rate(c->handle));
    out.reset(new JackDevice(reclaimer, eventFd, std::move(c), rate, std::move(playback),
                             options.connectPorts));
    return AudioError::Ok;
}

JackDevice::JackDevice(detail::Reclaimer &reclaimer, int eventFd,
                       std::unique_ptr<detail::JackClient> client, int sampleRate,
                       std::vector<std::string> playback, bool connect)
    : AudioDevice(reclaimer, eventFd, sampleRate, int(playback.size()))
    , m_link(std::move(client))
    , m_client(m_link->handle)
    , m_clientName(jack().jack_get_client_name(m_client))
    , m_playback(std::move(playback))
    , m_pairNames(pairNamesOf(m_playback))
    , m_connect(connect)
{
    // A client started ahead runs already, its ports made and connected.
    m_running = m_link->active && m_link->portCount.load(std::memory_order_relaxed) == channels();
    m_link->device.store(this, std::memory_order_seq_cst);
    // Gone before the device took it: the shutdown callback found nobody to tell.
    if (m_link->serverGone.load(std::memory_order_seq_cst))
        reportFailure(DeviceFailure::ServerShutdown);
}

JackDevice::~JackDevice()
{
    stop();
    jack().jack_client_close(m_client);
}

bool JackDevice::serverGone() const
{
    return m_link->serverGone.load(std::memory_order_acquire);
}

void JackDevice::process(uint32_t frames) noexcept
{
    // Render thread (JACK's process thread): real-time contract.
    // The client is active a moment before its ports are there.
    if (m_link->portCount.load(std::memory_order_acquire) != channels())
        return;
    float *out[kMaxChannels];
    for (int c = 0; c < channels(); ++c)
        out[c]
            = static_cast<float *>(jack().jack_port_get_buffer(m_link->ports[size_t(c)], frames));
    renderPlanes(out, int(frames));
}

AudioError JackDevice::start()
{
    if (failure() != DeviceFailure::None)
        return AudioError::Start; // the server is gone: reopen the device
    if (m_running)
        return AudioError::Ok;
    // Active first, ports second: JACK refuses to connect the ports of a client that is not
    // active, so a patchbay that connects them as soon as they appear must find it active.
    if (jack().jack_activate(m_client) != 0)
        return AudioError::Start;
    m_link->active = true;
    if (m_link->portCount.load(std::memory_order_relaxed) == 0
        && !m_link->registerPorts(channels())) {
        jack().jack_deactivate(m_client);
        m_link->active = false;
        return AudioError::Start;
    }
    m_running = true;
    if (m_connect)
        m_link->connectTo(m_playback);
    return AudioError::Ok;
}

void JackDevice::stop()
{
    if (!m_running)
        return;
    // A client the server shut down (or that stopped hearing from it) has nothing left to
    // deactivate, and asking a server that hangs could block.
    if (failure() == DeviceFailure::None)
        jack().jack_deactivate(m_client);
    m_link->active = false;
    m_running = false;
}

int JackDevice::periodFrames() const
{
    return int(jack().jack_get_buffer_size(m_client));
}

AudioError JackDevice::setPeriodFrames(int frames)
{
    if (frames < kMinPeriod || frames > kMaxPeriod)
        return AudioError::Format;
    if (!running())
        return AudioError::Start;
    if (periodFrames() == frames)
        return AudioError::Ok;
    if (jack().jack_set_buffer_size(m_client, jack_nframes_t(frames)) != 0
        || periodFrames() != frames)
        return AudioError::Driver;
    return AudioError::Ok;
}

int JackDevice::latencyFrames() const
{
    if (m_link->portCount.load(std::memory_order_relaxed) == 0)
        return periodFrames();
    jack_latency_range_t range;
    jack().jack_port_get_latency_range(m_link->ports[0], JackPlaybackLatency, &range);
    return int(range.max) + periodFrames();
}

std::string JackDevice::portName(int channel) const
{
    if (channel < 0 || channel >= m_link->portCount.load(std::memory_order_relaxed))
        return {};
    return jack().jack_port_name(m_link->ports[size_t(channel)]);
}

uint32_t JackDevice::frameTime() const
{
    return jack().jack_frame_time(m_client);
}

} // namespace kvx::audio
