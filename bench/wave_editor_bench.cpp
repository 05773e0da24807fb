// The waveform editor on a one-hour stereo file whose peak file exists: opening the entry
// (goal under 100 ms) beside a plain read of the same peak file, and the redraws of the
// wave view and the overview (goal under 5 ms each) and of the audition's cursor move
// every 30 ms (goal under 0.5 ms).
#include "bench_smoke.h"
#include "qt_bench_main.h"

#include "audio/control/player_entry.h"
#include "audio/engine/peak_file.h"
#include "audio/engine/peak_file_writer.h"
#include "audio/wave_editor/ui/wave_painter.h"
#include "audio/wave_editor/wave_editor.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/run_program.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

using namespace kvx;

// The file and its peak file, made once for all the benchmarks (sox, then the writer).
struct OneHourFile
{
    QTemporaryDir dir;
    QString wav;
    bool ok = false;

    OneHourFile()
    {
        wav = dir.filePath(QStringLiteral("hour.wav"));
        const QString seconds = bench::smoke() ? QStringLiteral("20") : QStringLiteral("3600");
        ok = test::runProgram(QStringLiteral("sox"),
                              { "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", seconds,
                                "sine", "440", "sine", "660" })
            && PeakFileWriter::writePeakFile(wav, false, nullptr) == 0;
    }
};

OneHourFile &file()
{
    static OneHourFile f;
    return f;
}

struct Editor
{
    ShowData show;
    WaveEditor editor { show, kShowPlayers };

    Editor()
    {
        Startup::initNewProgramShow(show, false);
        show.playerEntries.redim(kShowPlayers, 1);
        PlayerEntry &e = show.playerEntries.entry(1, 1);
        e.fileName = QStringLiteral("hour.wav");
        e.filePath = file().wav;
        e.sampleRate = 44100;
        e.startMarker = 44100 * 60;
        e.loop1Enabled = 1;
        e.loop1Start = 44100 * 600;
        e.loop1End = 44100 * 1200;
    }
};

void BM_PlainPeakFileRead(benchmark::State &state)
{
    if (!file().ok) {
        state.SkipWithError("sox or the peak writer failed");
        return;
    }
    const QString kpf = PeakFile::pathFor(file().wav);
    for (auto _ : state) {
        PeakFileData data;
        benchmark::DoNotOptimize(PeakFile::read(kpf, data));
    }
}
BENCHMARK(BM_PlainPeakFileRead)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_OpenOneHourEntry(benchmark::State &state)
{
    if (!file().ok) {
        state.SkipWithError("sox or the peak writer failed");
        return;
    }
    Editor e;
    for (auto _ : state)
        benchmark::DoNotOptimize(e.editor.open(1, 1, nullptr));
    state.counters["points"] = e.editor.peaks().pointCount();
}
BENCHMARK(BM_OpenOneHourEntry)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_RedrawWaveView(benchmark::State &state)
{
    Editor e;
    if (!file().ok || !e.editor.open(1, 1, nullptr)) {
        state.SkipWithError("no entry to show");
        return;
    }
    e.editor.viewStart = 60000;
    QImage image = WavePainter::emptyWaveView();
    const WavePainter painter(e.editor);
    for (auto _ : state)
        painter.drawWaveView(image);
}
BENCHMARK(BM_RedrawWaveView)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(0.5));

void BM_RedrawOverview(benchmark::State &state)
{
    Editor e;
    if (!file().ok || !e.editor.open(1, 1, nullptr)) {
        state.SkipWithError("no entry to show");
        return;
    }
    QImage image = WavePainter::emptyOverview();
    const WavePainter painter(e.editor);
    for (auto _ : state)
        painter.drawOverview(image);
}
BENCHMARK(BM_RedrawOverview)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(0.5));

// One audition tick that moves the cursor: its old column repainted in both pictures and
// the new lines drawn.
void BM_AuditionCursorMove(benchmark::State &state)
{
    Editor e;
    if (!file().ok || !e.editor.open(1, 1, nullptr)) {
        state.SkipWithError("no entry to show");
        return;
    }
    e.editor.viewStart = 60000;
    QImage wave = WavePainter::emptyWaveView();
    QImage overview = WavePainter::emptyOverview();
    const WavePainter painter(e.editor);
    painter.drawWaveView(wave);
    painter.drawOverview(overview);
    int x = 0;
    for (auto _ : state) {
        const int32_t point = 60000 + x;
        painter.repaintWaveColumn(wave, point, x, true);
        painter.repaintOverviewColumn(overview, point, point / 450);
        x = (x + 3) % 800;
        painter.drawWaveCursor(wave, x);
        painter.drawOverviewCursor(overview, (60000 + x) / 450);
    }
}
BENCHMARK(BM_AuditionCursorMove)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(0.5));

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp<QApplication>(argc, argv);
}
