// The tests' JACK capture client as a process of its own, as an outside client is: it
// listens to the ports named on its command line and keeps the peak each carried, the frame
// time of the first non-zero sample and that of its last cycle in a shared CaptureState. In
// the test's own process its callback would read the program's port buffers in an order
// with the program's render thread that only the JACK server knows, which the thread checker
// cannot see. It ends when its standard input closes.
// Usage: kvx-jack-capture SERVER STATE-FD SOURCE-PORT...
#include "../capture_state.h"

#include <jack/jack.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using kvx::audio::test::CaptureState;

namespace {

jack_client_t *g_client = nullptr;
std::vector<jack_port_t *> g_ports;
CaptureState *g_state = nullptr;

int process(jack_nframes_t n, void *)
{
    const jack_nframes_t start = jack_last_frame_time(g_client);
    for (size_t p = 0; p < g_ports.size(); ++p) {
        const auto *buf = static_cast<const float *>(jack_port_get_buffer(g_ports[p], n));
        float m = 0.f;
        for (jack_nframes_t i = 0; i < n; ++i) {
            m = std::max(m, std::fabs(buf[i]));
            if (buf[i] != 0.f && g_state->firstSound.load(std::memory_order_relaxed) == 0)
                g_state->firstSound.store(start + i);
        }
        if (m > g_state->peak[p].load(std::memory_order_relaxed))
            g_state->peak[p].store(m);
    }
    g_state->frameTime.store(start + n);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    void *shared = ::mmap(nullptr, sizeof(CaptureState), PROT_READ | PROT_WRITE, MAP_SHARED,
                          std::atoi(argv[2]), 0);
    if (shared == MAP_FAILED)
        return 2;
    g_state = static_cast<CaptureState *>(shared);
    jack_status_t status;
    g_client = jack_client_open("kvx-capture", jack_options_t(JackNoStartServer | JackServerName),
                                &status, argv[1]);
    if (!g_client) {
        g_state->ready.store(-1);
        return 1;
    }
    for (int i = 3; i < argc && int(g_ports.size()) < CaptureState::kMaxPorts; ++i) {
        const std::string name = "in_" + std::to_string(g_ports.size() + 1);
        g_ports.push_back(jack_port_register(g_client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                             JackPortIsInput, 0));
    }
    jack_set_process_callback(g_client, &process, nullptr);
    bool ok = jack_activate(g_client) == 0;
    for (size_t p = 0; ok && p < g_ports.size(); ++p)
        ok = jack_connect(g_client, argv[3 + p], jack_port_name(g_ports[p])) == 0;
    g_state->ready.store(ok ? 1 : -1);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) { }
    jack_deactivate(g_client);
    jack_client_close(g_client);
    return ok ? 0 : 1;
}
