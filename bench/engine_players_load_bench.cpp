// Sustained load: 64 players from files on disk (half WAV, half FLAC, half at 48 kHz and
// half at 44.1 kHz so the resampler works), each repeating its file, into 32 buses on a
// private JACK dummy server, at period 256 and then 64. Reports the xruns, the read-ahead
// underruns (goal 0 and 0) and the render load in percent (mean and peak). The run time
// per period is KVX_LOAD_SECONDS (default 20; the figure is 60). Args: period and
// players; 0 players is the reference of the same server and buses playing nothing.
#include "../tests/audio/engine/engine_test_util.h"
#include "bench_smoke.h"

#include "audio/control/player_entry.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/engine_players.h"
#include "audio/engine/wave_engine_asio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_library.h"
#include "show/show_data.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace kvx;

namespace {

// Writes one tone file per player, opens them in an AudioEngine on a dummy JACK server and samples
// the load while they play. BM_SustainedPlayers works in a fixed order: files and PlayerEntry
// records, then server, bus map and driver start, then the players, which are opened, prepared and
// started together. Its timed loop only sleeps, pumps engine events and samples, so the results
// are the counters, not the benchmark time.
constexpr int kPlayers = 64;
constexpr int kBuses = 32;

// Parity picks the format and p / 2 the rate, so four combinations repeat: 1 is WAV at 48000, 2
// FLAC at 44100, 3 WAV at 44100, 4 FLAC at 48000.
QString writeFile(const QTemporaryDir &dir, int p)
{
    const bool flac = p % 2 == 0;
    const int rate = (p / 2) % 2 == 0 ? 48000 : 44100;
    const QString path = dir.filePath(QStringLiteral("p%1.%2").arg(p).arg(flac ? "flac" : "wav"));
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = 2;
    info.format = flac ? (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE *f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    // Eight seconds of interleaved stereo: at 48000 that is 768000 floats, or 384000 frames. Each
    // tone is a whole number of hertz, so it ends on a full cycle and repeats without a jump.
    std::vector<float> frames(size_t(2 * rate * 8));
    for (size_t i = 0; i < frames.size() / 2; ++i)
        frames[2 * i] = frames[2 * i + 1]
            = 0.2f * float(std::sin(2.0 * M_PI * (200 + 10 * p) * double(i) / rate));
    sf_writef_float(f, frames.data(), sf_count_t(frames.size() / 2));
    sf_close(f);
    return path;
}

void BM_SustainedPlayers(benchmark::State &state)
{
    const int period = int(state.range(0));
    const int count = int(state.range(1)); // 0: the same server and buses without players
    const char *env = std::getenv("KVX_LOAD_SECONDS");
    const int seconds = env ? std::max(1, std::atoi(env)) : 20;
    // Declared before the engine so that it is destroyed after it: the files stay on disk as long
    // as a stream may read them.
    QTemporaryDir dir;
    std::vector<PlayerEntry> entries;
    for (int p = 1; p <= kPlayers; ++p) {
        PlayerEntry e;
        e.filePath = writeFile(dir, p);
        e.fileName = QFileInfo(e.filePath).fileName();
        e.fileDateTime = AudioFileCheck::fileDateText(e.filePath);
        // Players share the buses in turn: 1 and 33 both get bus 1, 32 and 64 both get bus 32.
        e.patch = int16_t((p - 1) % kBuses + 1);
        e.loopAll = -1;
        entries.push_back(e);
    }
    test::JackTestServer server(2 * kBuses, period, 48000, "kvxeng2_");
    if (!server.up()) {
        state.SkipWithError("jackd did not start");
        return;
    }
    ShowData show;
    AudioEngine engine(show);
    // Entry 0 is a filler, so that bus b sits at busMap[b].
    show.busMap.assign(1, BusMapping {});
    for (int b = 1; b <= kBuses; ++b) {
        BusMapping m;
        m.deviceNumber = int16_t(b);
        show.busMap.push_back(m);
    }
    engine.active().activeDriverType = 1;
    engine.active().activeAsioDevice = 0;
    // The period goes in as an exponent less 5: 256 gives 8 - 5 = 3 and 64 gives 6 - 5 = 1.
    engine.active().activeAsioBufferSize = int16_t(std::log2(period) - 5);
    engine.asio().setServerName(server.qname());
    engine.asio().setupDevices();
    // Success is -1 here, but 0 for the player calls below.
    if (engine.asio().startAsio() != -1) {
        state.SkipWithError("the JACK client did not start");
        return;
    }
    audio::AudioLibrary &lib = engine.library();
    audio::AudioDevice *dev = lib.device(engine.asio().libraryDevice());
    EnginePlayers &players = engine.players();
    std::vector<int> all;
    for (int p = 1; p <= count; ++p) {
        PlayerState &s = engine.playerTable().states[size_t(p)];
        // A player that fails either call is left out of the list, so the players counter can come
        // out below count.
        if (players.asioOpenFile(entries[size_t(p - 1)], s, p) == 0
            && players.asioPrepareBuffer(0, s, entries[size_t(p - 1)], p, 1, false, false) == 0) {
            lib.prepare(engine.asio().handles().asioDecodeStreams[size_t(p)], 2000);
            all.push_back(p);
        }
    }
    players.playPlayers(all);
    // Baselines are read after the start, so xruns while the files were being opened are not
    // charged to the sustained run.
    const uint64_t xruns0 = dev->counts().xruns;
    const uint64_t under0 = lib.readAheadUnderruns();
    double loadSum = 0, loadPeak = 0;
    int samples = 0;
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            engine.pumpEvents();
            players.guiTick();
            const double load = lib.cpuLoad();
            loadSum += load;
            loadPeak = std::max(loadPeak, load);
            ++samples;
        }
    }
    state.counters["players"] = double(all.size());
    state.counters["xruns"] = double(dev->counts().xruns - xruns0);
    state.counters["read_ahead_underruns"] = double(lib.readAheadUnderruns() - under0);
    state.counters["render_load_pct"] = samples ? loadSum / samples : 0;
    state.counters["render_load_pct_peak"] = loadPeak;
    state.counters["period_frames"] = dev->periodFrames();
    // Comes last because the counters above still read through dev and lib.
    engine.asio().freeEngine();
}
BENCHMARK(BM_SustainedPlayers)
    ->Args({ 256, 0 })
    ->Args({ 256, kPlayers })
    ->Args({ 64, 0 })
    ->Args({ 64, kPlayers })
    ->Iterations(kvx::bench::iterations(1))
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
