// The live mixer with 64 playing players in wide mode on a 1920 px window, painted as the
// program paints (on a private Xvfb through xcb when the machine has one, else offscreen):
// one meter refresh and paint of the visible strips, as the audio control's 30 ms tick asks
// for it; one mouse move of a Shift drag that moves all 64 strips, each level reaching the
// audio control of an offline engine that plays them and the control-surface bridge; opening
// the window (model load, layout and first paint); and one OSC fader message, from the
// datagram's bytes through the address table and the surface bridge to the strip and its
// repaint (1,000 a second is the flood a client may send).
#include "audio/control/audio_control.h"
#include "audio/control/player_entry.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/player_state.h"
#include "audio/engine/wave_engine_asio.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/live_mixer/ui/live_mixer_strip_area.h"
#include "audio/live_mixer/ui/live_mixer_window.h"
#include "network/live_mixer_binding.h"
#include "network/osc/control_surface_bridge.h"
#include "network/osc/osc_link.h"
#include "network/osc/osc_message.h"
#include "platform/timer/virtual_timer_clock.h"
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

struct Playing64
{
    QTemporaryDir dir;
    VirtualTimerClock clock;
    ShowData show;
    AudioEngine engine { show, &clock };
    AudioControl control { engine, show.playerEntries, &clock };
    LiveMixer mixer { show };
    OscLink osc;
    ControlSurfaceBridge bridge { osc };
    std::unique_ptr<LiveMixerWindow> window;
    int liveCalls = 0;

    Playing64()
    {
        show.busMap.assign(2, BusMapping {});
        show.busMap[1].deviceNumber = 1;
        engine.active().activeDriverType = 1;
        engine.asio().startOffline(kRate, 1);
        const QString tone = dir.filePath(QStringLiteral("tone.wav"));
        bench::writeTone(tone);
        show.playerEntries.redim(64, 1);
        show.cueArray.resize(3);
        show.cueArray[2].cueNumber = QStringLiteral("2.00");
        show.cueArray[2].playerColumn = 1;
        for (int p = 1; p <= 64; ++p) {
            PlayerEntry &e = show.playerEntries.entry(p, 1);
            e.fileName = QStringLiteral("tone.wav");
            e.filePath = tone;
            e.sampleRate = kRate;
            e.endMarker = kRate * bench::kToneSeconds;
            e.patch = 1;
            e.level() = -float(p % 40);
            e.inUse = -1;
        }
        control.cueList.playerColumn = [](int cue) {
            return cue == 2 ? 1 : 0;
        };
        control.runAudioCue(1, 2);
        mixer.hooks.playerStates = [this] {
            return &engine.playerTable().states;
        };
        mixer.hooks.playerRuntime = [this](int p) -> const PlayerRuntime * {
            return &engine.playerTable().runtime[size_t(p)];
        };
        mixer.hooks.selectedCue = [] {
            return 2;
        };
        mixer.hooks.setPlayerLevel = [this](int p, float db) {
            ++liveCalls;
            control.setPlayerLevel(p, db);
        };
        mixer.hooks.setPlayerPan = [this](int p, float pan) {
            control.setPlayerPan(p, pan);
        };
        bindLiveMixerRemote(mixer, bridge, osc.dispatch(), [] { return true; });
    }
    ~Playing64() { control.stopAllPlayers(); }
    void open()
    {
        mixer.load(false, false);
        window = std::make_unique<LiveMixerWindow>(mixer);
        window->resize(1920, window->height());
        window->show();
        QApplication::processEvents();
    }
    bool allPlaying()
    {
        for (int p = 1; p <= 64; ++p)
            if (!engine.playerTable().states[size_t(p)].playing)
                return false;
        return true;
    }
};

void meterTick64Playing(benchmark::State &state)
{
    Playing64 m;
    m.open();
    if (!m.allPlaying())
        state.SkipWithError("the players did not start");
    int value = 0;
    for (auto _ : state) {
        // A level that moves every tick, so that every bar is redrawn.
        value = (value + 4290) % 33000;
        for (PlayerRuntime &r : m.engine.playerTable().runtime) {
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
    if (!m.allPlaying())
        state.SkipWithError("the players did not start");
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

// The plain reference of the same run: every strip in view painted whole, which is what each
// move of a Shift drag cost while a changed strip was painted whole.
void repaintAllStrips(benchmark::State &state)
{
    Playing64 m;
    m.open();
    for (auto _ : state) {
        m.window->stripArea()->updateAll();
        QApplication::processEvents();
    }
}
BENCHMARK(repaintAllStrips)->Unit(benchmark::kMicrosecond)->MinTime(kvx::bench::minTime(1));

void oscFaderMessage(benchmark::State &state)
{
    Playing64 m;
    m.open();
    std::vector<QByteArray> datagrams;
    for (int i = 0; i < 100; ++i)
        datagrams.push_back(osc::encodeFloat(QStringLiteral("/mixer/chanFader/%1").arg(i % 18 + 1),
                                             float(i) / 100.f));
    size_t i = 0;
    for (auto _ : state) {
        const std::optional<osc::OscMessage> message = osc::parsePacket(datagrams[i]);
        m.osc.dispatch().route(*message);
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
// Each window opens on a fresh engine with its 64 players: few rounds.
BENCHMARK(openWindow64Playing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kvx::bench::iterations(20));

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runPaintedWithApp<QApplication>(argc, argv);
}
