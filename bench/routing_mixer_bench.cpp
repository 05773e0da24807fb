// The routing mixer with 32 buses shown in its window, painted as the program paints (on a
// private Xvfb through xcb when the machine has one, else offscreen): one meter refresh of
// the master and the 64 output meters, as the audio control's 30 ms tick asks for it, and one
// mouse move of a Shift drag that moves all 64 outputs, each written into the entry and
// reaching the audio control of an offline engine that plays the entry on 32 buses.
#include "audio/control/audio_control.h"
#include "audio/control/player_entry.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/player_state.h"
#include "audio/engine/wave_engine_asio.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "audio/routing_mixer/ui/routing_mixer_window.h"
#include "platform/timer/virtual_timer_clock.h"
#include "show/routing_group_list.h"
#include "show/show_data.h"

#include "bench_smoke.h"
#include "bench_tone.h"
#include "qt_bench_main.h"
#include "xvfb_display.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace kvx;

constexpr int kRate = bench::kToneRate;

struct Mixer32
{
    QTemporaryDir dir;
    VirtualTimerClock clock;
    ShowData show;
    AudioEngine engine { show, &clock };
    AudioControl control { engine, show.playerEntries, &clock };
    RoutingMixer mixer { show };
    std::unique_ptr<RoutingMixerWindow> window;
    int liveCalls = 0;

    Mixer32()
    {
        show.busMap.assign(33, BusMapping {});
        for (int b = 1; b <= 32; ++b)
            show.busMap[size_t(b)].deviceNumber = int16_t(b);
        show.routingGroups = { noGroupElement() };
        show.defaultRouting.assign(65, DefaultRouting {});
        engine.active().activeDriverType = 1;
        engine.asio().startOffline(kRate, 32);
        const QString tone = dir.filePath(QStringLiteral("tone.wav"));
        bench::writeTone(tone);
        show.playerEntries.redim(64, 2);
        show.cueArray.resize(3);
        show.cueArray[2].cueNumber = QStringLiteral("2.00");
        show.cueArray[2].playerColumn = 1;
        PlayerEntry &e = show.playerEntries.entry(1, 1);
        e.fileName = QStringLiteral("tone.wav");
        e.filePath = tone;
        e.sampleRate = kRate;
        e.endMarker = kRate * bench::kToneSeconds;
        e.inUse = -1;
        e.routingType = 2;
        for (int k = 1; k <= 64; ++k)
            e.levels[size_t(k)] = -float(k % 30);
        control.cueList.playerColumn = [](int cue) {
            return cue == 2 ? 1 : 0;
        };
        control.runAudioCue(1, 2);
        mixer.hooks.busCount = [] {
            return 32;
        };
        mixer.hooks.playerState = [this](int p) {
            return &engine.playerTable().states[size_t(p)];
        };
        mixer.hooks.playerRuntime = [this](int p) -> const PlayerRuntime * {
            return &engine.playerTable().runtime[size_t(p)];
        };
        mixer.hooks.selectedCue = [] {
            return 2;
        };
        mixer.hooks.setPlayerLevel = [this](int p, float db) {
            control.setPlayerLevel(p, db);
        };
        mixer.hooks.setPlayerOutputLevel = [this](int p, int k, float db) {
            ++liveCalls;
            control.setPlayerOutputLevel(p, k, db);
        };
        window = std::make_unique<RoutingMixerWindow>(mixer);
        mixer.showRoutingMixer(1, 1, 2);
        window->rebuild();
        window->resize(32 * 104 + 208, window->height()); // every panel in view
        window->show();
        QApplication::processEvents();
    }
    ~Mixer32() { control.stopAllPlayers(); }
    bool playing() { return engine.playerTable().states[1].playing != 0; }
};

void meterRefresh32Buses(benchmark::State &state)
{
    Mixer32 m;
    if (!m.playing())
        state.SkipWithError("the player did not start");
    int value = 0;
    for (auto _ : state) {
        // A level that moves every tick, so that every bar is redrawn.
        value = (value + 4290) % 33330;
        PlayerRuntime &r = m.engine.playerTable().runtime[1];
        r.meterLeft = value;
        r.meterRight = 33330 - value;
        m.mixer.refreshAllMeters();
        QApplication::processEvents(); // paints what the refresh marked dirty
    }
}
BENCHMARK(meterRefresh32Buses)->Unit(benchmark::kMicrosecond)->MinTime(kvx::bench::minTime(1));

void shiftDragMove64Outputs(benchmark::State &state)
{
    Mixer32 m;
    if (!m.playing())
        state.SkipWithError("the player did not start");
    m.mixer.pressOutput(1, true);
    int y = 40;
    for (auto _ : state) {
        y = y == 40 ? 41 : 40;
        m.mixer.moveOutput(1, y);
        QApplication::processEvents(); // paints what the refresh marked dirty
    }
    m.mixer.releaseOutput(1);
    state.counters["liveCallsPerMove"] = benchmark::Counter(
        double(m.liveCalls) / double(std::max<int64_t>(state.iterations(), 1)));
}
BENCHMARK(shiftDragMove64Outputs)->Unit(benchmark::kMicrosecond)->MinTime(kvx::bench::minTime(1));

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runPaintedWithApp<QApplication>(argc, argv);
}
