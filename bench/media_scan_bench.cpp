// The media check of a big show at Open, window and all, beside a plain loop that stats each
// of the same files and reads its 44-byte header, in the same run. Generated shows of 500 and
// 900 cues with 64 player entries each: one file per entry (every file is new to the check),
// and the same entries naming four files a cue (each file named by 16 entries). The goals:
// the check within 1.5 times the loop, linear in the entries, and the window's own drawing a
// few milliseconds per refresh however long its log. And the missing-file search through a
// tree of 50,000 files that does not hold the file (the whole tree is listed) beside
// `find -name` over the same tree.
//
// `media_scan_bench --write-show DIR CUES ENTRIES [FILES] [--relative]` writes such a show
// (DIR/show.kvx3 and its files in DIR/media; with --relative the entries name them from the
// show's folder) for a run of the program, and ends.
#include "qt_bench_main.h"

#include "audio/setup/media_scan_engine.h"
#include "bench_smoke.h"
#include "media/file_tree_search.h"
#include "media/media_scan.h"
#include "media/ui/media_scan_window.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "show/startup.h"
#include "support/run_program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace kvx;

namespace {

constexpr int kEntriesPerCue = 64;
constexpr int kFrames = 4800; // a tenth of a second

void put16(QByteArray &b, uint16_t v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
void put32(QByteArray &b, uint32_t v)
{
    put16(b, uint16_t(v & 0xFFFF));
    put16(b, uint16_t(v >> 16));
}

// A canonical 16-bit stereo WAV of silence at 48 kHz.
QByteArray wavFile()
{
    const uint32_t data = kFrames * 4;
    QByteArray b("RIFF");
    put32(b, 36 + data);
    b.append("WAVEfmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, 2);
    put32(b, 48000);
    put32(b, 48000 * 4);
    put16(b, 4);
    put16(b, 16);
    b.append("data");
    put32(b, data);
    b.append(QByteArray(int(data), '\0'));
    return b;
}

// A show of `cues` cues with `entries` player entries each, over `files` distinct files (one
// per entry when 0), the files hard links of one WAV in `folder`.
struct GeneratedShow
{
    std::unique_ptr<ShowData> show = std::make_unique<ShowData>();
    QStringList files;
    bool ok = false;

    GeneratedShow(const QString &folder, int cues, int entries, int distinct)
    {
        QDir().mkpath(folder);
        const QString first = folder + QStringLiteral("/take0.wav");
        QFile f(first);
        ok = f.open(QIODevice::WriteOnly) && f.write(wavFile()) > 0;
        f.close();
        const int total = distinct > 0 ? distinct : cues * entries;
        files << first;
        for (int i = 1; ok && i < total; ++i) {
            files << folder + QStringLiteral("/take%1.wav").arg(i);
            const QByteArray to = QFile::encodeName(files.last());
            ok = ::link(QFile::encodeName(first).constData(), to.constData()) == 0
                || (errno == EEXIST);
        }
        ShowData &s = *show;
        Startup::initNewProgramShow(s, false);
        s.playerEntries.redim(64, cues);
        s.cueArray[0].nextCue = cues > 0 ? 1 : NO_NEXT_CUE;
        for (int c = 1; c <= cues; ++c) {
            CueRecord cue;
            cue.cueNumber = QString::number(c);
            cue.description = QStringLiteral("Cue %1").arg(c);
            cue.prevCue = int16_t(c - 1);
            cue.nextCue = c == cues ? NO_NEXT_CUE : int16_t(c + 1);
            cue.playerColumn = int16_t(c);
            s.cueArray.push_back(cue);
            for (int p = 1; p <= entries; ++p) {
                const int index = distinct > 0 ? ((c - 1) * 4 + (p - 1) % 4) % total
                                               : (c - 1) * entries + (p - 1);
                PlayerEntry &e = s.playerEntries.entry(p, c);
                e.filePath = files.value(index);
                e.fileName = e.filePath.mid(e.filePath.lastIndexOf(QLatin1Char('/')) + 1);
                e.sampleRate = 48000;
                e.endMarker = kFrames;
                e.inUse = -1;
            }
        }
    }
};

int cuesOf(int cues)
{
    return bench::smoke() ? 3 : cues;
}

// Shows made once per size and kind for the whole run.
GeneratedShow &generated(int cues, bool shared)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, bool>, std::unique_ptr<GeneratedShow>> made;
    auto &g = made[{ cues, shared }];
    if (!g) {
        const QString folder
            = dir.filePath(QStringLiteral("%1-%2").arg(cues).arg(shared ? "shared" : "own"));
        g = std::make_unique<GeneratedShow>(folder, cuesOf(cues), kEntriesPerCue,
                                            shared ? cuesOf(cues) * 4 : 0);
    }
    return *g;
}

// The check over the program's services, pending events processed between files.
MediaScan programCheck(GeneratedShow &g)
{
    MediaScanServices services
        = engineMediaScanServices(*g.show, kShowPlayers, [] { return 48000.0; });
    services.processEvents = [] {
        QCoreApplication::processEvents();
    };
    return MediaScan(*g.show, kShowPlayers, std::move(services));
}

// The check as Open runs it: the program's services, its window on screen (offscreen)
// drawing every refresh, pending events processed between files.
void BM_MediaCheckWithWindow(benchmark::State &state)
{
    GeneratedShow &g = generated(int(state.range(0)), state.range(1) != 0);
    if (!g.ok) {
        state.SkipWithError("the files could not be made");
        return;
    }
    MediaScan scan = programCheck(g);
    int64_t lines = 0;
    for (auto _ : state) {
        MediaScanWindow window(scan);
        scan.load(true, g.files.first());
        window.show();
        scan.start();
        if (scan.state() != MediaScan::State::DoneClean) {
            state.SkipWithError("the check did not end clean");
            return;
        }
        lines = scan.logCount();
    }
    state.counters["entries"] = double(lines);
    state.counters["files"] = double(g.files.size());
    state.counters["us/entry"] = benchmark::Counter(double(lines) * 1e-6,
                                                    benchmark::Counter::kIsIterationInvariantRate
                                                        | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MediaCheckWithWindow)
    ->ArgsProduct({ { 500, 900 }, { 0, 1 } })
    ->ArgNames({ "cues", "shared" })
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(2.0));

// The reference: stat each distinct file, open it and read its 44-byte header.
void BM_PlainStatAndHeaderLoop(benchmark::State &state)
{
    GeneratedShow &g = generated(int(state.range(0)), state.range(1) != 0);
    if (!g.ok) {
        state.SkipWithError("the files could not be made");
        return;
    }
    std::vector<QByteArray> paths;
    for (const QString &file : g.files)
        paths.push_back(QFile::encodeName(file));
    for (auto _ : state) {
        int64_t rates = 0;
        for (const QByteArray &path : paths) {
            struct stat st;
            if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            unsigned char header[44];
            if (::read(fd, header, sizeof header) == ssize_t(sizeof header))
                rates += header[24] | header[25] << 8 | header[26] << 16;
            ::close(fd);
        }
        benchmark::DoNotOptimize(rates);
    }
    state.counters["files"] = double(paths.size());
}
BENCHMARK(BM_PlainStatAndHeaderLoop)
    ->ArgsProduct({ { 500, 900 }, { 0, 1 } })
    ->ArgNames({ "cues", "shared" })
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(2.0));

// The window once the log is long: a repaint of the whole window, and one more cue walked
// (64 lines added, each refreshing the window), after a check of the whole show.
void BM_ScanWindowWithLongLog(benchmark::State &state)
{
    GeneratedShow &g = generated(int(state.range(0)), true);
    if (!g.ok) {
        state.SkipWithError("the files could not be made");
        return;
    }
    MediaScan scan = programCheck(g);
    MediaScanWindow window(scan);
    scan.load(true, g.files.first());
    window.show();
    scan.start();
    const int lastCue = int(g.show->cueArray.size()) - 1;
    const bool repaint = state.range(1) != 0;
    for (auto _ : state) {
        if (repaint)
            window.repaint();
        else
            scan.validateShowMedia(lastCue, 1);
    }
    state.counters["lines"] = double(scan.logCount());
}
BENCHMARK(BM_ScanWindowWithLongLog)
    ->ArgsProduct({ { 500, 900 }, { 0, 1 } })
    ->ArgNames({ "cues", "repaint" })
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(bench::minTime(1.0));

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

// --write-show DIR CUES ENTRIES [FILES] [--relative]
int writeShow(int argc, char **argv)
{
    const bool relative = std::strcmp(argv[argc - 1], "--relative") == 0;
    if (relative)
        --argc;
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s --write-show DIR CUES ENTRIES [FILES] [--relative]\n",
                     argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[2]);
    const int cues = std::atoi(argv[3]);
    const int entries = std::clamp(std::atoi(argv[4]), 1, 64);
    const int files = argc > 5 ? std::atoi(argv[5]) : 0;
    GeneratedShow g(QDir(dir).absoluteFilePath(QStringLiteral("media")), cues, entries, files);
    if (relative) {
        // The entries name their files from the show's folder ("media/take1.wav"), as a
        // show carried to another machine with its media folder does.
        const QDir showDir(QDir(dir).absolutePath());
        for (int c = 1; c <= cues; ++c)
            for (int p = 1; p <= entries; ++p) {
                PlayerEntry &e = g.show->playerEntries.entry(p, c);
                e.filePath = showDir.relativeFilePath(e.filePath);
            }
    }
    const QString path = QDir(dir).absoluteFilePath(QStringLiteral("show.kvx3"));
    if (!g.ok || saveShowFile(*g.show, path) != -1) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s: %d cues, %d entries, %lld files\n", qPrintable(path), cues,
                g.show->playerEntries.allocatedCount(), static_cast<long long>(g.files.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--write-show") == 0)
        return writeShow(argc, argv);
    return bench::runWithApp<QApplication>(argc, argv);
}
