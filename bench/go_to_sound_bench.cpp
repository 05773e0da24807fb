// Frames from "play" to the first non-zero output sample: on the offline device (goal:
// the very next block) and on a private JACK dummy server (goal: within one period plus
// 2 ms). For a file stream: how long the UI thread spends opening and starting it when
// it was not prepared (goal: no wait for the disk), and how long until its data is there.
#include "../tests/platform/audio/jack/jack_capture.h"
#include "../tests/platform/audio/jack/jack_server.h"
#include "bench_smoke.h"

#include "platform/audio/audio_library.h"
#include "platform/audio/jack_device.h"
#include "platform/audio/offline_device.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

using namespace kvx::audio;

namespace {

// Measures the delay from a play call to audible output, once per iteration, on an offline device,
// with a file opened on the spot, and on a JACK server. The signals are a constant 0.5 and not a
// sine, which would start at zero, so the first non-zero sample marks the start exactly. Each
// benchmark opens its device before timing, and its results are the counters, since the iteration
// time also holds stopping, polling and cleaning up.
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
        // Renders one block between stop and play, so that the device runs with the stream stopped
        // and sound from the last iteration is not taken for the new start.
        off->render(kBlockFrames, out.data());
        lib.play(h, true);
        int64_t frames = 0;
        // Gives up after about 48000 frames, so a stream that stays silent cannot hang the
        // benchmark.
        for (bool found = false; !found && frames < 48000;) {
            off->render(kBlockFrames, out.data());
            for (int i = 0; i < kBlockFrames && !found; ++i, ++frames)
                found = out[size_t(2 * i)] != 0.f;
        }
        // The inner loop still increments frames after the hit, so the count is one too high: a
        // hit on the very first sample leaves frames at 1 and adds 0.
        total += double(frames - 1);
        ++runs;
    }
    state.counters["go_to_sound_frames"] = total / double(runs);
}
BENCHMARK(BM_GoToSoundOffline);

void BM_GoUnpreparedFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    SF_INFO info {};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    // Ten seconds of stereo at a constant level, so any block that starts with file data has a
    // non-zero first sample.
    const std::vector<float> frames(2 * 48000 * 10, 0.5f);
    sf_writef_float(f, frames.data(), 48000 * 10);
    sf_close(f);

    AudioLibrary lib;
    DeviceId dev = 0;
    lib.openOfflineDevice(48000, 2, dev);
    OfflineDevice *off = lib.offlineDevice(dev);
    off->start();
    std::vector<float> out(2 * kBlockFrames);
    double uiTotal = 0, uiWorst = 0, waitTotal = 0;
    int64_t runs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        // t0 to t1 covers just the open and play calls, the time a UI thread would be held up; t1
        // to t2 is the wait for the data.
        const auto t0 = Clock::now();
        Handle h = 0;
        lib.createFileStream(path, dev, h, 0, false);
        lib.play(h);
        const auto t1 = Clock::now();
        // The device keeps rendering (in real time) until the file's data is there.
        while (Clock::now() - t1 < std::chrono::seconds(2)) {
            // Only the first sample is tested, so data that arrives in mid-block is noticed one
            // block later. A file that brings no sound within 2 seconds enters the mean as about
            // 2000 ms.
            off->render(kBlockFrames, out.data());
            if (out[0] != 0.f)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto t2 = Clock::now();
        const double ui = std::chrono::duration<double, std::micro>(t1 - t0).count();
        uiTotal += ui;
        uiWorst = std::max(uiWorst, ui);
        waitTotal += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++runs;
        // Each iteration opens its own stream, so it is freed here; otherwise the streams would
        // pile up and go on playing under the next measurement.
        lib.freeStream(h);
        lib.processEvents();
    }
    state.counters["ui_thread_us"] = uiTotal / double(runs);
    state.counters["ui_thread_us_worst"] = uiWorst;
    state.counters["wait_for_data_ms"] = waitTotal / double(runs);
}
BENCHMARK(BM_GoUnpreparedFile)
    ->Iterations(kvx::bench::iterations(30))
    ->Unit(benchmark::kMillisecond);

void BM_GoToSoundJack(benchmark::State &state)
{
    // Declared first, so it is destroyed last and the server outlives the library and the capture
    // client.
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
    // Polls every 200 microseconds and returns after 2 seconds even if the condition was not met;
    // it does not tell the caller which happened.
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
        // More than 1024 frames is over four periods of 256, which lets the old tone drain before
        // the capture is reset. The unsigned difference stays right when the frame counter wraps.
        wait([&] { return capture.frameTime() - stoppedAt > 1024; });
        capture.reset();
        // Read before play(), so the cost of the call itself counts. The later difference is taken
        // as a signed 32-bit value, which survives a wrap: a start at 4294967280 and sound at 16
        // give 32 frames.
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
    // One period plus 2 ms at 48 kHz: 256 + 96 = 352 frames.
    state.counters["goal_frames"] = 256 + 0.002 * 48000;
    lib.closeDevice(dev);
}
// The count is fixed because each iteration spends its time waiting for the server, which says
// nothing about how many runs are needed.
BENCHMARK(BM_GoToSoundJack)->Iterations(kvx::bench::iterations(40))->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
