// MIDI sequences: reading a 32,000-event ".kms" into memory (goal under 50 ms), and the
// sequence players' send timing on the real timer service: a sequence with an event every
// 10 ms plays while each send's lateness against its time from the start is measured on the
// monotonic clock (counters mean, p99 and max in ms; goal p99 <= 2 ms, max <= 5 ms).
#include "bench_smoke.h"

#include "cuelist/cue_list.h"
#include "midi/sequences/seq_file.h"
#include "midi/sequences/sequence_players.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

using namespace kvx;

DynamicArray<SeqEvent> everyTenMs(int count)
{
    DynamicArray<SeqEvent> a;
    a.redim(seqfile::kHeaderLast + count);
    seqfile::stampHeader(a, QStringLiteral("big.kms"), QStringLiteral("01/01/2030"));
    for (int i = 0; i < count; ++i) {
        SeqEvent &e = a[seqfile::kFirstEvent + i];
        e.timeFromZero = i * 10;
        e.status = uint8_t(i % 2 ? 0x80 : 0x90);
        e.statusData1 = uint8_t(40 + i % 40);
        e.statusData2 = 100;
        e.comment = i % 10 == 0 ? QStringLiteral("marker") : QString();
    }
    return a;
}

void BM_ReadKms32000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.kms"));
    seqfile::write(path, everyTenMs(32000));
    for (auto _ : state) {
        DynamicArray<SeqEvent> events;
        benchmark::DoNotOptimize(seqfile::read(path, events));
    }
}
BENCHMARK(BM_ReadKms32000)->Unit(benchmark::kMillisecond);

void BM_SendTiming(benchmark::State &state)
{
    const int seconds = bench::smoke() ? 1 : int(state.range(0));
    settings() = Settings {};
    ShowData show;
    Startup::initNewProgramShow(show, false);
    CueRecord cue;
    show.cueArray.push_back(cue);
    CueList cues(settings());
    cues.setCueArray(&show.cueArray);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("timing.kms"));
    seqfile::write(path, everyTenMs(seconds * 100));
    SequencePlayers players(show, cues);
    const int seq = players.memory().openSequence(path, QStringLiteral("timing.kms"));
    show.seqAssignments.redimPreserve(1);
    show.seqAssignments(1, 1) = { int16_t(seq), 0, 0 };
    show.cueArray[1].sequenceRow = 1;
    cues.state().selectedCueIndex = 1;

    using Clock = std::chrono::steady_clock;
    std::vector<double> errors;
    Clock::time_point start;
    int sentCount = 0;
    players.setSend([&](int, int, int, const QString &) {
        const double at = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        errors.push_back(at - sentCount * 10.0);
        ++sentCount;
    });
    for (auto _ : state) {
        errors.clear();
        sentCount = 0;
        start = Clock::now();
        players.cuePlay();
        // The event loop sleeps between timer events, as the program's does.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!players.isPlaying(1))
                loop.quit();
        });
        poll.start(50);
        loop.exec();
    }
    std::sort(errors.begin(), errors.end());
    double sum = 0;
    for (double e : errors)
        sum += e;
    if (!errors.empty()) {
        state.counters["mean_ms"] = sum / double(errors.size());
        state.counters["p99_ms"] = errors[std::min(errors.size() - 1, errors.size() * 99 / 100)];
        state.counters["max_ms"] = errors.back();
    }
}
BENCHMARK(BM_SendTiming)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
