// The cue timeline with 64 ten-minute stereo tracks whose peak files exist: opening the cue
// (every peak file read) beside a plain read of the same files, and one 40 ms cursor tick
// with its repaint of a 1920 px track area.
#include "audio/control/player_entry.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/peak_file.h"
#include "audio/engine/peak_file_writer.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/ui/timeline_window.h"
#include "show/player_entry_table.h"
#include "support/run_program.h"

#include "bench_smoke.h"
#include "qt_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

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

void BM_OpenCue64Tracks(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        kvx::TimelineModel m(f.entries, kTracks);
        f.open(m);
        benchmark::DoNotOptimize(m.peaks(kTracks));
    }
    state.counters["scans"] = f.scans;
}
BENCHMARK(BM_OpenCue64Tracks)->Unit(benchmark::kMillisecond)->Iterations(kvx::bench::iterations(5));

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

void BM_CursorTick64Tracks1920(benchmark::State &state)
{
    Fixture &f = fixture();
    kvx::TimelineModel m(f.entries, kTracks);
    kvx::TimelineWindow w(m);
    w.resize(1920 + kvx::TimelineWindow::kStripWidth + 40, 1000);
    w.show();
    f.open(m);
    w.showCueTracks(QStringLiteral(" 1 - Bench"));
    m.view.setTrackHeightLevel(10);
    w.redrawTracks();
    m.playbackStarted();
    QImage canvas(w.trackArea()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        if (m.cursorTick(40)) // follow mode turned a page: every picture is redrawn
            w.redrawTracks();
        QPainter p(&canvas);
        w.paintArea(p);
    }
    state.counters["width"] = m.view.canvasWidth;
    state.counters["rows"] = m.view.lastVisibleTrack - m.view.firstVisibleTrack + 1;
}
BENCHMARK(BM_CursorTick64Tracks1920)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kvx::bench::iterations(500));

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp<QApplication>(argc, argv);
}
