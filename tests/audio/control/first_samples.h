// A JACK client that notes, per input, the first sample that is not silence, the frame it
// came on, and whether the samples after it follow a ramp file (value (i + 1) / 2^20 at file
// frame i) on, one step a frame.
#pragma once

#include "platform/rt/thread_nice.h"

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

namespace kvx::test {

struct FirstSamples
{
    static constexpr int kMaxInputs = 4;
    static constexpr int kChecked = 2048; // samples after the first that must follow on
    jack_client_t *client = nullptr;
    const int inputs;
    jack_port_t *ins[kMaxInputs] = {};
    std::atomic<float> value[kMaxInputs];
    std::atomic<int64_t> frame[kMaxInputs];
    std::atomic<int> breaks[kMaxInputs]; // samples after the first that do not follow on
    std::atomic<int> silentCycles { 0 }; // cycles in a row with every input silent
    std::atomic<int> xruns { 0 }; // cycles the server gave up on, any client's
    float last[kMaxInputs] = {};
    int checked[kMaxInputs] = {};

    explicit FirstSamples(const std::string &server, int count = kMaxInputs)
        : inputs(std::min(count, kMaxInputs))
    {
        reset();
        jack_status_t status;
        client
            = jack_client_open("kvxctl-first", jack_options_t(JackNoStartServer | JackServerName),
                               &status, server.c_str());
        if (!client)
            return;
        for (int i = 0; i < inputs; ++i)
            ins[i] = jack_port_register(client, ("in_" + std::to_string(i)).c_str(),
                                        JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client, &FirstSamples::process, this);
        // Ahead of ordinary work, as the program's own render thread, so a busy machine
        // makes the listener late less often than what it listens to.
        jack_set_thread_init_callback(
            client, [](void *) { rt::raiseThisThread(); }, nullptr);
        jack_set_xrun_callback(
            client,
            [](void *arg) {
                static_cast<FirstSamples *>(arg)->xruns.fetch_add(1);
                return 0;
            },
            this);
        jack_activate(client);
    }
    ~FirstSamples()
    {
        if (client)
            jack_client_close(client);
    }
    FirstSamples(const FirstSamples &) = delete;
    FirstSamples &operator=(const FirstSamples &) = delete;

    void reset()
    {
        for (int i = 0; i < inputs; ++i) {
            frame[i] = -1;
            value[i] = 0.f;
            breaks[i] = 0;
            checked[i] = 0;
        }
    }
    bool heardAll() const
    {
        for (int i = 0; i < inputs; ++i)
            if (frame[i].load() < 0)
                return false;
        return true;
    }
    // The program's output ports (those starting with `prefix`, or any but the server's),
    // one per input in their order.
    bool connect(const std::string &prefix = {})
    {
        const char **ports
            = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        int k = 0;
        for (int i = 0; ports && ports[i] && k < inputs; ++i)
            if (prefix.empty() ? std::string(ports[i]).rfind("system:", 0) != 0
                               : std::string(ports[i]).rfind(prefix, 0) == 0)
                k += jack_connect(client, ports[i], jack_port_name(ins[k])) == 0;
        jack_free(ports);
        return k == inputs;
    }

    // The server's process thread.
    static int process(jack_nframes_t n, void *arg)
    {
        auto *self = static_cast<FirstSamples *>(arg);
        const int64_t start = int64_t(jack_last_frame_time(self->client));
        bool silent = true;
        for (int k = 0; k < self->inputs; ++k) {
            const auto *buf = static_cast<const float *>(jack_port_get_buffer(self->ins[k], n));
            for (jack_nframes_t i = 0; i < n && silent; ++i)
                silent = buf[i] == 0.f;
            for (jack_nframes_t i = 0; i < n; ++i) {
                if (self->frame[k].load() < 0) {
                    if (buf[i] != 0.f) {
                        self->value[k] = buf[i];
                        self->last[k] = buf[i];
                        self->frame[k] = start + int64_t(i);
                    }
                    continue;
                }
                if (self->checked[k] >= kChecked)
                    break;
                ++self->checked[k];
                const float want = self->last[k] + 1.f / float(1 << 20);
                if (buf[i] != want)
                    self->breaks[k].fetch_add(1);
                self->last[k] = buf[i];
            }
        }
        if (silent)
            self->silentCycles.fetch_add(1);
        else
            self->silentCycles = 0;
        return 0;
    }
};

} // namespace kvx::test
