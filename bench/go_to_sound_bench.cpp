// Frames from "play" to the first non-zero output sample: on the offline device (goal:
// the very next block) and on a private JACK dummy server (goal: within one period plus
// 2 ms).
#include "../tests/platform/audio/jack/jack_capture.h"
#include "../tests/platform/audio/jack/jack_server.h"

#include "platform/audio/audio_library.h"
#include "platform/audio/jack_device.h"
#include "platform/audio/offline_device.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

using namespace kvx::audio;

namespace {

std::unique_ptr<FrameSource> tone()
{
    return std::make_unique<MemorySource>(std::vector<float>(2 * 48000, 0.5f), 2, 48000, true);
}

void BM_GoToSoundOffline(benchmark::State &state)
{
    AudioLibrary lib;
    DeviceId dev = 0;
    lib.openOfflineDevice(48000, 2, dev);
    OfflineDevice *off = lib.offlineDevice(dev);
    off->start();
    Handle h = 0;
    lib.createStream(tone(), dev, h);
    std::vector<float> out(2 * kBlockFrames);
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        lib.stop(h);
        off->render(kBlockFrames, out.data());
        lib.play(h, true);
        int64_t frames = 0;
        for (bool found = false; !found && frames < 48000;) {
            off->render(kBlockFrames, out.data());
            for (int i = 0; i < kBlockFrames && !found; ++i, ++frames)
                found = out[size_t(2 * i)] != 0.f;
        }
        total += double(frames - 1);
        ++runs;
    }
    state.counters["go_to_sound_frames"] = total / double(runs);
}
BENCHMARK(BM_GoToSoundOffline);

void BM_GoToSoundJack(benchmark::State &state)
{
    kvx::audio::test::JackServer server(48000, 256, 2);
    if (!server.up()) {
        state.SkipWithError("jackd did not start");
        return;
    }
    AudioLibrary lib;
    JackConfig cfg;
    cfg.serverName = server.name();
    DeviceId dev = 0;
    if (lib.openJackDevice(cfg, dev) != AudioError::Ok) {
        state.SkipWithError("JACK device did not open");
        return;
    }
    JackDevice *jack = lib.jackDevice(dev);
    jack->start();
    Handle h = 0;
    lib.createStream(tone(), dev, h);
    kvx::audio::test::JackCapture capture(server.name(), { jack->portName(0) });
    const auto wait = [](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    double total = 0;
    double worst = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        lib.stop(h);
        const uint32_t stoppedAt = capture.frameTime();
        wait([&] { return capture.frameTime() - stoppedAt > 1024; });
        capture.reset();
        const uint32_t at = jack->frameTime();
        lib.play(h, true);
        wait([&] { return capture.firstSound() != 0; });
        // The period already under way may still pick the start up: that counts as 0.
        const double frames = std::max(0.0, double(int32_t(capture.firstSound() - at)));
        total += frames;
        worst = std::max(worst, frames);
        ++runs;
    }
    state.counters["go_to_sound_frames"] = total / double(runs);
    state.counters["go_to_sound_frames_worst"] = worst;
    state.counters["goal_frames"] = 256 + 0.002 * 48000;
    lib.closeDevice(dev);
}
BENCHMARK(BM_GoToSoundJack)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
