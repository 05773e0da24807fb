// A cue of players from WAV files on disk started by one GO (open, prepare, play): frames
// from the GO to the first sound of the slowest player (go_to_sound_frames, mean and
// worst), the spread of the players' first sounds (start_spread_frames, goal 0) and the
// UI thread's time for the GO. Offline (the device renders when asked, the files are read
// ahead before the start) and on a private JACK dummy server of 64 ports at period 256, each
// player on a port of its own (goal: worst within one period plus 2 ms, and a GO of 64
// players within a period of a GO of one). Args: players in the cue (1 is the reference);
// on JACK also whether the cue's files were read ahead before the GO, as the program reads
// the selected cue's.
#include "../tests/audio/engine/engine_test_util.h"
#include "bench_smoke.h"

#include "audio/control/player_entry.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/engine_players.h"
#include "audio/engine/wave_engine_asio.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/decode/buffered_file_source.h"
#include "platform/audio/jack_device.h"
#include "platform/audio/offline_device.h"
#include "show/show_data.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

using namespace kvx;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 48000;
constexpr int kBuses = 32;
// A player's own port carries it at 0.5; the other player of its bus leaks in 100 dB down.
constexpr float kHeard = 1e-3f;

struct Cue
{
    QTemporaryDir dir;
    std::vector<PlayerEntry> entries;

    explicit Cue(int players)
    {
        for (int p = 1; p <= players; ++p) {
            const QString path = dir.filePath(QStringLiteral("p%1.wav").arg(p));
            SF_INFO info {};
            info.samplerate = kRate;
            info.channels = 2;
            info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
            SNDFILE *f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
            const std::vector<float> frames(size_t(2 * kRate * 5), 0.5f);
            sf_writef_float(f, frames.data(), kRate * 5);
            sf_close(f);
            PlayerEntry e;
            e.fileName = QStringLiteral("p%1.wav").arg(p);
            e.filePath = path;
            e.fileDateTime = AudioFileCheck::fileDateText(path);
            // Two players a bus, hard left and hard right: a port for each.
            e.patch = int16_t((p + 1) / 2);
            e.pan = int16_t(p % 2 ? -100 : 100);
            entries.push_back(e);
        }
    }
};

void busMap(ShowData &show)
{
    show.busMap.assign(1, BusMapping {});
    for (int b = 1; b <= kBuses; ++b) {
        BusMapping m;
        m.deviceNumber = int16_t(b);
        show.busMap.push_back(m);
    }
}

// The GO of the audio control: open, prepare and start every player of the cue.
double go(AudioEngine &engine, Cue &cue)
{
    EnginePlayers &players = engine.players();
    const auto t0 = Clock::now();
    std::vector<int> started;
    for (size_t i = 0; i < cue.entries.size(); ++i) {
        const int p = int(i) + 1;
        PlayerState &s = engine.playerTable().states[size_t(p)];
        if (players.asioOpenFile(cue.entries[i], s, p) == 0
            && players.asioPrepareBuffer(0, s, cue.entries[i], p, 1, true, false) == 0)
            started.push_back(p);
    }
    players.playPlayers(started);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void stopAll(AudioEngine &engine, int players)
{
    for (int p = 1; p <= players; ++p)
        engine.players().stopPlayer(engine.playerTable().states[size_t(p)], p, false);
    engine.pumpEvents();
}

void report(benchmark::State &state, double total, double worst, double spread, double ui,
            int64_t runs)
{
    state.counters["go_to_sound_frames"] = total / double(runs);
    state.counters["go_to_sound_frames_worst"] = worst;
    state.counters["start_spread_frames"] = spread;
    state.counters["go_ui_ms"] = ui / double(runs);
}

void BM_PlayersGoToSoundOffline(benchmark::State &state)
{
    const int n = int(state.range(0));
    Cue cue(n);
    ShowData show;
    AudioEngine engine(show);
    busMap(show);
    engine.active().activeDriverType = 1;
    engine.asio().startOffline(kRate, kBuses);
    audio::OfflineDevice *off = engine.library().offlineDevice(engine.asio().libraryDevice());
    const int ch = 2 * kBuses;
    std::vector<float> out(size_t(audio::kBlockFrames * ch));
    double total = 0, worst = 0, spread = 0, ui = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        stopAll(engine, n);
        off->render(audio::kBlockFrames, out.data());
        ui += go(engine, cue);
        std::vector<int64_t> first(size_t(n), -1);
        int64_t frames = 0;
        while (std::count(first.begin(), first.end(), -1) > 0 && frames < kRate) {
            off->render(audio::kBlockFrames, out.data());
            for (int i = 0; i < audio::kBlockFrames; ++i)
                for (int b = 0; b < n; ++b)
                    if (first[size_t(b)] < 0 && std::fabs(out[size_t(i * ch + b)]) > kHeard)
                        first[size_t(b)] = frames + i;
            frames += audio::kBlockFrames;
        }
        const auto [lo, hi] = std::minmax_element(first.begin(), first.end());
        total += double(*hi);
        worst = std::max(worst, double(*hi));
        spread = std::max(spread, double(*hi - *lo));
        ++runs;
    }
    report(state, total, worst, spread, ui, runs);
}
BENCHMARK(BM_PlayersGoToSoundOffline)
    ->Arg(1)
    ->Arg(16)
    ->Iterations(kvx::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

// Listens to the left port of each bus: the frame time of its first non-zero sample.
class Listener
{
public:
    Listener(const std::string &server, const std::vector<std::string> &sources)
        : m_first(sources.size())
    {
        jack_status_t status;
        m_client
            = jack_client_open("kvxeng2-listen", jack_options_t(JackNoStartServer | JackServerName),
                               &status, server.c_str());
        if (!m_client)
            return;
        for (size_t i = 0; i < sources.size(); ++i)
            m_ports.push_back(jack_port_register(m_client, ("in_" + std::to_string(i)).c_str(),
                                                 JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
        jack_set_process_callback(m_client, &Listener::process, this);
        jack_activate(m_client);
        for (size_t i = 0; i < sources.size(); ++i)
            jack_connect(m_client, sources[i].c_str(), jack_port_name(m_ports[i]));
    }
    ~Listener()
    {
        if (m_client) {
            jack_deactivate(m_client);
            jack_client_close(m_client);
        }
    }
    bool ok() const { return m_client != nullptr; }
    void reset()
    {
        for (auto &f : m_first)
            f.store(0);
    }
    uint32_t first(size_t i) const { return m_first[i].load(); }
    bool all() const
    {
        return std::all_of(m_first.begin(), m_first.end(),
                           [](const auto &f) { return f.load() != 0; });
    }
    uint32_t now() const { return jack_frame_time(m_client); }

private:
    static int process(jack_nframes_t n, void *arg)
    {
        auto *self = static_cast<Listener *>(arg);
        const jack_nframes_t start = jack_last_frame_time(self->m_client);
        for (size_t p = 0; p < self->m_ports.size(); ++p) {
            const auto *buf = static_cast<const float *>(jack_port_get_buffer(self->m_ports[p], n));
            if (self->m_first[p].load(std::memory_order_relaxed) != 0)
                continue;
            for (jack_nframes_t i = 0; i < n; ++i)
                if (std::fabs(buf[i]) > kHeard) {
                    self->m_first[p].store(start + i);
                    break;
                }
        }
        return 0;
    }

    jack_client_t *m_client = nullptr;
    std::vector<jack_port_t *> m_ports;
    std::vector<std::atomic<uint32_t>> m_first;
};

void BM_PlayersGoToSoundJack(benchmark::State &state)
{
    const int n = int(state.range(0));
    const bool readAhead = state.range(1) != 0;
    test::JackTestServer server(2 * kBuses, 256, kRate, "kvxeng2_");
    if (!server.up()) {
        state.SkipWithError("jackd did not start");
        return;
    }
    Cue cue(n);
    ShowData show;
    AudioEngine engine(show);
    busMap(show);
    engine.active().activeDriverType = 1;
    engine.active().activeAsioDevice = 0;
    engine.active().activeAsioBufferSize = 3; // 256 frames
    engine.asio().setServerName(server.qname());
    engine.asio().setupDevices();
    if (engine.asio().startAsio() != -1) {
        state.SkipWithError("the JACK client did not start");
        return;
    }
    audio::JackDevice *jack = engine.library().jackDevice(engine.asio().libraryDevice());
    std::vector<std::string> ports;
    for (int b = 0; b < n; ++b)
        ports.push_back(jack->portName(b));
    std::vector<QString> files;
    for (const PlayerEntry &e : cue.entries)
        files.push_back(e.filePath);
    Listener listen(server.name(), ports);
    const auto wait = [](auto done) {
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (!done() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    double total = 0, worst = 0, spread = 0, ui = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        stopAll(engine, n);
        if (readAhead) {
            engine.library().readAheadFiles(files, kRate);
            audio::BufferedFileSource::waitForReadAhead(2000);
        }
        const uint32_t stoppedAt = listen.now();
        wait([&] { return listen.now() - stoppedAt > 1024; });
        listen.reset();
        const uint32_t at = listen.now();
        ui += go(engine, cue);
        wait([&] { return listen.all(); });
        uint32_t lo = UINT32_MAX, hi = 0;
        for (int b = 0; b < n; ++b) {
            lo = std::min(lo, listen.first(size_t(b)));
            hi = std::max(hi, listen.first(size_t(b)));
        }
        const double frames = std::max(0.0, double(int32_t(hi - at)));
        total += frames;
        worst = std::max(worst, frames);
        spread = std::max(spread, double(hi - lo));
        ++runs;
    }
    report(state, total, worst, spread, ui, runs);
    state.counters["period_frames"] = jack->periodFrames();
    engine.asio().freeEngine();
}
BENCHMARK(BM_PlayersGoToSoundJack)
    ->Args({ 1, 0 })
    ->Args({ 16, 0 })
    ->Args({ 64, 0 })
    ->Args({ 1, 1 })
    ->Args({ 64, 1 })
    ->Iterations(kvx::bench::iterations(20))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
