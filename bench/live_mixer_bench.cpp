// The live mixer with 64 playing players in wide mode on a 1920 px window (offscreen): one
// meter refresh and paint of the visible strips, as the audio control's 30 ms tick asks
// for it; one mouse move of a Shift drag that moves all 64 strips; and opening the window
// (model load, layout and first paint); and one OSC fader message, from the datagram's
// bytes through the address table and the surface bridge to the strip and its repaint
// (1,000 a second is the flood a client may send). The live level calls end in a stub.
#include "audio/control/player_entry.h"
#include "audio/engine/player_state.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/live_mixer/ui/live_mixer_window.h"
#include "network/live_mixer_binding.h"
#include "network/osc/control_surface_bridge.h"
#include "network/osc/osc_link.h"
#include "network/osc/osc_message.h"
#include "show/show_data.h"

#include "bench_smoke.h"
#include "qt_bench_main.h"

#include <QApplication>

#include <memory>

namespace {

using namespace kvx;

struct Playing64
{
    ShowData show;
    std::vector<PlayerState> states = std::vector<PlayerState>(65);
    std::vector<PlayerRuntime> runtime = std::vector<PlayerRuntime>(65);
    LiveMixer mixer { show };
    std::unique_ptr<LiveMixerWindow> window;
    int liveCalls = 0;

    Playing64()
    {
        show.playerEntries.redim(64, 1);
        show.cueArray.resize(3);
        show.cueArray[2].cueNumber = QStringLiteral("2.00");
        show.cueArray[2].playerColumn = 1;
        for (int p = 1; p <= 64; ++p) {
            PlayerState &s = states[size_t(p)];
            s.playing = -1;
            s.cueIndex = 2;
            s.level() = -float(p % 40);
            s.fileName = QStringLiteral("track%1.wav").arg(p);
            PlayerEntry &e = show.playerEntries.entry(p, 1);
            e.fileName = s.fileName;
            e.level() = s.level();
            e.inUse = -1;
        }
        mixer.hooks.playerStates = [this] {
            return &states;
        };
        mixer.hooks.playerRuntime = [this](int p) -> const PlayerRuntime * {
            return &runtime[size_t(p)];
        };
        mixer.hooks.selectedCue = [] {
            return 2;
        };
        mixer.hooks.setPlayerLevel = [this](int, float) {
            ++liveCalls;
        };
    }
    void open()
    {
        mixer.load(false, false);
        window = std::make_unique<LiveMixerWindow>(mixer);
        window->resize(1920, window->height());
        window->show();
        QApplication::processEvents();
    }
};

void meterTick64Playing(benchmark::State &state)
{
    Playing64 m;
    m.open();
    int value = 0;
    for (auto _ : state) {
        // A level that moves every tick, so that every bar is redrawn.
        value = (value + 4290) % 33000;
        for (PlayerRuntime &r : m.runtime) {
            r.levelLeft = value;
            r.levelRight = 33000 - value;
        }
        m.mixer.refreshAllMeters();
        QApplication::processEvents(); // paints what the refresh marked dirty
    }
}
BENCHMARK(meterTick64Playing)->Unit(benchmark::kMicrosecond)->MinTime(kvx::bench::minTime(1));

void shiftDragMove64Strips(benchmark::State &state)
{
    Playing64 m;
    m.open();
    const int knob = int(m.mixer.strip(1).knobY);
    m.mixer.pressFader(1, 20, knob + 5, true);
    int y = knob + 5;
    for (auto _ : state) {
        y = y == knob + 5 ? knob + 6 : knob + 5;
        m.mixer.moveFader(1, 20, y);
        QApplication::processEvents();
    }
    m.mixer.releaseFader(1);
    state.counters["liveCallsPerMove"] = benchmark::Counter(
        double(m.liveCalls) / double(std::max<int64_t>(state.iterations(), 1)));
}
BENCHMARK(shiftDragMove64Strips)->Unit(benchmark::kMicrosecond)->MinTime(kvx::bench::minTime(1));

void oscFaderMessage(benchmark::State &state)
{
    Playing64 m;
    m.open();
    OscLink osc;
    ControlSurfaceBridge bridge(osc);
    bindLiveMixerRemote(m.mixer, bridge, osc.dispatch(), [] { return true; });
    std::vector<QByteArray> datagrams;
    for (int i = 0; i < 100; ++i)
        datagrams.push_back(osc::encodeFloat(QStringLiteral("/mixer/chanFader/%1").arg(i % 18 + 1),
                                             float(i) / 100.f));
    size_t i = 0;
    for (auto _ : state) {
        const std::optional<osc::OscMessage> message = osc::parsePacket(datagrams[i]);
        osc.dispatch().route(*message);
        QApplication::processEvents();
        i = (i + 1) % datagrams.size();
    }
}
BENCHMARK(oscFaderMessage)->Unit(benchmark::kMicrosecond)->MinTime(kvx::bench::minTime(1));

void openWindow64Playing(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Playing64 m;
        state.ResumeTiming();
        m.open();
        state.PauseTiming();
        m.window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(openWindow64Playing)->Unit(benchmark::kMillisecond)->MinTime(kvx::bench::minTime(1));

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp<QApplication>(argc, argv);
}
