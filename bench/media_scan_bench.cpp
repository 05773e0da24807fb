// Opening a show of 900 cues that uses 1,000 distinct files, all present: the media check
// (its walk over the engine's file tests, markers fitted to each file) beside a plain loop
// that stats each file and reads its header once, in the same run. The goal is at most
// 1.5 times the loop. And the missing-file search through a tree of 50,000 files that does
// not hold the file (the whole tree is listed) beside `find -name` over the same tree.
#include "audio/setup/media_scan_engine.h"
#include "bench_smoke.h"
#include "media/file_tree_search.h"
#include "media/media_scan.h"
#include "platform/audio/decode/decoder.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/run_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

constexpr int kCues = 900;

int fileCount()
{
    return bench::smoke() ? 20 : 1000;
}

// One short sox tone copied under 1,000 names, and the show whose cues use them: cue k plays
// file k on player 1, and every ninth cue also file 900 + k / 9 on player 2.
struct Fixture
{
    QTemporaryDir dir;
    QStringList files;
    ShowData show;
    bool ok = false;
    Fixture()
    {
        const QString first = dir.filePath(QStringLiteral("f0000.wav"));
        ok = test::runProgram(
            "sox",
            { "-n", "-r", "48000", "-c", "2", "-b", "16", first, "synth", "2", "sine", "440" });
        files << first;
        for (int i = 1; ok && i < fileCount(); ++i) {
            files << dir.filePath(QStringLiteral("f%1.wav").arg(i, 4, 10, QLatin1Char('0')));
            ok = QFile::copy(first, files.last());
        }
        Startup::initNewProgramShow(show, false);
        const int cues = std::min(kCues, int(files.size()));
        int previous = 0;
        for (int k = 0; k < cues; ++k) {
            CueRecord cue;
            cue.cueNumber = QString::number(k + 1);
            cue.nextCue = NO_NEXT_CUE;
            cue.playerColumn = int16_t(show.playerEntries.addColumn());
            show.cueArray.push_back(cue);
            const int index = int(show.cueArray.size()) - 1;
            show.cueArray[size_t(previous)].nextCue = int16_t(index);
            previous = index;
            const auto put = [&](int player, const QString &file) {
                PlayerEntry &e = show.playerEntries.entry(player, cue.playerColumn);
                e.fileName = QFileInfo(file).fileName();
                e.filePath = file;
                e.sampleRate = 48000;
                e.endMarker = 96000;
                e.inUse = -1;
            };
            put(1, files[k]);
            if (k % 9 == 0 && cues + k / 9 < files.size())
                put(2, files[cues + k / 9]);
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_MediaCheckOfTheShow(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.ok) {
        state.SkipWithError("sox could not make the files");
        return;
    }
    MediaScan scan(f.show, kShowPlayers,
                   engineMediaScanServices(f.show, kShowPlayers, [] { return 48000.0; }));
    for (auto _ : state) {
        scan.load(false, f.dir.filePath(QStringLiteral("show.kvx3")));
        scan.start();
        if (scan.state() != MediaScan::State::DoneClean) {
            state.SkipWithError("the check did not end clean");
            return;
        }
    }
    state.counters["files"] = double(f.files.size());
}
BENCHMARK(BM_MediaCheckOfTheShow)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

void BM_PlainStatAndHeaderLoop(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.ok) {
        state.SkipWithError("sox could not make the files");
        return;
    }
    for (auto _ : state) {
        int64_t rates = 0;
        for (const QString &file : f.files) {
            if (!QFileInfo(file).isFile())
                continue;
            if (auto decoder = audio::openDecoder(file))
                rates += decoder->info().sampleRate;
        }
        benchmark::DoNotOptimize(rates);
    }
    state.counters["files"] = double(f.files.size());
}
BENCHMARK(BM_PlainStatAndHeaderLoop)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

// 50 folders of 10 sub-folders of 100 files each.
struct Tree
{
    QTemporaryDir dir;
    bool ok = true;
    Tree()
    {
        const int top = bench::smoke() ? 2 : 50;
        for (int a = 0; a < top && ok; ++a) {
            for (int b = 0; b < 10 && ok; ++b) {
                const QString folder = dir.filePath(QStringLiteral("d%1/e%2").arg(a).arg(b));
                ok = QDir().mkpath(folder);
                for (int c = 0; c < 100 && ok; ++c) {
                    QFile f(folder + QStringLiteral("/file%1.wav").arg(c));
                    ok = f.open(QIODevice::WriteOnly);
                }
            }
        }
    }
};

Tree &tree()
{
    static Tree t;
    return t;
}

void BM_FolderSearchWholeTree(benchmark::State &state)
{
    if (!tree().ok) {
        state.SkipWithError("the tree could not be made");
        return;
    }
    for (auto _ : state) {
        const QString found = FileTreeSearch::findFileInTree(tree().dir.path(), "absent.wav");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FolderSearchWholeTree)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

void BM_FindNameWholeTree(benchmark::State &state)
{
    if (!tree().ok) {
        state.SkipWithError("the tree could not be made");
        return;
    }
    for (auto _ : state) {
        QByteArray out;
        test::runProgram("find", { tree().dir.path(), "-iname", "absent.wav" }, &out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FindNameWholeTree)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

} // namespace

BENCHMARK_MAIN();
