#pragma once
// A JACK client of the tests' own that listens to a program's output ports and notes the
// frame of the first sound, beside a plain reference client (its own output looped into its
// own input) that sounds from its next cycle once asked: the dummy server's frame clock is
// coarse, so a start is timed against what a plain client achieves at the same moment.
#include <jack/jack.h>

#include <atomic>
#include <cmath>
#include <string>

namespace kvx::test {

struct JackCapture
{
    jack_client_t *client = nullptr;
    jack_port_t *in = nullptr;
    jack_port_t *refIn = nullptr;
    jack_port_t *refOut = nullptr;
    std::atomic<bool> refGo { false };
    std::atomic<int64_t> firstSound { -1 };
    std::atomic<int64_t> firstRef { -1 };

    explicit JackCapture(const std::string &server)
    {
        jack_status_t status;
        client
            = jack_client_open("kvxctl-capture", jack_options_t(JackNoStartServer | JackServerName),
                               &status, server.c_str());
        if (!client)
            return;
        in = jack_port_register(client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        refIn = jack_port_register(client, "refin", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        refOut = jack_port_register(client, "refout", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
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
        first(self->in, self->firstSound);
        first(self->refIn, self->firstRef);
        return 0;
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

    // Connects every output port of the program to `in`, and the reference loop.
    bool connectProgram(const std::string &prefix = {})
    {
        const char **ports
            = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        int done = 0;
        for (int i = 0; ports && ports[i]; ++i)
            if (isProgramPort(ports[i], prefix))
                done += jack_connect(client, ports[i], jack_port_name(in)) == 0;
        jack_free(ports);
        return done > 0 && jack_connect(client, jack_port_name(refOut), jack_port_name(refIn)) == 0;
    }

private:
    static bool isProgramPort(const std::string &name, const std::string &prefix)
    {
        if (name.rfind("system:", 0) == 0 || name.rfind("kvxctl-capture:", 0) == 0)
            return false;
        return prefix.empty() || name.rfind(prefix, 0) == 0;
    }
};

} // namespace kvx::test
