#pragma once
// A JACK client of the tests' own that listens to a program's output ports and notes the
// frame of the first sound on each of its inputs, beside a plain reference client (its own
// output looped into its own input) that sounds from its next cycle once asked: the dummy
// server's frame clock is coarse, so a start is timed against what a plain client achieves
// at the same moment. The process callback runs on the server's thread.
#include "platform/rt/thread_nice.h"

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kvx::test {

struct JackCapture
{
    jack_client_t *client = nullptr;
    std::vector<jack_port_t *> ins;
    jack_port_t *refIn = nullptr;
    jack_port_t *refOut = nullptr;
    std::atomic<bool> refGo { false };
    std::unique_ptr<std::atomic<int64_t>[]> first; // per input, -1 until it sounds
    std::atomic<int64_t> firstRef { -1 };

    explicit JackCapture(const std::string &server, int inputs = 1)
        : first(new std::atomic<int64_t>[size_t(inputs)])
    {
        for (int i = 0; i < inputs; ++i)
            first[size_t(i)] = -1;
        jack_status_t status;
        client
            = jack_client_open("kvxctl-capture", jack_options_t(JackNoStartServer | JackServerName),
                               &status, server.c_str());
        if (!client)
            return;
        for (int i = 0; i < inputs; ++i)
            ins.push_back(jack_port_register(client, ("in_" + std::to_string(i)).c_str(),
                                             JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
        refIn = jack_port_register(client, "refin", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        refOut = jack_port_register(client, "refout", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client, &JackCapture::process, this);
        // Ahead of ordinary work, as the program's own render thread (see FirstSamples).
        jack_set_thread_init_callback(
            client, [](void *) { rt::raiseThisThread(); }, nullptr);
        jack_activate(client);
    }
    ~JackCapture()
    {
        if (client)
            jack_client_close(client);
    }
    JackCapture(const JackCapture &) = delete;
    JackCapture &operator=(const JackCapture &) = delete;

    // Render thread of the server.
    static int process(jack_nframes_t n, void *arg)
    {
        auto *self = static_cast<JackCapture *>(arg);
        auto *out = static_cast<float *>(jack_port_get_buffer(self->refOut, n));
        for (jack_nframes_t i = 0; i < n; ++i)
            out[i] = self->refGo.load() ? 0.5f : 0.f;
        const int64_t start = int64_t(jack_last_frame_time(self->client));
        auto first = [&](jack_port_t *port, std::atomic<int64_t> &at) {
            const auto *buf = static_cast<const float *>(jack_port_get_buffer(port, n));
            if (at.load() < 0)
                for (jack_nframes_t i = 0; i < n; ++i)
                    if (std::fabs(buf[i]) > 1e-3f) {
                        at = start + int64_t(i);
                        break;
                    }
        };
        for (size_t k = 0; k < self->ins.size(); ++k)
            first(self->ins[k], self->first[k]);
        first(self->refIn, self->firstRef);
        return 0;
    }

    // The first sound on any input, and on the input that sounded last (-1: not yet).
    int64_t firstSound() const { return pick(false); }
    int64_t lastFirstSound() const { return pick(true); }

    // Ready for another start: nothing heard, the reference silent.
    void reset()
    {
        refGo = false;
        for (size_t k = 0; k < ins.size(); ++k)
            first[k] = -1;
        firstRef = -1;
    }

    // The output ports of other clients (`prefix` such as "kvxpro3:", empty for any), the
    // server's own left out.
    int programPorts(const std::string &prefix = {}) const
    {
        const char **ports
            = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        int n = 0;
        for (int i = 0; ports && ports[i]; ++i)
            n += isProgramPort(ports[i], prefix);
        jack_free(ports);
        return n;
    }

    // Connects the program's output ports, `perInput` of them (in their order) to each
    // input, and the reference loop.
    bool connectProgram(const std::string &prefix = {}, int perInput = INT_MAX)
    {
        const char **ports
            = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        int done = 0;
        int seen = 0;
        for (int i = 0; ports && ports[i]; ++i) {
            if (!isProgramPort(ports[i], prefix))
                continue;
            const size_t k = size_t(seen++ / perInput);
            if (k < ins.size())
                done += jack_connect(client, ports[i], jack_port_name(ins[k])) == 0;
        }
        jack_free(ports);
        return done > 0 && jack_connect(client, jack_port_name(refOut), jack_port_name(refIn)) == 0;
    }

    // Ports connected to input `input` (0 when the capture has no such input).
    int connections(int input = 0) const
    {
        if (size_t(input) >= ins.size())
            return 0;
        const char **ports = jack_port_get_connections(ins[size_t(input)]);
        int n = 0;
        for (int i = 0; ports && ports[i]; ++i)
            ++n;
        jack_free(ports);
        return n;
    }

private:
    int64_t pick(bool last) const
    {
        int64_t at = -1;
        for (size_t k = 0; k < ins.size(); ++k) {
            const int64_t f = first[k].load();
            if (f < 0 && last)
                return -1;
            if (f >= 0)
                at = at < 0 ? f : (last ? std::max(at, f) : std::min(at, f));
        }
        return at;
    }

    static bool isProgramPort(const std::string &name, const std::string &prefix)
    {
        if (name.rfind("system:", 0) == 0 || name.rfind("kvxctl-capture:", 0) == 0)
            return false;
        return prefix.empty() || name.rfind(prefix, 0) == 0;
    }
};

} // namespace kvx::test
