#include "platform/audio/jack_device.h"

#include "platform/audio/jack_library.h"
#include "platform/rt/thread_nice.h"

#include <jack/jack.h>

#include <cstring>

namespace kvx::audio {

namespace {

jack_client_t *connect(const JackConfig &o, jack_status_t &status);

// The client connected ahead of the probe and the open, and the options it was made for.
struct Ahead
{
    jack_client_t *client = nullptr;
    std::string clientName;
    std::string serverName;
};
Ahead g_ahead;

void closeAhead()
{
    if (g_ahead.client)
        jack().jack_client_close(g_ahead.client);
    g_ahead = {};
}

// The client connected ahead for `o`, when its server still answers it (a request that
// goes to the server, not the shared graph a dead server leaves behind); else none, and
// a stale one is closed.
jack_client_t *liveAhead(const JackConfig &o)
{
    if (!g_ahead.client || g_ahead.clientName != o.clientName || g_ahead.serverName != o.serverName)
        return nullptr;
    char *uuid = jack().jack_get_uuid_for_client_name(g_ahead.client,
                                                      jack().jack_get_client_name(g_ahead.client));
    if (!uuid) {
        closeAhead();
        return nullptr;
    }
    jack().jack_free(uuid);
    return g_ahead.client;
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
    jack_client_t *ahead = liveAhead(options);
    JackConfig o = options;
    o.clientName += "_probe";
    jack_client_t *c = ahead ? ahead : connect(o, status);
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
    jack_status_t status;
    jack_client_t *c = connect(options, status);
    if (!c)
        return false;
    g_ahead = { c, options.clientName, options.serverName };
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
    jack_status_t status;
    jack_client_t *c = liveAhead(options);
    if (c)
        g_ahead = {}; // taken over: the device closes it
    else
        c = connect(options, status);
    if (!c)
        return AudioError::Driver;
    std::vector<std::string> playback = playbackPorts(c);
    if (playback.size() < 2) {
        jack().jack_client_close(c);
        return AudioError::NoHardware;
    }
    if (playback.size() % 2)
        playback.pop_back();
    if (playback.size() > size_t(kMaxChannels))
        playback.resize(kMaxChannels);
    out.reset(new JackDevice(reclaimer, eventFd, c, int(jack().jack_get_sample_rate(c)),
                             std::move(playback), options.connectPorts));
    return AudioError::Ok;
}

JackDevice::JackDevice(detail::Reclaimer &reclaimer, int eventFd, jack_client_t *client,
                       int sampleRate, std::vector<std::string> playback, bool connect)
    : AudioDevice(reclaimer, eventFd, sampleRate, int(playback.size()))
    , m_client(client)
    , m_clientName(jack().jack_get_client_name(client))
    , m_playback(std::move(playback))
    , m_pairNames(pairNamesOf(m_playback))
    , m_connect(connect)
{
    jack().jack_set_process_callback(m_client, &JackDevice::process, this);
    jack().jack_set_thread_init_callback(m_client, &JackDevice::onThreadInit, this);
    jack().jack_on_shutdown(m_client, &JackDevice::onShutdown, this);
    jack().jack_set_xrun_callback(m_client, &JackDevice::onXrun, this);
}

JackDevice::~JackDevice()
{
    stop();
    jack().jack_client_close(m_client);
}

int JackDevice::process(uint32_t frames, void *self)
{
    // Render thread (JACK's process thread): real-time contract.
    auto *d = static_cast<JackDevice *>(self);
    // The client is active a moment before its ports are there.
    if (d->m_portCount.load(std::memory_order_acquire) != d->channels())
        return 0;
    float *out[kMaxChannels];
    for (int c = 0; c < d->channels(); ++c)
        out[c] = static_cast<float *>(jack().jack_port_get_buffer(d->m_ports[size_t(c)], frames));
    d->renderPlanes(out, int(frames));
    return 0;
}

void JackDevice::onThreadInit(void *self)
{
    // A real-time server gives its clients' threads a real-time class itself; under one that
    // is not (a dummy or a desktop server) the render thread would otherwise wait behind
    // every ordinary thread of the machine.
    if (!jack().jack_is_realtime(static_cast<JackDevice *>(self)->m_client))
        rt::raiseThisThread();
}

void JackDevice::onShutdown(void *self)
{
    // A JACK thread: the client is dead from here on; only flag it and wake the UI.
    auto *d = static_cast<JackDevice *>(self);
    d->m_serverGone.store(true, std::memory_order_release);
    d->reportFailure(DeviceFailure::ServerShutdown);
}

int JackDevice::onXrun(void *self)
{
    static_cast<JackDevice *>(self)->m_xruns.fetch_add(1, std::memory_order_relaxed);
    return 0;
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
    if (m_portCount.load(std::memory_order_relaxed) == 0) {
        for (int i = 0; i < channels(); ++i) {
            const std::string name = "out_" + std::to_string(i + 1);
            m_ports[size_t(i)] = jack().jack_port_register(
                m_client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
            if (!m_ports[size_t(i)]) {
                for (int k = 0; k < i; ++k)
                    jack().jack_port_unregister(m_client, m_ports[size_t(k)]);
                m_ports = {};
                jack().jack_deactivate(m_client);
                return AudioError::Start;
            }
        }
        m_portCount.store(channels(), std::memory_order_release);
    }
    m_running = true;
    if (m_connect) {
        for (int i = 0; i < channels(); ++i)
            jack().jack_connect(m_client, jack().jack_port_name(m_ports[size_t(i)]),
                                m_playback[size_t(i)].c_str());
    }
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
    if (m_portCount.load(std::memory_order_relaxed) == 0)
        return periodFrames();
    jack_latency_range_t range;
    jack().jack_port_get_latency_range(m_ports[0], JackPlaybackLatency, &range);
    return int(range.max) + periodFrames();
}

std::string JackDevice::portName(int channel) const
{
    if (channel < 0 || channel >= m_portCount.load(std::memory_order_relaxed))
        return {};
    return jack().jack_port_name(m_ports[size_t(channel)]);
}

uint32_t JackDevice::frameTime() const
{
    return jack().jack_frame_time(m_client);
}

} // namespace kvx::audio
