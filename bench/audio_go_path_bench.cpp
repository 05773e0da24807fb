// GO to first sample through the whole path on a private JACK dummy server at period 256:
// the Space key into the cue list's operator, the cue list's GO, the audio cue (open,
// prepare, start every player), the engine. Frames from the moment of the key to the first
// sound of the slowest player, counted behind a plain client that sounds from the first
// cycle beginning at or after the key (the server's own time of the cycle's start, not the
// moment the client runs in it: the server wakes its clients side by side, and a busy
// machine wakes the plain one anywhere from 10 us to milliseconds into the cycle, after the
// program may have begun its cycle before the key):
// go_to_sound_frames (mean) and
// go_to_sound_frames_worst, goal worst <= one period + 2 ms (352 frames), over 30 GOs (200
// for files not read ahead); go_late, the GOs heard a period or more behind; go_ui_ms, the UI
// thread's time for the key (mean), go_ui_ms_worst, and go_ui_ms_first (the case's first GO).
// Args: players in the cue (1 is the reference), and how the cue was made ready: 0 not at
// all, 1 preloaded ("PBP"), 2 read ahead as the program does for the selected cue.
#include "../tests/audio/control/jack_capture.h"
#include "../tests/audio/control/one_cue_list.h"
#include "../tests/audio/engine/engine_test_util.h"
#include "bench_smoke.h"

#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/wave_engine_asio.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "platform/audio/decode/buffered_file_source.h"
#include "platform/audio/decode/sndfile_library.h"
#include "platform/rt/thread_nice.h"
#include "platform/timer/virtual_timer_clock.h"
#include "show/player_entry_table.h"
#include "show/show_data.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

using namespace kvx;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 48000;
constexpr int kPeriod = 256;

// The plain client: one output, into the listener's reference input, sounding from the first
// cycle that begins at or after `keyAt` (the server's time; 0: none).
struct PlainClient
{
    jack_client_t *client = nullptr;
    jack_port_t *out = nullptr;
    std::atomic<jack_time_t> keyAt { 0 };

    explicit PlainClient(const std::string &server)
    {
        jack_status_t status;
        client = jack_client_open("kvxgo-plain", jack_options_t(JackNoStartServer | JackServerName),
                                  &status, server.c_str());
        if (!client)
            return;
        jack_set_thread_init_callback(
            client, [](void *) { rt::raiseThisThread(); }, nullptr);
        out = jack_port_register(client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(
            client,
            [](jack_nframes_t n, void *arg) {
                auto *self = static_cast<PlainClient *>(arg);
                auto *buf = static_cast<float *>(jack_port_get_buffer(self->out, n));
                const jack_time_t key = self->keyAt.load();
                jack_nframes_t frames = 0;
                jack_time_t start = 0, next = 0;
                float period = 0;
                const bool sound = key != 0
                    && jack_get_cycle_times(self->client, &frames, &start, &next, &period) == 0
                    && start >= key;
                std::fill(buf, buf + n, sound ? 0.5f : 0.f);
                return 0;
            },
            this);
        jack_activate(client);
    }
    ~PlainClient()
    {
        if (client)
            jack_client_close(client);
    }
    // Its output in place of the listener's own loop.
    bool feed(const test::JackCapture &capture) const
    {
        if (!client || !out)
            return false;
        jack_disconnect(capture.client, jack_port_name(capture.refOut),
                        jack_port_name(capture.refIn));
        return jack_connect(client, jack_port_name(out), jack_port_name(capture.refIn)) == 0;
    }
};

template<typename F> bool waitFor(F done, int ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!done() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return done();
}

void BM_KeyToFirstSampleJack(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int64_t mode = state.range(1);
    test::JackTestServer server(2 * std::min(n, 16), kPeriod, kRate, "kvxctl1_");
    if (!server.up()) {
        state.SkipWithError("jackd did not start");
        return;
    }
    QTemporaryDir dir;
    ShowData show;
    VirtualTimerClock clock;
    AudioEngine engine(show, &clock);
    show.busMap.assign(1, BusMapping {});
    PlayerEntryTable entries;
    entries.redim(64, 1);
    // At most 16 pairs: more players share them.
    const int pairs = std::min(n, 16);
    for (int p = 1; p <= pairs; ++p) {
        BusMapping bus;
        bus.deviceNumber = int16_t(p);
        show.busMap.push_back(bus);
    }
    for (int p = 1; p <= n; ++p) {
        PlayerEntry e;
        e.filePath = dir.filePath(QStringLiteral("p%1.wav").arg(p));
        if (!test::runProgram(QStringLiteral("sox"),
                              { "-n", "-r", QString::number(kRate), "-c", "2", e.filePath, "synth",
                                "5", "sine", "500" })) {
            state.SkipWithError("sox did not write the tone");
            return;
        }
        e.fileName = QStringLiteral("p%1.wav").arg(p);
        e.fileDateTime = AudioFileCheck::fileDateText(e.filePath);
        e.patch = int16_t((p - 1) % pairs + 1);
        entries.set(p, 1, e);
    }
    engine.active().activeAsioBufferSize = 3; // 256 frames
    PlainClient plain(server.name());
    if (!test::startOnJack(engine, server.qname())) {
        state.SkipWithError("the JACK client did not start");
        return;
    }
    AudioControl control(engine, entries, &clock);

    test::OneCueList one(engine, control);
    CueList &list = one.list;
    CueListModel rows(list);
    CueListOperator op(list, rows);

    test::JackCapture capture(server.name(), std::min(n, 16));
    if (!capture.client || !capture.connectProgram({}, 2) || !plain.feed(capture)) {
        state.SkipWithError("the capture client did not connect");
        return;
    }
    // The program opens libsndfile while its splash waits; opened here the first GO does
    // not pay for it either.
    if (!audio::SndfileLibrary::get()) {
        state.SkipWithError("libsndfile did not open");
        return;
    }
    std::mt19937 random(1);
    std::uniform_int_distribution<int> phase(0, kPeriod * 1000000 / kRate);
    double total = 0, worst = 0, ui = 0, uiWorst = 0, uiFirst = 0;
    int64_t runs = 0, late = 0;
    for (auto _ : state) {
        control.stopAllPlayers();
        engine.pumpEvents();
        list.resetForNewShow();
        if (mode == 1)
            control.preloadPlayerEntry(1, 1);
        else if (mode == 2) {
            // As the program does when the cue is selected: its files read ahead.
            control.readAheadCue(1, 1);
            audio::BufferedFileSource::waitForReadAhead(2000);
        }
        // Silence on every port, and the read-ahead of a preload filled, as when the
        // operator presses GO a moment after the cue was made ready.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        plain.keyAt = 0;
        if (!capture.reset()) {
            state.SkipWithError("the capture client stopped listening");
            return;
        }
        // The reset returns just after a cycle: the key then goes somewhere in a later
        // period, as an operator's does, not at one place in it.
        std::this_thread::sleep_for(std::chrono::microseconds(10000 + phase(random)));
        capture.refGo = true; // noted from the cycle that hears the plain client
        plain.keyAt = jack_get_time();
        const auto t0 = Clock::now();
        int key = CueListOperator::KeySpace;
        int shift = 0;
        op.keyDown(key, shift);
        const double uiMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (runs == 0)
            uiFirst = uiMs;
        ui += uiMs;
        uiWorst = std::max(uiWorst, uiMs);
        op.keyUp(CueListOperator::KeySpace);
        if (!waitFor([&] { return capture.lastFirstSound() >= 0 && capture.firstRef.load() >= 0; },
                     2000)) {
            state.SkipWithError("no sound");
            return;
        }
        const double behind
            = std::max(0.0, double(capture.lastFirstSound() - capture.firstRef.load()));
        total += behind;
        worst = std::max(worst, behind);
        late += behind >= kPeriod ? 1 : 0;
        ++runs;
    }
    state.counters["go_to_sound_frames"] = total / double(runs);
    state.counters["go_to_sound_frames_worst"] = worst;
    state.counters["go_late"] = double(late);
    state.counters["go_ui_ms"] = ui / double(runs);
    state.counters["go_ui_ms_worst"] = uiWorst;
    state.counters["go_ui_ms_first"] = uiFirst;
    state.counters["period_frames"] = kPeriod;
    control.stopAllPlayers();
    engine.asio().freeEngine();
}
// Files not read ahead are the GO's hardest case: their worst is taken over 200 GOs.
BENCHMARK(BM_KeyToFirstSampleJack)
    ->Args({ 1, 0 })
    ->Args({ 16, 0 })
    ->Args({ 64, 0 })
    ->Iterations(kvx::bench::iterations(200))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyToFirstSampleJack)
    ->Args({ 1, 1 })
    ->Args({ 16, 1 })
    ->Args({ 64, 1 })
    ->Args({ 1, 2 })
    ->Args({ 16, 2 })
    ->Args({ 64, 2 })
    ->Iterations(kvx::bench::iterations(30))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
