// The audio engine's two speed figures: the peak-file scan of a 10-minute 48 kHz stereo
// file against the plain decode of the same file (peak_scan_realtime_factor beside
// decode_realtime_factor, both on wall time as the scan runs on a worker thread), and the
// start of driver 1 on a dummy JACK server with 32 buses.
#include "qt_bench_main.h"

#include "audio/engine/audio_engine.h"
#include "audio/engine/peak_file.h"
#include "audio/engine/peak_file_writer.h"
#include "audio/engine/wave_engine_asio.h"
#include "bench_smoke.h"
#include "platform/audio/decode/decoder.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

#include "../tests/audio/engine/engine_test_util.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Used twice: as the length sox makes and as the audio time peakScan credits to each scan, so the
// two can't drift apart.
constexpr int kSeconds = 600;

struct Files
{
    QTemporaryDir dir;
    // Gives an empty path when sox fails; decode and peakScan then skip their benchmark with an
    // error instead of timing nothing.
    QString make(const QString &name)
    {
        const QString path = dir.filePath(name);
        const QStringList args { "-n",   "-r",  "48000", "-c",    "2",
                                 "-b",   "16",  path,    "synth", QString::number(kSeconds),
                                 "sine", "440", "vol",   "0.5" };
        return kvx::test::runProgram("sox", args) ? path : QString();
    }
    QString wav = make(QStringLiteral("ten.wav"));
    QString flac = make(QStringLiteral("ten.flac"));
};

// Both files are made on the first call, before any timed loop, and shared by the four benchmarks
// so that scan and decode read the same audio.
Files &files()
{
    static Files f;
    return f;
}

void decode(benchmark::State &state, const QString &path)
{
    if (path.isEmpty())
        return state.SkipWithError("sox could not make the file");
    std::vector<float> block(4096 * 2);
    double seconds = 0;
    for (auto _ : state) {
        auto d = kvx::audio::openDecoder(path);
        int64_t frames = 0;
        for (int64_t n; (n = d->read(block.data(), 4096)) > 0;)
            frames += n;
        benchmark::DoNotOptimize(block.data());
        // Counts the frames really delivered: 28,800,000 frames at 48000 Hz add 600 s.
        seconds += double(frames) / d->info().sampleRate;
    }
    state.counters["decode_realtime_factor"]
        = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

void peakScan(benchmark::State &state, const QString &path)
{
    if (path.isEmpty())
        return state.SkipWithError("sox could not make the file");
    double seconds = 0;
    for (auto _ : state) {
        // 0 is success; any other result ends the benchmark with an error, so a failed scan never
        // enters the figure.
        if (kvx::PeakFileWriter::writePeakFile(path, false, nullptr) != 0)
            return state.SkipWithError("peak file not written");
        // The scan reports no frame count here, so the nominal length is added: ten scans credit
        // 6000 s.
        seconds += kSeconds;
        // Each pass must start without the peak file of the one before. The clock is stopped so
        // that deleting it doesn't count as scan time.
        state.PauseTiming();
        QFile::remove(kvx::PeakFile::pathFor(path));
        state.ResumeTiming();
    }
    state.counters["peak_scan_realtime_factor"]
        = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}

void BM_DecodeWav(benchmark::State &s)
{
    decode(s, files().wav);
}
void BM_PeakScanWav(benchmark::State &s)
{
    peakScan(s, files().wav);
}
void BM_DecodeFlac(benchmark::State &s)
{
    decode(s, files().flac);
}
void BM_PeakScanFlac(benchmark::State &s)
{
    peakScan(s, files().flac);
}
// The count is worked out while the program's static objects are set up, so KVX_BENCH_SMOKE must
// be in the environment before it starts. Ten passes become one then.
BENCHMARK(BM_DecodeWav)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kvx::bench::iterations(10))
    ->UseRealTime();
BENCHMARK(BM_PeakScanWav)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kvx::bench::iterations(10))
    ->UseRealTime();
BENCHMARK(BM_DecodeFlac)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kvx::bench::iterations(10))
    ->UseRealTime();
BENCHMARK(BM_PeakScanFlac)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kvx::bench::iterations(10))
    ->UseRealTime();

// Driver 1 from nothing to running: probe, period, client, 32 bus mixers bound to 32
// pairs, ports connected.
void BM_EngineStartJack32Buses(benchmark::State &state)
{
    // 64 ports are 32 stereo pairs, one for each bus. Declared before the engine, so the server
    // outlives it when the function ends or returns early.
    kvx::test::JackTestServer server(64);
    if (!server.up())
        return state.SkipWithError("jackd did not come up");
    kvx::RecordingPrompter prompter;
    kvx::ShowData show;
    // Buses count from 1, so entry 0 is only a placeholder. The loop appends buses 1 to 32 at
    // their own index, each on the device pair of the same number, which leaves 33 entries.
    show.busMap.resize(1);
    for (int16_t b = 1; b <= 32; ++b) {
        kvx::BusMapping bus;
        bus.deviceNumber = b;
        show.busMap.push_back(bus);
    }
    kvx::AudioEngine engine(show);
    // The private server's name and the driver choice must be set before the first restart, which
    // reads them to find its device.
    engine.asio().setServerName(server.qname());
    engine.active().activeDriverType = 1;
    engine.active().activeAsioDevice = 0;
    engine.active().activeAsioBufferSize = 3; // the server's own 256: no period change
    for (auto _ : state) {
        engine.restartAudioSystem();
        // -1 means running. The device count is checked as well, so a start with fewer than 32
        // pairs can't pass as a fast one.
        if (engine.audioEngineRunning != -1 || engine.deviceCount != 32)
            return state.SkipWithError("engine did not start");
        // Shutting down untimed lets every pass measure a start from nothing rather than a restart
        // of a running engine.
        state.PauseTiming();
        engine.shutdownAudioSystem();
        state.ResumeTiming();
    }
    // A start can succeed and still have put up a message. Any recorded one fails the benchmark,
    // with the first as its error text.
    if (!prompter.messages.empty())
        state.SkipWithError(prompter.messages[0].text.toStdString().c_str());
}
// Wall time, since a start also waits for work done outside this thread, which CPU time would
// miss.
BENCHMARK(BM_EngineStartJack32Buses)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kvx::bench::iterations(5))
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp(argc, argv);
}
