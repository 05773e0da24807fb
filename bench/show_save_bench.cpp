// Saving and opening a big show: 900 cues, each with 16 players playing a file; opening
// beside a plain read of the same file.
#include "qt_bench_main.h"

#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace kvx;

namespace {

// Builds the show in memory only: the media paths are plain strings, and no audio file is made for
// them. Cue c sits at index c of cueArray and owns column c of the player table, so both counts
// must fit int16_t and playersPerCue must stay within the 64 rows.
std::unique_ptr<ShowData> bigShow(int cues, int playersPerCue)
{
    auto show = std::make_unique<ShowData>();
    Startup::initNewProgramShow(*show, false);
    ShowData &s = *show;
    s.playerEntries.redim(64, cues);
    s.cueArray[0].nextCue = 1;
    for (int c = 1; c <= cues; ++c) {
        CueRecord cue;
        cue.cueNumber = QStringLiteral("%1.00").arg(c);
        cue.description = QStringLiteral("Cue %1 of the big show").arg(c);
        // The cues form a chain by index: with 900 cues, cue 1 gets prevCue 0 and nextCue 2, and
        // cue 900 gets prevCue 899 and NO_NEXT_CUE.
        cue.prevCue = int16_t(c - 1);
        cue.nextCue = c == cues ? NO_NEXT_CUE : int16_t(c + 1);
        cue.playerColumn = int16_t(c);
        cue.actName = QStringLiteral("Act 1");
        s.cueArray.push_back(cue);
        for (int p = 1; p <= playersPerCue; ++p) {
            PlayerEntry &e = s.playerEntries.entry(p, c);
            e.fileName = QStringLiteral("cue%1-player%2.wav").arg(c).arg(p);
            e.filePath = QStringLiteral("/shows/big/media/") + e.fileName;
            e.sampleRate = 48000;
            // 48000 * 60 = 2880000 samples, one minute at the sample rate above.
            e.endMarker = 48000 * 60;
            e.inUse = -1;
        }
    }
    return show;
}

void BM_SaveShow900Cues16Players(benchmark::State &state)
{
    // Built before the loop, so only the saving is timed; each iteration writes to the same path
    // again.
    auto show = bigShow(900, 16);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.kvx3"));
    for (auto _ : state) {
        // -1 is the result for success here, not for failure.
        if (saveShowFile(*show, path) != -1)
            state.SkipWithError("save failed");
    }
    state.counters["entries"] = double(show->playerEntries.allocatedCount());
    state.counters["fileBytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_SaveShow900Cues16Players)->Unit(benchmark::kMillisecond);

void BM_LoadShow900Cues16Players(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.kvx3"));
    {
        // The block frees the source show before the timing starts; only its file remains.
        auto show = bigShow(900, 16);
        saveShowFile(*show, path);
    }
    // One show takes every load, so from the second iteration on the load goes into a show that
    // already holds the 900 cues.
    auto show = std::make_unique<ShowData>();
    Startup::initNewProgramShow(*show, false);
    for (auto _ : state) {
        if (loadShowFile(*show, path) != -1)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadShow900Cues16Players)->Unit(benchmark::kMillisecond);

// The reference for the load: only reading the same file into memory.
void BM_ReadFile900Cues16Players(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.kvx3"));
    {
        auto show = bigShow(900, 16);
        saveShowFile(*show, path);
    }
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(file.readAll());
    }
    state.counters["fileBytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_ReadFile900Cues16Players)->Unit(benchmark::kMillisecond);

void BM_BuildShow900Cues16Players(benchmark::State &state)
{
    // Each show is a temporary, so the time includes freeing it as well as building it.
    for (auto _ : state)
        benchmark::DoNotOptimize(bigShow(900, 16));
}
BENCHMARK(BM_BuildShow900Cues16Players)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp(argc, argv);
}
