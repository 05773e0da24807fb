#pragma once
// A JACK client of the tests that listens to given ports: the peak each one carried and
// the frame time of the first non-zero sample.
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace kvx::audio::test {

class JackCapture
{
public:
    JackCapture(const std::string &server, const std::vector<std::string> &sources)
    {
        jack_status_t status;
        m_client
            = jack_client_open("kvx-capture", jack_options_t(JackNoStartServer | JackServerName),
                               &status, server.c_str());
        if (!m_client)
            return;
        for (size_t i = 0; i < sources.size() && i < kMax; ++i) {
            const std::string name = "in_" + std::to_string(i + 1);
            m_ports.push_back(jack_port_register(m_client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                                 JackPortIsInput, 0));
        }
        jack_set_process_callback(m_client, &JackCapture::process, this);
        jack_activate(m_client);
        for (size_t i = 0; i < m_ports.size(); ++i)
            jack_connect(m_client, sources[i].c_str(), jack_port_name(m_ports[i]));
    }
    ~JackCapture()
    {
        if (m_client) {
            jack_deactivate(m_client);
            jack_client_close(m_client);
        }
    }
    bool ok() const { return m_client != nullptr; }
    float peak(size_t port) const { return m_peak[port].load(); }
    // Frame time of the first non-zero sample on any port since reset(); 0 while none.
    uint32_t firstSound() const { return m_first.load(); }
    void reset()
    {
        for (auto &p : m_peak)
            p.store(0.f);
        m_first.store(0);
    }
    uint32_t frameTime() const { return jack_frame_time(m_client); }

private:
    static constexpr size_t kMax = 8;
    static int process(jack_nframes_t n, void *arg)
    {
        auto *self = static_cast<JackCapture *>(arg);
        const jack_nframes_t start = jack_last_frame_time(self->m_client);
        for (size_t p = 0; p < self->m_ports.size(); ++p) {
            const auto *buf = static_cast<const float *>(jack_port_get_buffer(self->m_ports[p], n));
            float m = 0.f;
            for (jack_nframes_t i = 0; i < n; ++i) {
                m = std::max(m, std::fabs(buf[i]));
                if (buf[i] != 0.f && self->m_first.load(std::memory_order_relaxed) == 0)
                    self->m_first.store(start + i);
            }
            if (m > self->m_peak[p].load(std::memory_order_relaxed))
                self->m_peak[p].store(m);
        }
        return 0;
    }

    jack_client_t *m_client = nullptr;
    std::vector<jack_port_t *> m_ports;
    std::atomic<float> m_peak[kMax] = {};
    std::atomic<uint32_t> m_first { 0 };
};

} // namespace kvx::audio::test
