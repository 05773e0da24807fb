// Mixing throughput of the audio library on one core at 48 kHz, in-memory float sources.
// realtime_factor: 64 stereo players, each into one of 32 stereo buses, volumes sliding.
// realtime_factor_multi: the same players, each split to all 32 buses (64 outputs) with
// its own matrix levels.
#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace kvx::audio;

namespace {

constexpr int kRate = 48000;
constexpr int kPlayers = 64;
constexpr int kBuses = 32;

std::unique_ptr<FrameSource> playerSource(int player)
{
    // 8192 frames of noise-like material, looping, different per player: the players
    // stay in cache, so the figure measures mixing rather than memory bandwidth.
    const int frames = 8192;
    std::vector<float> v(size_t(frames) * 2);
    uint32_t x = 0x9E3779B9u * uint32_t(player + 1);
    for (float &s : v) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s = float(int32_t(x)) * (0.25f / 2147483648.f);
    }
    return std::make_unique<MemorySource>(std::move(v), 2, kRate, true);
}

struct Rig
{
    AudioLibrary lib;
    DeviceId dev = 0;
    OfflineDevice *off = nullptr;
    std::vector<Handle> buses;
    std::vector<Handle> players;
    std::vector<Handle> splits;

    explicit Rig(bool multi)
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
            Handle h = 0;
            lib.createStream(playerSource(p), kNoSoundDevice, h);
            players.push_back(h);
            if (!multi) {
                lib.mixerAdd(buses[size_t(p % kBuses)], h, 0);
                continue;
            }
            for (int b = 0; b < kBuses; ++b) {
                Handle s = 0;
                lib.createSplit(h, kNoSoundDevice, s);
                lib.mixerAdd(buses[size_t(b)], s, MixFlag::Matrix);
                const float l = std::pow(10.f, -float((p + b) % 40) / 20.f);
                const float r = std::pow(10.f, -float((p + 2 * b) % 40) / 20.f);
                lib.setMatrix(s, { l, 0.f, 0.f, r });
                splits.push_back(s);
            }
        }
    }
};

void BM_RealtimeFactor(benchmark::State &state)
{
    Rig rig(false);
    int64_t frames = 0;
    bool up = false;
    for (auto _ : state) {
        // Every player slides its volume for longer than one iteration renders.
        up = !up;
        for (Handle h : rig.players)
            rig.lib.slideAttribute(h, Attribute::Volume, up ? 1.f : 0.7f, 2000);
        frames += rig.off->render(kRate);
        rig.lib.processEvents();
    }
    state.counters["realtime_factor"]
        = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RealtimeFactor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RealtimeFactorMulti(benchmark::State &state)
{
    Rig rig(true);
    int64_t frames = 0;
    for (auto _ : state) {
        frames += rig.off->render(kRate / 4);
        rig.lib.processEvents();
    }
    state.counters["realtime_factor_multi"]
        = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RealtimeFactorMulti)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The yardstick: the same mix as a plain loop with no library around it, so the
// library's own overhead shows as the ratio of the two figures on a busy machine.
void BM_PlainLoopReference(benchmark::State &state)
{
    std::vector<std::vector<float>> sources;
    for (int p = 0; p < kPlayers; ++p) {
        auto src = playerSource(p);
        std::vector<float> v(size_t(src->lengthFrames()) * 2);
        src->read(v.data(), src->lengthFrames());
        sources.push_back(std::move(v));
    }
    const int len = int(sources[0].size() / 2);
    std::vector<float> out(size_t(2 * kBuses) * kBlockFrames);
    std::vector<float> gains(kPlayers, 1.f);
    int64_t frames = 0;
    int pos = 0;
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlockFrames) {
            std::fill(out.begin(), out.end(), 0.f);
            for (int p = 0; p < kPlayers; ++p) {
                const float g0 = gains[size_t(p)];
                const float g1 = g0 * 0.9999f;
                gains[size_t(p)] = g1;
                const float step = (g1 - g0) / kBlockFrames;
                float *l = out.data() + size_t(2 * (p % kBuses)) * kBlockFrames;
                float *r = l + kBlockFrames;
                const float *src = sources[size_t(p)].data();
                for (int i = 0; i < kBlockFrames; ++i) {
                    const int f = (pos + i) % len;
                    const float g = g0 + step * float(i);
                    l[i] += g * src[2 * f];
                    r[i] += g * src[2 * f + 1];
                }
            }
            pos = (pos + kBlockFrames) % len;
            benchmark::DoNotOptimize(out.data());
        }
        frames += kRate;
    }
    state.counters["realtime_factor"]
        = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainLoopReference)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
