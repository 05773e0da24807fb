// Send of a cue whose media-player file was preloaded, on a private JACK dummy server
// (48 kHz, period 256): frames from the send to the first sound at the JACK port, mean
// and worst (goal: within one period plus 2 ms).
#include "qt_bench_main.h"

#include "../tests/audio/engine/engine_test_util.h"
#include "../tests/platform/audio/jack/jack_capture.h"
#include "../tests/platform/audio/jack/jack_server.h"
#include "bench_smoke.h"

#include "audio/mediaplayer/library_media_device.h"
#include "audio/mediaplayer/media_player.h"
#include "audio/setup/media_file_event.h"
#include "cuelist/cue_list.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/jack_device.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using namespace kvx;

namespace {

// Each run preloads the file, waits for silence, clears the capture, then notes the frame clock,
// sends and polls for sound. The latency counters are differences of JACK frame times, so the
// polling interval does not blur them; the benchmark's own time does include it.
void BM_MediaSendToSoundJack(benchmark::State &state)
{
    audio::test::JackServer server(48000, 256, 2);
    if (!server.up()) {
        state.SkipWithError("jackd did not start");
        return;
    }
    audio::AudioLibrary lib;
    audio::JackConfig cfg;
    cfg.serverName = server.name();
    audio::DeviceId dev = 0;
    if (lib.openJackDevice(cfg, dev) != audio::AudioError::Ok) {
        state.SkipWithError("JACK device did not open");
        return;
    }
    audio::JackDevice *jack = lib.jackDevice(dev);
    jack->start();

    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    // Five seconds of stereo, 480000 samples, all at 0.5: with no silent lead-in or fade, sound
    // begins with the file's first frame.
    if (!test::writeFloatWav(path, 48000, 2, std::vector<float>(2 * 48000 * 5, 0.5f))) {
        state.SkipWithError("test file not written");
        return;
    }

    ShowData show;
    Startup::initShowData(show, false);
    show.cueArray.assign(3, CueRecord {});
    // The cues chain 0 to 1 to 2, and 2 ends the list.
    for (int i = 0; i <= 2; ++i) {
        show.cueArray[std::size_t(i)].cueNumber = QStringLiteral("%1.00").arg(i);
        show.cueArray[std::size_t(i)].nextCue = int16_t(i == 2 ? NO_NEXT_CUE : i + 1);
    }
    CueList cues;
    cues.setCueArray(&show.cueArray);
    // Holds lib and dev by reference. Both are declared before the player, so they outlive the
    // devices that ask for this output.
    auto output = [&] {
        return LibraryMediaDevice::Output { &lib, dev };
    };
    auto font = [] {
        return QString();
    };
    MediaPlayer player(show, cues, std::make_unique<LibraryMediaDevice>(output, font),
                       std::make_unique<LibraryMediaDevice>(output, font));
    player.hookUp(cues.hooks());
    player.formLoad();
    cues.state().selectedCueIndex = 2;
    player.processOpen(path, QStringLiteral("tone.wav"));

    audio::test::JackCapture capture(server.name(), { jack->portName(0) });
    // Returns when done() holds or after two seconds, without saying which.
    const auto wait = [](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    double total = 0, worst = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        player.stopwave();
        player.closeDevices();
        // Cue 1 names 2 as its next cue, so from here the preload picks the cue that is sent
        // below.
        cues.state().currentCueIndex = 1;
        player.preload(); // cue 2's file into a free device, read ahead
        const uint32_t stoppedAt = capture.frameTime();
        // Lets 1024 frames, four periods or about 21 ms, go by so that the last run's sound has
        // left the port before the capture is cleared. Otherwise its tail could be taken for the
        // new first sound.
        wait([&] { return capture.frameTime() - stoppedAt > 1024; });
        capture.reset();
        state.ResumeTiming();
        const uint32_t at = jack->frameTime();
        cues.sendOnly(2);
        wait([&] { return capture.firstSound() != 0; });
        // The signed cast keeps the difference right when the 32-bit frame clock wraps: a send at
        // 4294967200 and a sound at 104 give 200 frames. A negative result counts as 0.
        const double late = std::max(0.0, double(int32_t(capture.firstSound() - at)));
        total += late;
        worst = std::max(worst, late);
        ++runs;
        lib.processEvents();
    }
    state.counters["send_to_sound_frames"] = total / double(runs);
    state.counters["send_to_sound_frames_worst"] = worst;
    // 256 + 96 = 352 frames, about 7.3 ms.
    state.counters["goal_frames"] = 256 + 0.002 * 48000;
    // The player's devices go first, since they play into the library device closed next.
    player.closeDevices();
    lib.closeDevice(dev);
}
BENCHMARK(BM_MediaSendToSoundJack)
    ->Iterations(kvx::bench::iterations(40))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp(argc, argv);
}
