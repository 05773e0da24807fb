// The routing mixer with its buses shown in its window, painted as the program paints (on a
// private Xvfb through xcb when the machine has one, else offscreen): one meter refresh of
// the master and the output meters, as the audio control's 30 ms tick asks for it, and one
// mouse move of a Shift drag that moves every output, each written into the entry and
// reaching the audio control of an offline engine that plays the entry on those buses.
// Arg: outputs (two a bus): 8, 32 and 64. The window is as wide as it makes itself
// (`opened`: 1040 px, eight panels in view and a scroll bar for the rest; the program's
// first opening, 14000 twips with the frame, is a little narrower), as wide as a 1920 px
// screen (`screen1920`: 16.5 panels) or as wide as all its panels (`allInView`, on a screen
// wide enough). Only the panels in view are drawn as a move changes them.
// shiftMove64Against8 times the same move on 64 and on 8 outputs in turns, in two windows of
// the same run (goal: 64 within 1.5 times 8), beside the floor under it: a bare widget that
// puts the same pixels on the display in the same rectangles.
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
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace kvx;

constexpr int kRate = bench::kToneRate;

enum class Width { Opened, Screen1920, AllInView };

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

    // `at`: where the window stands on the screen (the windows of one run do not overlap,
    // so that the display draws each one whole).
    explicit Mixer(int outputs, Width width = Width::AllInView, QPoint at = {})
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
        mixer.hooks.setPlayerOutputLevels = [this](int p, auto levels) {
            ++liveCalls;
            control.setPlayerOutputLevels(p, levels);
        };
        window = std::make_unique<RoutingMixerWindow>(mixer);
        mixer.showRoutingMixer(1, 1, 2);
        window->rebuild();
        // The window held within its panels' width, as the program holds it.
        if (width == Width::Screen1920)
            window->resize(1920, window->height());
        else if (width == Width::AllInView)
            window->resize(buses * 104 + 208, window->height());
        window->move(at);
        window->show();
        QApplication::processEvents();
    }
    ~Mixer() { control.stopAllPlayers(); }
    bool playing() { return engine.playerTable().states[1].playing != 0; }
    // Outputs whose panel shows at least a pixel (the window is not scrolled).
    int outputsInView()
    {
        const int viewport = std::max(window->width() - mixer.leftSectionWidth(), 0);
        return 2 * std::min(mixer.busPanelCount(), (viewport + 103) / 104);
    }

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

void shiftDragMove(benchmark::State &state, Width width)
{
    Mixer m(int(state.range(0)), width);
    if (!m.playing())
        state.SkipWithError("the player did not start");
    m.mixer.pressOutput(1, true);
    for (auto _ : state)
        m.shiftMove();
    m.mixer.releaseOutput(1);
    state.counters["liveCallsPerMove"] = benchmark::Counter(
        double(m.liveCalls) / double(std::max<int64_t>(state.iterations(), 1)));
    state.counters["outputsInView"] = m.outputsInView();
}
BENCHMARK_CAPTURE(shiftDragMove, opened, Width::Opened)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kvx::bench::minTime(1));
BENCHMARK_CAPTURE(shiftDragMove, screen1920, Width::Screen1920)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kvx::bench::minTime(1));
BENCHMARK_CAPTURE(shiftDragMove, allInView, Width::AllInView)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kvx::bench::minTime(1));

// The floor under a move: a bare widget as large as a mixer's window that puts the pixels
// of that window's moves on the display in the same rectangles, copied from a picture of
// the window, and nothing else.
// It is a floor only while the rectangles are few: with a rectangle a knob (17-65 of them)
// the bare window has taken two to four times what the mixer's own move took, which is
// not explained yet, so plain_ratio means little there.
class PlainRepaint : public QWidget
{
public:
    PlainRepaint(QImage picture, std::vector<QRegion> moves, QPoint at)
        : m_picture(std::move(picture))
        , m_moves(std::move(moves))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(m_picture.size());
        move(at);
        show();
        QApplication::processEvents();
    }
    void shiftMove()
    {
        if (m_moves.empty())
            return;
        update(m_moves[m_next]);
        m_next = (m_next + 1) % m_moves.size();
        QApplication::processEvents();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        for (const QRect &r : event->region())
            p.drawImage(r.topLeft(), m_picture, r);
    }

private:
    QImage m_picture;
    std::vector<QRegion> m_moves;
    size_t m_next = 0;
};

// What two moves of a started Shift drag repaint in `m`'s window (the knob then goes back
// and forth between two pixels), in the window's pixels.
std::vector<QRegion> movesRepainted(Mixer &m)
{
    struct Painted : QObject
    {
        QWidget *window = nullptr;
        QRegion region;
        bool eventFilter(QObject *watched, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) {
                auto *w = static_cast<QWidget *>(watched);
                region += static_cast<QPaintEvent *>(e)->region().translated(
                    w->mapTo(window, QPoint(0, 0)));
            }
            return false;
        }
    } painted;
    painted.window = m.window.get();
    QList<QWidget *> all = m.window->findChildren<QWidget *>();
    all.push_back(m.window.get());
    for (QWidget *w : all)
        w->installEventFilter(&painted);
    std::vector<QRegion> moves;
    for (int i = 0; i < 2; ++i) {
        painted.region = QRegion();
        m.shiftMove();
        moves.push_back(painted.region);
    }
    for (QWidget *w : all)
        w->removeEventFilter(&painted);
    return moves;
}

// The same move on 64 and on 8 outputs, one after the other in each iteration: both see the
// machine as it is at that moment, and so does the floor under each, timed in the same turn.
// ratio: the 64-output move's median over the 8-output one's; plain_ratio the same of the
// floor. (The iteration's own time counts all four and the waits for the display.)
void shiftMove64Against8(benchmark::State &state, Width width)
{
    Mixer few(8, width, { 0, 0 });
    Mixer many(64, width, { 0, 320 });
    if (!few.playing() || !many.playing())
        state.SkipWithError("a player did not start");
    few.mixer.pressOutput(1, true);
    many.mixer.pressOutput(1, true);
    auto mv8 = movesRepainted(few), mv64 = movesRepainted(many);
    // The pictures in the display's own format, as the canvas keeps its picture.
    const auto picture = [](Mixer &m) {
        return m.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    PlainRepaint plainFew(picture(few), mv8, { 0, 640 });
    PlainRepaint plainMany(picture(many), mv64, { 0, 960 });
    std::vector<double> t8, t64, plain8, plain64;
    using Clock = std::chrono::steady_clock;
    // Each move is timed until the display has taken its pixels (a round trip to the X
    // server), so no window's move pays for another's.
    const auto timed = [](auto &w) {
        QGuiApplication::sync();
        const auto t0 = Clock::now();
        w.shiftMove();
        QGuiApplication::sync();
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        t8.push_back(timed(few));
        t64.push_back(timed(many));
        plain8.push_back(timed(plainFew));
        plain64.push_back(timed(plainMany));
    }
    few.mixer.releaseOutput(1);
    many.mixer.releaseOutput(1);
    const auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const auto ratio = [](double a, double b) {
        return b > 0 ? a / b : 0.0;
    };
    const double m8 = median(t8), m64 = median(t64);
    const double p8 = median(plain8), p64 = median(plain64);
    state.counters["us_8_outputs"] = m8;
    state.counters["us_64_outputs"] = m64;
    state.counters["ratio"] = ratio(m64, m8);
    state.counters["plain_us_8"] = p8;
    state.counters["plain_us_64"] = p64;
    state.counters["plain_ratio"] = ratio(p64, p8);
    state.counters["inView_64"] = many.outputsInView();
    // What a move repaints: its pixels and the rectangles they go in.
    for (const auto &[name, moves] : { std::pair("64", &mv64), std::pair("8", &mv8) }) {
        qint64 pixels = 0;
        for (const QRect &r : moves->front())
            pixels += qint64(r.width()) * r.height();
        state.counters[std::string("px") + name] = double(pixels);
        state.counters[std::string("rects") + name] = moves->front().rectCount();
    }
}
BENCHMARK_CAPTURE(shiftMove64Against8, opened, Width::Opened)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kvx::bench::minTime(2));
BENCHMARK_CAPTURE(shiftMove64Against8, screen1920, Width::Screen1920)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kvx::bench::minTime(2));
BENCHMARK_CAPTURE(shiftMove64Against8, allInView, Width::AllInView)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kvx::bench::minTime(2));

} // namespace

int main(int argc, char **argv)
{
    // Wide enough for the 64-output window with every panel in view, and tall enough for the
    // four windows of shiftMove64Against8 one under the other.
    return kvx::bench::runPaintedWithApp<QApplication>(argc, argv, "3840x1440x24");
}
