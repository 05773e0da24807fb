// The routing mixer with its buses shown in its window, painted as the program paints (on a
// private Xvfb through xcb when the machine has one, else offscreen): one meter refresh of
// the master and the output meters, as the audio control's 30 ms tick asks for it, and one
// mouse move of a Shift drag that moves every output, each written into the entry and
// reaching the audio control of an offline engine that plays the entry on those buses.
// Arg: outputs (two a bus): 8, 32 and 64. shiftMove64Against8 times the same move on 64 and
// on 8 outputs in turns, in two windows of the same run (goal: 64 within 1.5 times 8).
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

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace kvx;

constexpr int kRate = bench::kToneRate;

struct Mixer
{
    QTemporaryDir dir;
    VirtualTimerClock clock;
    ShowData show;
    AudioEngine engine { show, &clock };
    AudioControl control { engine, show.playerEntries, &clock };
    RoutingMixer mixer { show };
    std::unique_ptr<RoutingMixerWindow> window;
    int liveCalls = 0;

    explicit Mixer(int outputs)
    {
        const int buses = outputs / 2;
        show.busMap.assign(size_t(buses + 1), BusMapping {});
        for (int b = 1; b <= buses; ++b)
            show.busMap[size_t(b)].deviceNumber = int16_t(b);
        show.routingGroups = { noGroupElement() };
        show.defaultRouting.assign(65, DefaultRouting {});
        engine.active().activeDriverType = 1;
        engine.asio().startOffline(kRate, buses);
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
        for (int k = 1; k <= outputs; ++k)
            e.levels[size_t(k)] = -float(k % 30);
        control.cueList.playerColumn = [](int cue) {
            return cue == 2 ? 1 : 0;
        };
        control.runAudioCue(1, 2);
        mixer.hooks.busCount = [buses] {
            return buses;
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
        window->resize(buses * 104 + 208, window->height()); // every panel in view
        window->show();
        QApplication::processEvents();
    }
    ~Mixer() { control.stopAllPlayers(); }
    bool playing() { return engine.playerTable().states[1].playing != 0; }

    // One move of the Shift drag of output 1, between two pixels, painted.
    void shiftMove()
    {
        m_y = m_y == 40 ? 41 : 40;
        mixer.moveOutput(1, m_y);
        QApplication::processEvents(); // paints what the refresh marked dirty
    }

private:
    int m_y = 40;
};

void meterRefresh(benchmark::State &state)
{
    Mixer m(int(state.range(0)));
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
BENCHMARK(meterRefresh)
    ->Arg(8)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kvx::bench::minTime(1));

void shiftDragMove(benchmark::State &state)
{
    Mixer m(int(state.range(0)));
    if (!m.playing())
        state.SkipWithError("the player did not start");
    m.mixer.pressOutput(1, true);
    for (auto _ : state)
        m.shiftMove();
    m.mixer.releaseOutput(1);
    state.counters["liveCallsPerMove"] = benchmark::Counter(
        double(m.liveCalls) / double(std::max<int64_t>(state.iterations(), 1)));
}
BENCHMARK(shiftDragMove)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kvx::bench::minTime(1));

// The same move on 64 and on 8 outputs, one after the other in each iteration: both see the
// machine as it is at that moment. ratio: the 64-output move's median over the 8-output one's.
// (The iteration's own time counts both moves and the waits for the display between them.)
void shiftMove64Against8(benchmark::State &state)
{
    Mixer few(8);
    Mixer many(64);
    if (!few.playing() || !many.playing())
        state.SkipWithError("a player did not start");
    few.mixer.pressOutput(1, true);
    many.mixer.pressOutput(1, true);
    std::vector<double> t8, t64;
    using Clock = std::chrono::steady_clock;
    // Each move is timed until the display has taken its pixels (a round trip to the X
    // server), so neither window's move pays for the other's.
    const auto timed = [](Mixer &m) {
        QGuiApplication::sync();
        const auto t0 = Clock::now();
        m.shiftMove();
        QGuiApplication::sync();
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        t8.push_back(timed(few));
        t64.push_back(timed(many));
    }
    few.mixer.releaseOutput(1);
    many.mixer.releaseOutput(1);
    const auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double m8 = median(t8), m64 = median(t64);
    state.counters["us_8_outputs"] = m8;
    state.counters["us_64_outputs"] = m64;
    state.counters["ratio"] = m8 > 0 ? m64 / m8 : 0.0;
}
BENCHMARK(shiftMove64Against8)->Unit(benchmark::kMicrosecond)->MinTime(kvx::bench::minTime(2));

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runPaintedWithApp<QApplication>(argc, argv);
}
