#pragma once
// A JACK client of the tests' own that listens to a program's output ports and notes the
// frame of the first sound on each of its inputs, beside a plain reference client (its own
// output looped into its own input) that sounds from its next cycle once asked: the dummy
// server's frame clock is coarse, so a start is timed against what a plain client achieves
// at the same moment. The process callback runs on the server's thread.
#include "first_sound_log.h"
#include "platform/rt/thread_nice.h"

#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

namespace kvx::test {

struct JackCapture : FirstSoundLog
{
    jack_client_t *client = nullptr;
    std::vector<jack_port_t *> ins;
    jack_port_t *refIn = nullptr;
    jack_port_t *refOut = nullptr;

    explicit JackCapture(const std::string &server, int inputs = 1)
        : FirstSoundLog(inputs)
    {
        client = open("kvxctl-capture", server);
        if (!client)
            return;
        for (int i = 0; i < inputs; ++i)
            ins.push_back(jack_port_register(client, ("in_" + std::to_string(i)).c_str(),
                                             JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
        refIn = jack_port_register(client, "refin", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        refOut = jack_port_register(client, "refout", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        m_buffers.resize(ins.size());
        jack_set_process_callback(client, &JackCapture::process, this);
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
        std::fill(out, out + n, self->refGo.load() ? 0.5f : 0.f);
        for (size_t k = 0; k < self->ins.size(); ++k)
            self->m_buffers[k] = static_cast<const float *>(jack_port_get_buffer(self->ins[k], n));
        const auto *ref = static_cast<const float *>(jack_port_get_buffer(self->refIn, n));
        self->listen(self->m_buffers.data(), ref, int(n),
                     int64_t(jack_last_frame_time(self->client)));
        return 0;
    }

    // Ready for another start: the reference silent, nothing heard. False when the listener
    // did not come round to it (its server stopped or stalled).
    bool reset()
    {
        askReset();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!resetDone() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return resetDone();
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
    static jack_client_t *open(const char *name, const std::string &server)
    {
        jack_status_t status;
        jack_client_t *c = jack_client_open(
            name, jack_options_t(JackNoStartServer | JackServerName), &status, server.c_str());
        // Ahead of ordinary work, as the program's own render thread (see FirstSamples).
        if (c)
            jack_set_thread_init_callback(
                c, [](void *) { rt::raiseThisThread(); }, nullptr);
        return c;
    }

    static bool isProgramPort(const std::string &name, const std::string &prefix)
    {
        if (name.rfind("system:", 0) == 0 || name.rfind("kvxctl-capture:", 0) == 0)
            return false;
        return prefix.empty() || name.rfind(prefix, 0) == 0;
    }

    std::vector<const float *> m_buffers; // the listener's, per cycle
};

} // namespace kvx::test
