#include "platform/audio/jack_device.h"

#include <jack/jack.h>

#include <cstring>

namespace kvx::audio {

namespace {

jack_client_t *connect(const JackConfig &o, jack_status_t &status)
{
    int opts = JackNoStartServer;
    if (!o.serverName.empty())
        opts |= JackServerName;
    return o.serverName.empty()
        ? jack_client_open(o.clientName.c_str(), jack_options_t(opts), &status)
        : jack_client_open(o.clientName.c_str(), jack_options_t(opts), &status,
                           o.serverName.c_str());
}

std::vector<std::string> playbackPorts(jack_client_t *c)
{
    std::vector<std::string> out;
    const char **ports
        = jack_get_ports(c, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput);
    if (ports) {
        for (const char **p = ports; *p; ++p)
            out.emplace_back(*p);
        jack_free(ports);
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
    JackConfig o = options;
    o.clientName += "_probe";
    jack_client_t *c = connect(o, status);
    if (!c)
        return AudioError::Driver;
    info.sampleRate = int(jack_get_sample_rate(c));
    info.bufferFrames = int(jack_get_buffer_size(c));
    info.playbackPorts = playbackPorts(c);
    info.pairNames = pairNamesOf(info.playbackPorts);
    jack_client_close(c);
    return AudioError::Ok;
}

AudioError JackDevice::open(detail::Reclaimer &reclaimer, int eventFd, const JackConfig &options,
                            std::unique_ptr<JackDevice> &out)
{
    jack_status_t status;
    jack_client_t *c = connect(options, status);
    if (!c)
        return AudioError::Driver;
    std::vector<std::string> playback = playbackPorts(c);
    if (playback.size() < 2) {
        jack_client_close(c);
        return AudioError::NoHardware;
    }
    if (playback.size() % 2)
        playback.pop_back();
    if (playback.size() > size_t(kMaxChannels))
        playback.resize(kMaxChannels);
    out.reset(new JackDevice(reclaimer, eventFd, c, int(jack_get_sample_rate(c)),
                             std::move(playback), options.connectPorts));
    if (out->m_ports.size() != out->m_playback.size()) {
        out.reset();
        return AudioError::Driver;
    }
    return AudioError::Ok;
}

JackDevice::JackDevice(detail::Reclaimer &reclaimer, int eventFd, jack_client_t *client,
                       int sampleRate, std::vector<std::string> playback, bool connect)
    : AudioDevice(reclaimer, eventFd, sampleRate, int(playback.size()))
    , m_client(client)
    , m_clientName(jack_get_client_name(client))
    , m_playback(std::move(playback))
    , m_pairNames(pairNamesOf(m_playback))
    , m_connect(connect)
{
    for (size_t i = 0; i < m_playback.size(); ++i) {
        const std::string name = "out_" + std::to_string(i + 1);
        jack_port_t *p = jack_port_register(m_client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                            JackPortIsOutput, 0);
        if (!p)
            break;
        m_ports.push_back(p);
    }
    jack_set_process_callback(m_client, &JackDevice::process, this);
    jack_on_shutdown(m_client, &JackDevice::onShutdown, this);
    jack_set_xrun_callback(m_client, &JackDevice::onXrun, this);
}

JackDevice::~JackDevice()
{
    stop();
    jack_client_close(m_client);
}

int JackDevice::process(uint32_t frames, void *self)
{
    // Render thread (JACK's process thread): real-time contract.
    auto *d = static_cast<JackDevice *>(self);
    float *out[kMaxChannels];
    const int ch = int(d->m_ports.size());
    for (int c = 0; c < ch; ++c)
        out[c] = static_cast<float *>(jack_port_get_buffer(d->m_ports[size_t(c)], frames));
    d->renderPlanes(out, int(frames));
    return 0;
}

void JackDevice::onShutdown(void *self)
{
    // A JACK thread: the client is dead from here on; only flag it and wake the UI.
    static_cast<JackDevice *>(self)->reportFailure(DeviceFailure::ServerShutdown);
}

int JackDevice::onXrun(void *self)
{
    static_cast<JackDevice *>(self)->m_xruns.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

AudioError JackDevice::start()
{
    if (shutDown())
        return AudioError::Start; // the server is gone: reopen the device
    if (m_running)
        return AudioError::Ok;
    if (jack_activate(m_client) != 0)
        return AudioError::Start;
    m_running = true;
    if (m_connect) {
        for (size_t i = 0; i < m_ports.size(); ++i)
            jack_connect(m_client, jack_port_name(m_ports[i]), m_playback[i].c_str());
    }
    return AudioError::Ok;
}

void JackDevice::stop()
{
    if (!m_running)
        return;
    // A client the server shut down has nothing left to deactivate.
    if (!shutDown())
        jack_deactivate(m_client);
    m_running = false;
}

int JackDevice::periodFrames() const
{
    return int(jack_get_buffer_size(m_client));
}

int JackDevice::latencyFrames() const
{
    if (m_ports.empty())
        return periodFrames();
    jack_latency_range_t range;
    jack_port_get_latency_range(m_ports[0], JackPlaybackLatency, &range);
    return int(range.max) + periodFrames();
}

std::string JackDevice::portName(int channel) const
{
    if (channel < 0 || size_t(channel) >= m_ports.size())
        return {};
    return jack_port_name(m_ports[size_t(channel)]);
}

uint32_t JackDevice::frameTime() const
{
    return jack_frame_time(m_client);
}

} // namespace kvx::audio
