// The cue timeline with 64 ten-minute stereo tracks whose peak files exist: opening the cue
// (every peak file read) beside a plain read of the same files, a first opening beside a
// plain read of them into new memory, and one 40 ms cursor tick with the repaint it causes
// in a 1920 px track area; and one auto-scroll step of a dragged clip over 25 visible
// stereo tracks at 1920 px beside a plain copy of the same pixels. The windows paint on a
// private Xvfb, as the program does. Last, the running program's CPU with 64 players
// playing, with and without the timeline, beside a bare Qt window that paints the same
// pixels.
#include "../tests/audio/engine/engine_test_util.h"
#include "audio/control/player_entry.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/peak_file.h"
#include "audio/engine/peak_file_writer.h"
#include "audio/timeline/timeline_editing.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/timeline_mouse.h"
#include "audio/timeline/ui/timeline_window.h"
#include "platform/timer/virtual_timer_clock.h"
#include "show/player_entry_table.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "support/program_settings.h"
#include "support/run_program.h"
#include "support/show_buses.h"
#include "support/xvfb_program.h"

#include "bench_smoke.h"
#include "one_cpu.h"
#include "qt_bench_main.h"
#include "xvfb_display.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kTracks = 64;

struct Fixture
{
    QTemporaryDir dir;
    kvx::PlayerEntryTable entries;
    QStringList peakPaths;
    int scans = 0;

    Fixture()
    {
        // One ten-minute file (a tenth in the smoke run) behind 64 names, each with its own
        // peak file naming it.
        const QString base = dir.filePath(QStringLiteral("base.wav"));
        kvx::test::runProgram("sox",
                              { "-n", "-r", "48000", "-c", "2", "-b", "16", base, "synth",
                                kvx::bench::smoke() ? "60" : "600", "sine", "440" });
        kvx::PeakFileWriter::writePeakFile(base, false, nullptr);
        kvx::PeakFileData data;
        kvx::PeakFile::read(kvx::PeakFile::pathFor(base), data);
        entries.redim(kTracks, 1);
        for (int p = 1; p <= kTracks; ++p) {
            const QString link = dir.filePath(QStringLiteral("track%1.wav").arg(p));
            QFile::link(base, link);
            data.header.audioPath = link;
            data.header.fileDate = kvx::AudioFileCheck::fileDateText(link);
            kvx::PeakFile::write(kvx::PeakFile::pathFor(link), data);
            peakPaths << kvx::PeakFile::pathFor(link);
            kvx::PlayerEntry &e = entries.entry(p, 1);
            e.filePath = link;
            e.fileName = QStringLiteral("track%1.wav").arg(p);
            e.waitTime = float(p * 1000);
        }
    }
    void open(kvx::TimelineModel &m)
    {
        m.services.scanPeaks = [this](const QString &, kvx::PeakProgress *) {
            ++scans;
            return 1;
        };
        m.showCue(1, 1);
        for (int p = 1; p <= kTracks; ++p)
            m.loadTrackPeaks(p, nullptr);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Opening a cue as the running program does: its one model shows the cue again, every
// track refilled from its entry and every peak file read again.
void BM_OpenCue64Tracks(benchmark::State &state)
{
    const kvx::bench::OnOneCpu oneCpu;
    Fixture &f = fixture();
    kvx::TimelineModel m(f.entries, kTracks);
    f.open(m);
    for (auto _ : state) {
        f.open(m);
        benchmark::DoNotOptimize(m.peaks(kTracks));
    }
    state.counters["scans"] = f.scans;
}
BENCHMARK(BM_OpenCue64Tracks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kvx::bench::iterations(20));

// The first opening of a run: a new model, whose peak rows the kernel must first give pages.
void BM_FirstOpenCue64Tracks(benchmark::State &state)
{
    const kvx::bench::OnOneCpu oneCpu;
    Fixture &f = fixture();
    std::optional<kvx::TimelineModel> m;
    for (auto _ : state) {
        m.emplace(f.entries, kTracks);
        f.open(*m);
        benchmark::DoNotOptimize(m->peaks(kTracks));
        state.PauseTiming(); // the model's end is no part of the opening
        m.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpenCue64Tracks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kvx::bench::iterations(5));

// The tracks filled from their entries alone (each file's figures asked of the engine).
void BM_FillTracksOnly64(benchmark::State &state)
{
    const kvx::bench::OnOneCpu oneCpu;
    Fixture &f = fixture();
    for (auto _ : state) {
        kvx::TimelineModel m(f.entries, kTracks);
        m.showCue(1, 1);
        benchmark::DoNotOptimize(m.track(kTracks));
    }
}
BENCHMARK(BM_FillTracksOnly64)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kvx::bench::iterations(5));

void BM_PlainReadOfThePeakFiles(benchmark::State &state)
{
    const kvx::bench::OnOneCpu oneCpu;
    Fixture &f = fixture();
    for (auto _ : state)
        for (const QString &path : f.peakPaths) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(file.readAll());
        }
}
BENCHMARK(BM_PlainReadOfThePeakFiles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kvx::bench::iterations(5));

// The plain counterpart of a first opening: the same files read into new memory, all of
// them held at once as the model holds its rows, so the kernel gives the same pages.
void BM_PlainFirstReadOfThePeakFiles(benchmark::State &state)
{
    const kvx::bench::OnOneCpu oneCpu;
    Fixture &f = fixture();
    int64_t bytes = 0;
    for (auto _ : state) {
        std::vector<QByteArray> held;
        held.reserve(size_t(f.peakPaths.size()));
        for (const QString &path : f.peakPaths) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            held.push_back(file.readAll());
        }
        benchmark::DoNotOptimize(held.back().constData());
        state.PauseTiming(); // giving the memory back is no part of the reading
        bytes = 0;
        for (const QByteArray &b : held)
            bytes += b.size();
        held.clear();
        held.shrink_to_fit();
        state.ResumeTiming();
    }
    state.counters["MiB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PlainFirstReadOfThePeakFiles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kvx::bench::iterations(5));

// The pixels of the track area that paint events covered.
struct PaintedPixels : QObject
{
    int64_t pixels = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                pixels += int64_t(r.width()) * r.height();
        return false;
    }
};

// One tick of the cursor timer on the timer service's clock, and the repaint the event
// loop then does: the two columns the line leaves and enters, the clock's readout, and the
// whole view when follow mode turns a page (every 1920 px, 19.2 s of play).
void BM_CursorTick64Tracks1920(benchmark::State &state)
{
    const kvx::bench::OnOneCpu oneCpu;
    Fixture &f = fixture();
    kvx::VirtualTimerClock clock;
    kvx::TimelineModel m(f.entries, kTracks);
    kvx::TimelineWindow w(m);
    w.resize(1920 + kvx::TimelineWindow::kStripWidth + 40, 1000);
    w.show();
    f.open(m);
    w.showCueTracks(QStringLiteral(" 1 - Bench"));
    m.view.setTrackHeightLevel(10);
    w.redrawTracks();
    QCoreApplication::processEvents();
    PaintedPixels painted;
    w.trackArea()->installEventFilter(&painted);
    m.playbackStarted();
    int64_t ticks = 0;
    for (auto _ : state) {
        clock.advance(kvx::TimelineModel::kCursorIntervalMs);
        QCoreApplication::processEvents();
        ++ticks;
    }
    const int64_t areaPixels = int64_t(w.trackArea()->width()) * w.trackArea()->height();
    state.counters["width"] = m.view.canvasWidth;
    state.counters["rows"] = m.view.lastVisibleTrack - m.view.firstVisibleTrack + 1;
    state.counters["area_px_per_tick"]
        = double(painted.pixels) / double(std::max<int64_t>(ticks, 1));
    state.counters["area_share"]
        = double(painted.pixels) / double(std::max<int64_t>(ticks * areaPixels, 1));
}
BENCHMARK(BM_CursorTick64Tracks1920)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kvx::bench::iterations(1000));

struct HeldButton : kvx::TimelineMouse
{
    bool leftButtonDown() const override { return true; }
};

// The area of a window whose track area is 1920 px wide and shows 25 rows of the smallest
// tracks.
void openScrollWindow(kvx::TimelineModel &m, kvx::TimelineWindow &w)
{
    w.resize(1920 + kvx::TimelineWindow::kStripWidth + 40, 1300);
    w.show();
    fixture().open(m);
    w.showCueTracks(QStringLiteral(" 1 - Bench"));
    m.view.setTrackHeightLevel(10);
    w.trackArea()->setFixedSize(1920, 25 * m.view.trackPitch); // the view follows its area
    QCoreApplication::processEvents();
    w.redrawTracks();
}

void BM_AutoScrollStep25Tracks1920(benchmark::State &state)
{
    const kvx::bench::OnOneCpu oneCpu;
    Fixture &f = fixture();
    kvx::TimelineModel m(f.entries, kTracks);
    HeldButton button;
    kvx::TimelineEditing editing(m, button);
    kvx::TimelineWindow w(m, editing);
    openScrollWindow(m, w);
    QImage canvas(w.trackArea()->size(), QImage::Format_RGB32);
    editing.editor.press(1, 1, 0, 10, 30, m.track(1)->imageWidth, 38, 0);
    editing.editor.move(1, 1900 - m.track(1)->imageLeft, 30, 0); // at the right edge
    const int64_t columnsBefore = w.pictures().columnsPainted();
    for (auto _ : state) {
        if (editing.editor.autoScrollDirection() == 0) {
            state.PauseTiming();
            m.view.scrollTo(0);
            editing.editor.startAutoScroll(2);
            state.ResumeTiming();
        }
        // One step: the view and the clip move 100 px, every visible picture follows and the
        // area is painted.
        editing.editor.autoScrollTick();
        QPainter p(&canvas);
        w.paintArea(p, canvas.rect());
    }
    state.counters["rows"] = m.view.lastVisibleTrack - m.view.firstVisibleTrack + 1;
    state.counters["width"] = m.view.canvasWidth;
    state.counters["columns_per_step"]
        = double(w.pictures().columnsPainted() - columnsBefore) / double(state.iterations());
}
BENCHMARK(BM_AutoScrollStep25Tracks1920)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kvx::bench::iterations(300));

void BM_PlainCopyOf25Tracks1920(benchmark::State &state)
{
    const kvx::bench::OnOneCpu oneCpu;
    QImage source(1920, 25 * 41, QImage::Format_RGB32);
    source.fill(Qt::darkGray);
    QImage canvas(source.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&canvas);
        p.drawImage(0, 0, source);
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_PlainCopyOf25Tracks1920)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kvx::bench::iterations(300));

// --- the running program -------------------------------------------------------------------

// kvxpro3 under Xvfb on a private dummy JACK server (48 kHz, 256-frame periods) with one cue
// of 64 players, each a one-minute stereo tone whose peak file exists, 100 ms apart on the
// time line. The program's CPU (all its threads, from /proc) is read over --seconds while
// the 64 players play from a GO of the cue list with the timeline closed (phase A), then
// while they play from the timeline opened on the cue, in follow mode (phase B); --rounds
// pairs A B, so a noisy stretch of the audio threads decides no figure alone. Each round's
// figures are printed; counters in percent of one core, medians over the rounds:
// cuelist_cpu_pct, timeline_cpu_pct, timeline_extra_pct (the median of the rounds'
// differences) with its lowest and highest, and the UI thread's alone, cuelist_ui_pct,
// timeline_ui_pct and ui_extra_pct.
int g_seconds = 15;
int g_rounds = 5;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// CPU time so far in seconds, user and system time together, of the program (all its
// threads) or of one of its threads; -1 when it is gone.
double cpuSeconds(qint64 pid, qint64 thread = 0)
{
    const long long ticks = kvx::test::XvfbProgram::cpuTicks(
        thread ? QStringLiteral("/proc/%1/task/%2/stat").arg(pid).arg(thread)
               : QStringLiteral("/proc/%1/stat").arg(pid));
    return ticks < 0 ? -1 : double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// The plain reference for follow mode: a bare Qt window on the benchmark's own Xvfb that
// repaints the same pixels on the same 40 ms grid as the timeline does in the program, and
// nothing else: a cursor step in an area of the timeline's size (copied from a kept picture,
// the line drawn over it, the whole area at a page turn) and a clock readout in the same
// font. The sizes are the program's timeline as the show below opens it on 1280 x 1024.
class PlainFollowReference
{
public:
    PlainFollowReference()
    {
        m_window.resize(1024, 660);
        m_area = new Area(&m_window);
        m_area->setGeometry(180, 172, 790, 410);
        m_readout = new Readout(&m_window);
        m_readout->setGeometry(725, 110, 130, 32);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.setTimerType(Qt::PreciseTimer);
    }

    void start()
    {
        m_window.show();
        m_start = std::chrono::steady_clock::now();
        m_timer.start(40);
    }

    // Runs the window's events for `ms`.
    static void runFor(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    class Area : public QWidget
    {
    public:
        explicit Area(QWidget *parent)
            : QWidget(parent)
        {
            setAttribute(Qt::WA_OpaquePaintEvent);
        }
        int cursor = 0;

    protected:
        void resizeEvent(QResizeEvent *) override
        {
            m_scene = QImage(size(), QImage::Format_RGB32);
            QPainter p(&m_scene);
            for (int y = 0; y < height(); y += 74)
                p.fillRect(0, y, width(), 73, QColor::fromHsv((y * 7) % 360, 60, 250));
        }
        void paintEvent(QPaintEvent *e) override
        {
            QPainter p(this);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect &r : e->region())
                p.drawImage(r.topLeft(), m_scene, r);
            p.fillRect(cursor, 0, 1, height(), QColor(255, 0, 0));
        }

    private:
        QImage m_scene;
    };

    class Readout : public QWidget
    {
    public:
        explicit Readout(QWidget *parent)
            : QWidget(parent)
        {
            setAttribute(Qt::WA_OpaquePaintEvent);
            QFont f(QStringLiteral("Arial"));
            f.setPointSize(18);
            setFont(f);
        }
        QString text;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            // From pictures of its characters, drawn once: no text is laid out per tick.
            QPainter p(this);
            p.fillRect(rect(), kBack);
            int x = 4;
            for (const QChar c : text) {
                const QImage &g = glyph(c);
                p.drawImage(x, 0, g);
                x += g.width();
            }
        }

    private:
        const QImage &glyph(QChar c)
        {
            auto it = m_glyphs.find(c);
            if (it != m_glyphs.end())
                return *it;
            const QFontMetrics fm(font());
            QImage g(fm.horizontalAdvance(c), height(), QImage::Format_RGB32);
            g.fill(kBack);
            QPainter p(&g);
            p.setFont(font());
            p.setPen(QColor(192, 255, 192));
            p.drawText(0, fm.ascent(), QString(c));
            return *m_glyphs.insert(c, g);
        }

        static inline const QColor kBack { 0, 64, 0 };
        QHash<QChar, QImage> m_glyphs;
    };

    void tick()
    {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - m_start)
                            .count();
        const int x = int((ms / 10) % m_area->width());
        if (x < m_area->cursor)
            m_area->update();
        else
            m_area->update(m_area->cursor, 0, x - m_area->cursor + 1, m_area->height());
        m_area->cursor = x;
        m_readout->text = QStringLiteral("%1:%2.%3")
                              .arg(ms / 60000, 2, 10, QLatin1Char('0'))
                              .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                              .arg(ms / 10 % 100, 2, 10, QLatin1Char('0'));
        m_readout->update();
    }

    QWidget m_window;
    Area *m_area = nullptr;
    Readout *m_readout = nullptr;
    QTimer m_timer;
    std::chrono::steady_clock::time_point m_start;
};

struct ProgramWithTimeline
{
    QTemporaryDir dir;
    kvx::test::JackTestServer server { 2, 256, 48000, "kvxtlcpu_" };
    std::unique_ptr<kvx::test::XvfbProgram> program;
    QByteArray main; // the main window's X id
    std::string error;

    bool fail(const std::string &why)
    {
        error = why;
        return false;
    }

    bool start()
    {
        if (std::strlen(KVX_PROGRAM) == 0)
            return fail("built without the programs");
        if (!server.up())
            return fail("jackd did not start");
        const QString base = dir.filePath(QStringLiteral("tone.wav"));
        if (!kvx::test::runProgram("sox",
                                   { "-n", "-r", "48000", "-c", "2", "-b", "16", base, "synth",
                                     "60", "sine", "440", "vol", "0.05" }))
            return fail("sox did not make the tone");
        kvx::PeakFileWriter::writePeakFile(base, false, nullptr);
        kvx::PeakFileData peaks;
        if (!kvx::PeakFile::read(kvx::PeakFile::pathFor(base), peaks))
            return fail("the tone's peak file was not made");
        kvx::ShowData show;
        kvx::Startup::initNewProgramShow(show, false);
        kvx::test::addOutBuses(show, 1);
        show.cueArray.resize(2);
        show.cueArray[0].nextCue = 1;
        kvx::CueRecord &c = show.cueArray[1];
        c.cueNumber = QStringLiteral("1.00");
        c.description = QStringLiteral("Sixty-four players");
        c.nextCue = kvx::NO_NEXT_CUE;
        c.listRow = 2;
        c.playerColumn = int16_t(show.playerEntries.addColumn());
        for (int p = 1; p <= kTracks; ++p) {
            const QString name = QStringLiteral("track%1.wav").arg(p);
            const QString link = dir.filePath(name);
            QFile::link(base, link);
            peaks.header.audioPath = link;
            peaks.header.fileDate = kvx::AudioFileCheck::fileDateText(link);
            kvx::PeakFile::write(kvx::PeakFile::pathFor(link), peaks);
            kvx::PlayerEntry &e = show.playerEntries.entry(p, c.playerColumn);
            e.fileName = name;
            e.filePath = link;
            e.inUse = -1;
            e.sampleRate = 48000;
            e.lengthSeconds = 60;
            e.endMarker = 48000 * 60;
            e.waitTime = float(p * 100);
            e.patch = 1;
        }
        const QString showPath = dir.filePath(QStringLiteral("show.kvx3"));
        if (kvx::saveShowFile(show, showPath) != -1
            || !kvx::test::writeProgramSettings(dir.filePath(QStringLiteral("settings.ini")),
                                                [](kvx::Settings &s) { kvx::test::useJack(s); }))
            return fail("the show or its settings were not written");
        QProcessEnvironment env;
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
        program = std::make_unique<kvx::test::XvfbProgram>(QStringLiteral(KVX_PROGRAM), dir.path(),
                                                           QStringList { showPath }, env);
        if (!program->up())
            return fail("the program did not start: " + program->errors().toStdString());
        main = program->waitForWindow(QStringLiteral("KVX Show Control"));
        if (main.isEmpty() || !program->settled() || !program->startSession()
            || !program->session("windowfocus --sync " + main))
            return fail("the main window did not come up and take the keys");
        return true;
    }

    bool keys(const QByteArray &keys) { return program->session("key --delay 100 " + keys); }

    struct Cpu
    {
        double program = -1, programUi = -1; // the program and its UI thread
        double reference = -1, referenceUi = -1; // this process and its own UI thread
    };

    // The program's CPU and its UI thread's, in percent of one core over `seconds`, after a
    // second to settle; over the same time this process's, which sleeps, or runs `reference`
    // when given one.
    Cpu cpuPercentOver(int seconds, PlainFollowReference *reference = nullptr)
    {
        const auto wait = [reference](int ms) {
            if (reference)
                PlainFollowReference::runFor(ms);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        };
        wait(1000);
        const qint64 pid = program->pid(), self = getpid();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuSeconds(pid), u0 = cpuSeconds(pid, pid);
        const double r0 = cpuSeconds(self), v0 = cpuSeconds(self, self);
        wait(seconds * 1000);
        const double c1 = cpuSeconds(pid), u1 = cpuSeconds(pid, pid);
        const double r1 = cpuSeconds(self), v1 = cpuSeconds(self, self);
        const double wall
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (c0 < 0 || c1 < 0 || u0 < 0 || u1 < 0)
            return {};
        const auto pct = [wall](double from, double to) { return 100.0 * (to - from) / wall; };
        return { pct(c0, c1), pct(u0, u1), pct(r0, r1), pct(v0, v1) };
    }
};

void BM_FollowModeCpuXvfb(benchmark::State &state)
{
    ProgramWithTimeline run;
    if (!run.start()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    const int seconds = kvx::bench::smoke() ? 1 : g_seconds;
    const int rounds = kvx::bench::smoke() ? 2 : g_rounds;
    std::vector<double> cuelist, timeline, extra, cuelistUi, timelineUi, uiExtra, reference,
        referenceUi;
    // The plain window runs beside the cue list's phase, when the program paints nothing.
    PlainFollowReference plain;
    plain.start();
    for (auto _ : state) {
        for (int r = 1; r <= rounds; ++r) {
            // The cue list's GO plays the 64 players; three Escapes end them.
            if (!run.keys("space")) {
                state.SkipWithError("the GO was not pressed");
                return;
            }
            const auto a = run.cpuPercentOver(seconds, &plain);
            run.keys("Escape Escape Escape");

            // The timeline on the cue, its Restart button (the cursor to the start, as the
            // cue list's GO starts them; where the button stands in the main window, the
            // timeline's frame opening at the area's top left) and Space in it: the same
            // players, and the cursor paging after them.
            if (!run.program->settled() || !run.keys("shift+F8") || !run.program->settled()
                || !run.program->session("mousemove --window " + run.main + " 277 125 click 1")
                || !run.program->settled() || !run.keys("space")) {
                state.SkipWithError("the timeline did not open and play");
                return;
            }
            const auto b = run.cpuPercentOver(seconds);
            // Space ends them; Window > Close All closes the timeline (and the cue list),
            // View > Cue List opens the cue list and Top of Show stands cue 1 by again.
            if (!run.keys("space") || !run.program->settled() || !run.keys("alt+w a")
                || !run.program->settled() || !run.keys("shift+F1") || !run.program->settled()
                || !run.keys("F5") || !run.program->settled()) {
                state.SkipWithError("the timeline did not stop and close");
                return;
            }
            if (a.program < 0 || b.program < 0) {
                state.SkipWithError("the program ended");
                return;
            }
            // The plain window's cost: this process with it against this process asleep.
            const double plainCpu = a.reference - b.reference;
            const double plainUi = a.referenceUi - b.referenceUi;
            std::printf("round %d: program %.2f %% -> %.2f %% (%+.2f), UI thread %.2f %% -> "
                        "%.2f %% (%+.2f); the plain window %.2f %%, its UI thread %.2f %%\n",
                        r, a.program, b.program, b.program - a.program, a.programUi,
                        b.programUi, b.programUi - a.programUi, plainCpu, plainUi);
            std::fflush(stdout);
            cuelist.push_back(a.program);
            timeline.push_back(b.program);
            extra.push_back(b.program - a.program);
            cuelistUi.push_back(a.programUi);
            timelineUi.push_back(b.programUi);
            uiExtra.push_back(b.programUi - a.programUi);
            reference.push_back(plainCpu);
            referenceUi.push_back(plainUi);
        }
    }
    state.counters["rounds"] = double(extra.size());
    state.counters["cuelist_cpu_pct"] = median(cuelist);
    state.counters["timeline_cpu_pct"] = median(timeline);
    state.counters["timeline_extra_pct"] = median(extra);
    state.counters["extra_lowest_pct"] = *std::min_element(extra.begin(), extra.end());
    state.counters["extra_highest_pct"] = *std::max_element(extra.begin(), extra.end());
    state.counters["cuelist_ui_pct"] = median(cuelistUi);
    state.counters["timeline_ui_pct"] = median(timelineUi);
    state.counters["ui_extra_pct"] = median(uiExtra);
    state.counters["plain_pct"] = median(reference);
    state.counters["plain_ui_pct"] = median(referenceUi);
    // What the timeline adds against what the same pixels cost a bare Qt window.
    if (median(reference) > 0)
        state.counters["extra_to_plain"] = median(extra) / median(reference);
    if (median(referenceUi) > 0)
        state.counters["ui_extra_to_plain"] = median(uiExtra) / median(referenceUi);
    run.program->quit();
}
BENCHMARK(BM_FollowModeCpuXvfb)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--seconds="))
            g_seconds = std::max(1, QByteArray(argv[i]).mid(10).toInt());
        else if (QByteArray(argv[i]).startsWith("--rounds="))
            g_rounds = std::max(1, QByteArray(argv[i]).mid(9).toInt());
    return kvx::bench::runPaintedWithApp<QApplication>(argc, argv);
}
