#pragma once
// A JACK server as an output device: one client whose output ports feed the server's
// playback ports, taken in pairs. The JACK process callback is the render thread. Rate
// comes from the server; the client asks it for a period once active. UI thread: probe,
// open, start, stop, queries. A client can be started ahead of its device (connectAhead):
// active, its ports made and connected, silent until the device's open takes it over.
#include "platform/audio/audio_device.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace kvx::audio {

namespace detail {
struct JackClient;
}

struct JackConfig
{
    std::string clientName = "kvx";
    std::string serverName; // empty: the default server
    bool connectPorts = true; // connect our outputs to the playback ports
};

// What a probe of a server found.
struct JackServerInfo
{
    int sampleRate = 0;
    int bufferFrames = 0;
    std::vector<std::string> playbackPorts; // the server's physical playback ports
    std::vector<std::string> pairNames; // "left + right" per complete pair
};

class JackDevice final : public AudioDevice
{
public:
    // Periods (buffer sizes) a JACK server accepts.
    static constexpr int kMinPeriod = 16;
    static constexpr int kMaxPeriod = 8192;

    // Connects briefly (never starting a server) and reads the server's ports and format.
    // A client connected ahead for the same options answers instead while its server still
    // answers it; one whose server went is closed and the server asked anew.
    static AudioError probe(const JackConfig &options, JackServerInfo &info);
    // Joins the server now, for the next probe and open with these options (the start-up
    // connects while its splash waits: joining, activating and making and connecting 64
    // ports cost tens of milliseconds). The client is made active with the ports a device
    // would have, which play silence until open takes it over; a server with fewer than two
    // playback ports gets a client without ports. False when no server answers.
    static bool connectAhead(const JackConfig &options);
    // Closes a client connected ahead that nothing took over.
    static void dropAhead();
    static bool hasAhead();
    // Joins the server; the ports appear at start(), on the active client, so an outside
    // client can connect them the moment it sees them. A client started ahead for the same
    // options and the same playback ports is taken over as it runs (start() then only says
    // so); one made for other ports is closed and the server joined afresh.
    static AudioError open(detail::Reclaimer &reclaimer, int eventFd, const JackConfig &options,
                           std::unique_ptr<JackDevice> &out);
    ~JackDevice() override;

    std::string name() const override { return m_clientName; }
    AudioError start() override;
    void stop() override;
    bool running() const override { return m_running && failure() == DeviceFailure::None; }
    int periodFrames() const override;
    int latencyFrames() const override;
    // Asks the server for `frames` per period through this client, which must be active (a
    // server such as PipeWire's ignores the request of a client that is not). Ok when the
    // server now runs with that period; it may refuse.
    AudioError setPeriodFrames(int frames);

    int pairCount() const { return channels() / 2; }
    const std::vector<std::string> &pairNames() const { return m_pairNames; }
    // Full name of our output port `channel` ("kvx:out_1").
    std::string portName(int channel) const;
    // Frame time of the server's current cycle (for latency measurements).
    uint32_t frameTime() const;
    // The server went away (or threw the client out); the device no longer runs.
    bool shutDown() const { return failure() == DeviceFailure::ServerShutdown; }
    // Any thread. The server told us it went (also after another failure was reported
    // first): its client can be closed without asking a server that hangs.
    bool serverGone() const;
    uint64_t xruns() const override { return m_xruns.load(std::memory_order_relaxed); }

private:
    friend struct detail::JackClient;
    JackDevice(detail::Reclaimer &reclaimer, int eventFd,
               std::unique_ptr<detail::JackClient> client, int sampleRate,
               std::vector<std::string> playback, bool connect);
    // Render thread: the client's process callback, once the device owns the client.
    void process(uint32_t frames) noexcept;

    // The client, its ports (made by the first start(), or ahead) and the flags its
    // callbacks set.
    std::unique_ptr<detail::JackClient> m_link;
    jack_client_t *m_client;
    std::string m_clientName;
    std::vector<std::string> m_playback;
    std::vector<std::string> m_pairNames;
    bool m_connect;
    bool m_running = false;
    std::atomic<uint64_t> m_xruns { 0 };
};

} // namespace kvx::audio
