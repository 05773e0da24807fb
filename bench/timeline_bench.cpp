// The cue timeline with 64 ten-minute stereo tracks whose peak files exist: opening the cue
// (every peak file read) beside a plain read of the same files, and one 40 ms cursor tick
// with the repaint it causes in a 1920 px track area; and one auto-scroll step of a dragged
// clip over 25 visible stereo tracks at 1920 px beside a plain copy of the same pixels.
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
#include "support/run_program.h"

#include "bench_smoke.h"
#include "qt_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <optional>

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
    m.view.setCanvas(1920, 25 * m.view.trackPitch);
    w.redrawTracks();
}

void BM_AutoScrollStep25Tracks1920(benchmark::State &state)
{
    Fixture &f = fixture();
    kvx::TimelineModel m(f.entries, kTracks);
    HeldButton button;
    kvx::TimelineEditing editing(m, button);
    kvx::TimelineWindow w(m, editing);
    openScrollWindow(m, w);
    QImage canvas(1920, 25 * m.view.trackPitch, QImage::Format_RGB32);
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

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp<QApplication>(argc, argv);
}
