// Mixing throughput of the audio library on one core at 48 kHz, in-memory float sources.
// realtime_factor: 64 stereo players, each into one of 32 stereo buses, volumes sliding.
// realtime_factor_multi: the same players, each split to all 32 buses (64 outputs) with
// its own matrix levels. ratio_to_reference: the library's factor as a share of a tight,
// vectorised loop doing the same work, the two taking turns in the same run, against the
// fastest build of that loop (-O2 or -O3, at the baseline vector width or AVX2; named in
// each label) (goal: at least 0.8 for both).
// BM_FilePlayers: the show's own path, the same 64 players as file streams (4 s WAV files,
// read ahead, read through their one-second rings): arg 0 one bus each, arg 1 the matrix
// holding still, arg 2 the matrix with every level sliding (a fade of every player), arg 3
// the matrix holding still with every player looping over its whole file held in memory
// (the loops of a show once decoded; its reference loops over the same 4 s).
// The reference runs the same loop over the same files' samples, each looping over a
// second (a ring's size, so both read as much memory). The feeder's work is left out: the
// rendering pauses while it tops the rings up, and underruns (counted) must stay 0.
#include "bench_smoke.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/decode/buffered_file_source.h"
#include "platform/audio/decode/wav_writer.h"
#include "platform/audio/offline_device.h"
#include "platform/audio/sync_context.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

using namespace kvx::audio;

// The plain reference's inner loop, one build per set of flags (bench/mix_reference_loop.cpp).
#define KVX_DECLARE_REFERENCE_LOOP(name)                                                           \
    void name(float *__restrict l, float *__restrict r, const float *__restrict src, int n,        \
              float gl, float gr, float stepL, float stepR);
KVX_DECLARE_REFERENCE_LOOP(mixReferenceO2)
KVX_DECLARE_REFERENCE_LOOP(mixReferenceO2Avx2)
KVX_DECLARE_REFERENCE_LOOP(mixReferenceO3)
KVX_DECLARE_REFERENCE_LOOP(mixReferenceO3Avx2)
#undef KVX_DECLARE_REFERENCE_LOOP

namespace {

constexpr int kRate = 48000;
constexpr int kPlayers = 64;
constexpr int kBuses = 32;

// Noise-like stereo material, different per player.
std::vector<float> playerFrames(int player, int frames)
{
    std::vector<float> v(size_t(frames) * 2);
    uint32_t x = 0x9E3779B9u * uint32_t(player + 1);
    for (float &s : v) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s = float(int32_t(x)) * (0.25f / 2147483648.f);
    }
    return v;
}

std::unique_ptr<FrameSource> playerSource(int player)
{
    // 8192 frames, looping: the players stay in cache, so the figure measures mixing rather
    // than memory bandwidth.
    return std::make_unique<MemorySource>(playerFrames(player, 8192), 2, kRate, true);
}

struct Rig
{
    using MakePlayer = std::function<Handle(AudioLibrary &, int)>;

    AudioLibrary lib;
    DeviceId dev = 0;
    OfflineDevice *off = nullptr;
    std::vector<Handle> buses;
    std::vector<Handle> players;
    std::vector<Handle> splits;

    static Handle memoryPlayer(AudioLibrary &lib, int p)
    {
        Handle h = 0;
        lib.createStream(playerSource(p), kNoSoundDevice, h);
        return h;
    }

    // The matrix levels of split `k` (player k / kBuses into bus k % kBuses), times `f`.
    static std::vector<float> levels(size_t k, float f)
    {
        const int p = int(k) / kBuses, b = int(k) % kBuses;
        const float l = std::pow(10.f, -float((p + b) % 40) / 20.f);
        const float r = std::pow(10.f, -float((p + 2 * b) % 40) / 20.f);
        return { f * l, 0.f, 0.f, f * r };
    }

    explicit Rig(bool multi, const MakePlayer &makePlayer = memoryPlayer)
    {
        lib.setVolumeCurve(Curve::Logarithmic);
        lib.openOfflineDevice(kRate, 2 * kBuses, dev);
        off = lib.offlineDevice(dev);
        off->start();
        for (int b = 0; b < kBuses; ++b) {
            Handle m = 0;
            lib.createMixer(kRate, 2, MixerFlag::NonStop, kNoSoundDevice, m);
            lib.bindOutput(dev, 2 * b, m);
            buses.push_back(m);
        }
        for (int p = 0; p < kPlayers; ++p) {
            const Handle h = makePlayer(lib, p);
            players.push_back(h);
            if (!multi) {
                lib.mixerAdd(buses[size_t(p % kBuses)], h, 0);
                continue;
            }
            for (int b = 0; b < kBuses; ++b) {
                Handle s = 0;
                lib.createSplit(h, kNoSoundDevice, s);
                lib.mixerAdd(buses[size_t(b)], s, MixFlag::Matrix);
                splits.push_back(s);
                lib.setMatrix(s, levels(splits.size() - 1, 1.f));
            }
        }
    }
};

// -O2 and -O3, each at the compiler's baseline vector width and at the library's (AVX2).
using ReferenceLoop = void (*)(float *__restrict, float *__restrict, const float *__restrict, int,
                               float, float, float, float);

struct ReferenceBuild
{
    const char *flags;
    ReferenceLoop loop;
    bool avx2;
};
const ReferenceBuild kReferenceBuilds[] = {
    { "-O2", mixReferenceO2, false },
    { "-O2 -mavx2", mixReferenceO2Avx2, true },
    { "-O3", mixReferenceO3, false },
    { "-O3 -mavx2", mixReferenceO3Avx2, true },
};

// The builds this CPU runs.
std::vector<const ReferenceBuild *> referenceBuilds()
{
    std::vector<const ReferenceBuild *> out;
    for (const ReferenceBuild &b : kReferenceBuilds) {
#if defined(__x86_64__) && defined(__GNUC__)
        if (b.avx2 && !__builtin_cpu_supports("avx2"))
            continue;
#endif
        out.push_back(&b);
    }
    return out;
}

// The yardstick: the same two workloads as tight loops with no library around them,
// written so the compiler vectorises them (contiguous spans, the source's wrap handled
// outside the inner loop, the same gains and ramps). The library's figures are reported
// as a share of these, measured side by side in the same run, against the fastest build of
// the loop.
struct Reference
{
    std::vector<std::vector<float>> sources;
    std::vector<float> out = std::vector<float>(size_t(2 * kBuses) * kBlockFrames);
    std::vector<float> gains = std::vector<float>(kPlayers, 1.f);
    std::vector<float> matrix; // players x buses x 2 (left, right)
    int len = 0;
    int pos = 0;
    ReferenceLoop loop = mixReferenceO3;

    // `frames`: each player's first frames, looped; 0 for the memory players' sources.
    explicit Reference(int frames = 0)
    {
        for (int p = 0; p < kPlayers; ++p) {
            if (frames > 0) {
                sources.push_back(playerFrames(p, frames));
            } else {
                auto src = playerSource(p);
                std::vector<float> v(size_t(src->lengthFrames()) * 2);
                src->read(v.data(), src->lengthFrames());
                sources.push_back(std::move(v));
            }
            for (int b = 0; b < kBuses; ++b) {
                matrix.push_back(std::pow(10.f, -float((p + b) % 40) / 20.f));
                matrix.push_back(std::pow(10.f, -float((p + 2 * b) % 40) / 20.f));
            }
        }
        len = int(sources[0].size() / 2);
    }

    // One block: every player ramps its volume into one bus (single) or into every bus
    // through its matrix levels (multi).
    void block(bool multi)
    {
        std::fill(out.begin(), out.end(), 0.f);
        for (int p = 0; p < kPlayers; ++p) {
            const float g0 = gains[size_t(p)];
            const float g1 = g0 * 0.9999f;
            gains[size_t(p)] = g1;
            const float step = (g1 - g0) / kBlockFrames;
            const float *src = sources[size_t(p)].data();
            const int firstBus = multi ? 0 : p % kBuses;
            const int lastBus = multi ? kBuses : firstBus + 1;
            for (int b = firstBus; b < lastBus; ++b) {
                const float ml = multi ? matrix[size_t((p * kBuses + b) * 2)] : 1.f;
                const float mr = multi ? matrix[size_t((p * kBuses + b) * 2 + 1)] : 1.f;
                float *l = out.data() + size_t(2 * b) * kBlockFrames;
                float *r = l + kBlockFrames;
                for (int i = 0, f = pos; i < kBlockFrames;) {
                    const int n = std::min(kBlockFrames - i, len - f);
                    const float g = g0 + step * float(i);
                    loop(l + i, r + i, src + 2 * f, n, ml * g, mr * g, ml * step, mr * step);
                    i += n;
                    f = (f + n) % len;
                }
            }
        }
        pos = (pos + kBlockFrames) % len;
        benchmark::DoNotOptimize(out.data());
    }

    static double threadSeconds()
    {
        timespec ts {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
};

// The reference and the library take turns, iteration by iteration: after each of the
// library's renders the reference renders as many frames outside the library's timing, on
// this thread's CPU clock (the library's rate counters count CPU time too), each build of
// the loop in its turn. Both see the same machine then: its load, its clock, caches taken in
// turn. The library is held against the build that ran fastest.
struct Yardstick
{
    explicit Yardstick(bool multiBus, int sourceFrames = 0)
        : ref(sourceFrames)
        , multi(multiBus)
        , builds(referenceBuilds())
        , seconds(builds.size(), 0.0)
        , frames(builds.size(), 0)
    {
    }

    Reference ref;
    bool multi = false;
    std::vector<const ReferenceBuild *> builds;
    std::vector<double> seconds;
    std::vector<int64_t> frames;
    size_t turn = 0;

    void run(benchmark::State &state, int64_t n)
    {
        state.PauseTiming();
        const size_t b = turn++ % builds.size();
        ref.loop = builds[b]->loop;
        const double t0 = Reference::threadSeconds();
        for (int64_t done = 0; done < n; done += kBlockFrames)
            ref.block(multi);
        seconds[b] += Reference::threadSeconds() - t0;
        frames[b] += n;
        state.ResumeTiming();
    }

    void report(benchmark::State &state, int64_t libraryFrames) const
    {
        double factor = 0.0;
        std::string fastest;
        for (size_t b = 0; b < builds.size(); ++b) {
            if (seconds[b] <= 0.0)
                continue;
            const double f = double(frames[b]) / kRate / seconds[b];
            if (f > factor) {
                factor = f;
                fastest = builds[b]->flags;
            }
        }
        state.counters["reference_factor"] = factor;
        // A rate counter divides by the library's own time: its real-time factor over the
        // reference's.
        state.counters["ratio_to_reference"]
            = benchmark::Counter(factor > 0.0 ? double(libraryFrames) / kRate / factor : 0.0,
                                 benchmark::Counter::kIsRate);
        state.SetLabel("fastest plain loop: " + fastest);
    }
};

void BM_RealtimeFactor(benchmark::State &state)
{
    Rig rig(false);
    Yardstick yardstick(false);
    int64_t frames = 0;
    bool up = false;
    for (auto _ : state) {
        // Every player slides its volume for longer than one iteration renders.
        up = !up;
        for (Handle h : rig.players)
            rig.lib.slideAttribute(h, Attribute::Volume, up ? 1.f : 0.7f, 2000);
        frames += rig.off->render(kRate);
        rig.lib.processEvents();
        yardstick.run(state, kRate);
    }
    state.counters["realtime_factor"]
        = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
    yardstick.report(state, frames);
}
BENCHMARK(BM_RealtimeFactor)->Unit(benchmark::kMillisecond)->MinTime(kvx::bench::minTime(2.0));

void BM_RealtimeFactorMulti(benchmark::State &state)
{
    Rig rig(true);
    Yardstick yardstick(true);
    int64_t frames = 0;
    for (auto _ : state) {
        frames += rig.off->render(kRate / 4);
        rig.lib.processEvents();
        yardstick.run(state, kRate / 4);
    }
    state.counters["realtime_factor_multi"]
        = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
    yardstick.report(state, frames);
}
BENCHMARK(BM_RealtimeFactorMulti)->Unit(benchmark::kMillisecond)->MinTime(kvx::bench::minTime(2.0));

// The players' files: 4 s of each player's material as 16-bit WAV (the first second as the
// reference has it, as far as 16 bits keep it).
constexpr int kFileFrames = 4 * kRate;

bool writePlayerFiles(const QTemporaryDir &dir, std::vector<QString> &paths)
{
    for (int p = 0; p < kPlayers; ++p) {
        const QString path = dir.filePath(QStringLiteral("p%1.wav").arg(p));
        WavWriter w;
        const std::vector<float> frames = playerFrames(p, kFileFrames);
        if (!w.open(path, kRate, 2, WavSampleFormat::Pcm16) || !w.write(frames.data(), kFileFrames)
            || !w.close())
            return false;
        paths.push_back(path);
    }
    return true;
}

void BM_FilePlayers(benchmark::State &state)
{
    const bool multi = state.range(0) != 0;
    const bool fading = state.range(0) == 2;
    const bool looping = state.range(0) == 3;
    QTemporaryDir dir;
    std::vector<QString> paths;
    if (!dir.isValid() || !writePlayerFiles(dir, paths)) {
        state.SkipWithError("the players' files were not written");
        return;
    }
    BufferedFileSource::expectSources(kRate);
    BufferedFileSource::readAhead(paths, { 1000, kRate });
    if (!BufferedFileSource::waitForReadAhead(30000)) {
        state.SkipWithError("the files were not read ahead");
        return;
    }
    if (looping)
        AudioLibrary::setLoopMemory(int64_t(256) << 20);
    Rig rig(multi, [&paths, looping](AudioLibrary &lib, int p) {
        Handle h = 0;
        lib.createFileStream(paths[size_t(p)], kNoSoundDevice, h, kRate, false);
        if (looping) {
            // The whole file as a loop, held in memory once decoded; its end jumps back to
            // the start as a player's loop does.
            lib.setLoopSection(h, 0, 0, kFileFrames);
            SyncHandle sync = 0;
            lib.setSync(
                h, SyncType::Position, kFileFrames - 1, SyncFlag::MixTime,
                [](SyncContext &c, uint64_t) { c.setPosition(0); }, 0, sync);
        }
        return h;
    });
    Yardstick yardstick(multi, looping ? kFileFrames : kRate);
    // A quarter of a second per turn: the rings hold at least half a second before each.
    const int64_t chunk = kRate / 4;
    int64_t frames = 0, at = 0;
    bool up = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (!looping && at + 2 * chunk > kFileFrames) { // never at the end: the splits would end
            for (Handle h : rig.players)
                rig.lib.setPosition(h, 0);
            rig.off->render(kBlockFrames); // the seeks are taken on the render thread
            at = 0;
        }
        for (Handle h : rig.players)
            rig.lib.prepare(h, 10000);
        up = !up;
        if (!multi)
            for (Handle h : rig.players)
                rig.lib.slideAttribute(h, Attribute::Volume, up ? 1.f : 0.7f, 2000);
        if (fading)
            for (size_t k = 0; k < rig.splits.size(); ++k)
                rig.lib.setMatrix(rig.splits[k], rig.levels(k, up ? 1.f : 0.7f), 2.f);
        state.ResumeTiming();
        frames += rig.off->render(chunk);
        at += chunk;
        rig.lib.processEvents();
        yardstick.run(state, chunk);
    }
    state.counters[multi ? "realtime_factor_multi" : "realtime_factor"]
        = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
    state.counters["underruns"] = double(rig.lib.readAheadUnderruns());
    // Still playing: a block of silence would mean the figure timed nothing.
    std::vector<float> out(size_t(kBlockFrames) * 2 * kBuses);
    rig.off->render(kBlockFrames, out.data());
    if (std::all_of(out.begin(), out.end(), [](float v) { return v == 0.f; }))
        state.SkipWithError("the players fell silent");
    yardstick.report(state, frames);
}
BENCHMARK(BM_FilePlayers)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kvx::bench::minTime(2.0));

// Each build of the plain loop alone. Arg 0: one bus, 1: matrix; second arg: the build.
void BM_PlainLoopReference(benchmark::State &state)
{
    Reference ref;
    const std::vector<const ReferenceBuild *> builds = referenceBuilds();
    if (size_t(state.range(1)) >= builds.size()) {
        state.SkipWithError("this CPU does not run that build");
        return;
    }
    ref.loop = builds[size_t(state.range(1))]->loop;
    state.SetLabel(builds[size_t(state.range(1))]->flags);
    int64_t frames = 0;
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlockFrames)
            ref.block(state.range(0) != 0);
        frames += kRate;
    }
    state.counters["realtime_factor"]
        = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainLoopReference)
    ->ArgsProduct({ { 0, 1 }, { 0, 1, 2, 3 } })
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kvx::bench::minTime(0.5));

// Freeing a whole show's graph (a decode stream with a split on each of N entries of a
// bus that plays on a device): linear in N, so 4 times the splits take about 4 times as
// long (us_per_split stays flat) and 2048 take a few milliseconds.
void BM_FreeBigGraph(benchmark::State &state)
{
    const int splits = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        AudioLibrary lib;
        DeviceId dev = 0;
        lib.openOfflineDevice(kRate, 2, dev);
        Handle bus = 0, decode = 0;
        lib.createMixer(kRate, 2, MixerFlag::NonStop, kNoSoundDevice, bus);
        lib.bindOutput(dev, 0, bus);
        lib.createStream(playerSource(0), kNoSoundDevice, decode);
        for (int i = 0; i < splits; ++i) {
            Handle s = 0;
            lib.createSplit(decode, kNoSoundDevice, s);
            lib.mixerAdd(bus, s, MixFlag::Matrix);
        }
        state.ResumeTiming();
        lib.freeStream(bus);
        lib.freeStream(decode);
        lib.processEvents();
        state.PauseTiming();
        lib.closeAllDevices();
        state.ResumeTiming();
    }
    state.counters["us_per_split"] = benchmark::Counter(
        double(splits) * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FreeBigGraph)
    ->Arg(2048)
    ->Arg(8192)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kvx::bench::iterations(5));

} // namespace

BENCHMARK_MAIN();
