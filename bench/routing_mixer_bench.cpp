// The routing mixer with 32 buses shown in its window (offscreen): one meter refresh of the
// master and the 64 output meters, as the audio control's 30 ms tick asks for it, and one
// mouse move of a Shift drag that moves all 64 outputs (entry writes and live level calls;
// the live calls end in a stub here, the engine's own cost is measured by engine_bench).
#include "audio/control/player_entry.h"
#include "audio/engine/player_state.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "audio/routing_mixer/ui/routing_mixer_window.h"
#include "show/routing_group_list.h"
#include "show/show_data.h"

#include "bench_smoke.h"
#include "qt_bench_main.h"

#include <QApplication>

#include <memory>

namespace {

using namespace kvx;

struct Mixer32
{
    ShowData show;
    RoutingMixer mixer { show };
    std::vector<PlayerState> states = std::vector<PlayerState>(65);
    std::vector<PlayerRuntime> runtime = std::vector<PlayerRuntime>(65);
    std::unique_ptr<RoutingMixerWindow> window;
    int liveCalls = 0;

    Mixer32()
    {
        show.busMap.assign(33, BusMapping {});
        show.routingGroups = { noGroupElement() };
        show.playerEntries.redim(64, 2);
        show.cueArray.resize(3);
        show.cueArray[2].cueNumber = QStringLiteral("2.00");
        show.defaultRouting.assign(65, DefaultRouting {});
        PlayerEntry &e = show.playerEntries.entry(1, 1);
        e.fileName = QStringLiteral("tone.wav");
        e.filePath = QStringLiteral("/m/tone.wav");
        e.routingType = 2;
        for (int k = 1; k <= 64; ++k)
            e.levels[size_t(k)] = -float(k % 30);
        states[1].playing = -1;
        states[1].cueIndex = 2;
        states[1].routingUsed = 2;
        mixer.hooks.busCount = [] {
            return 32;
        };
        mixer.hooks.playerState = [this](int p) {
            return &states[size_t(p)];
        };
        mixer.hooks.playerRuntime = [this](int p) -> const PlayerRuntime * {
            return &runtime[size_t(p)];
        };
        mixer.hooks.setPlayerOutputLevel = [this](int, int, float) {
            ++liveCalls;
        };
        window = std::make_unique<RoutingMixerWindow>(mixer);
        mixer.showRoutingMixer(1, 1, 2);
        window->rebuild();
        window->resize(32 * 104 + 208, window->height()); // every panel in view
        window->show();
        QApplication::processEvents();
    }
};

void meterRefresh32Buses(benchmark::State &state)
{
    Mixer32 m;
    int value = 0;
    for (auto _ : state) {
        // A level that moves every tick, so that every bar is redrawn.
        value = (value + 4290) % 33330;
        m.runtime[1].meterLeft = value;
        m.runtime[1].meterRight = 33330 - value;
        m.mixer.refreshAllMeters();
        QApplication::processEvents(); // paints what the refresh marked dirty
    }
}
BENCHMARK(meterRefresh32Buses)->Unit(benchmark::kMicrosecond)->MinTime(kvx::bench::minTime(1));

void shiftDragMove64Outputs(benchmark::State &state)
{
    Mixer32 m;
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
    return kvx::bench::runWithApp<QApplication>(argc, argv);
}
