// GO through a 900-cue show with the operations log on: the time of one GO must not grow
// with the length of the log.
#include "bench_smoke.h"
#include "cuelist/cue_list.h"
#include "platform/timer/virtual_timer_clock.h"
#include "shell/operations_log.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

#include <algorithm>
#include <chrono>

namespace {

constexpr int kCues = 900;

struct Show
{
    Show()
    {
        cues.resize(kCues + 1);
        cues[0].cueNumber = QStringLiteral("0.00");
        cues[0].description = QStringLiteral("...");
        for (int i = 0; i <= kCues; ++i) {
            kvx::CueRecord &c = cues[size_t(i)];
            if (i > 0) {
                c.cueNumber = QStringLiteral("%1.00").arg(i);
                c.description = QStringLiteral("Cue number %1").arg(i);
                c.midiEvent = 1;
                c.mscEvent = 1;
                c.serialSlot = i % 3 == 0 ? 1 : 0;
            }
            c.prevCue = int16_t(i - 1);
            c.nextCue = i == kCues ? kvx::NO_NEXT_CUE : int16_t(i + 1);
            c.listRow = int16_t(i + 1);
        }
        log.setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(21, 45, 3)); });
        log.setLogShowOperations(true);
        list.setCueArray(&cues);
        list.setOperationsLog(&log);
        kvx::CueListHooks &h = list.hooks();
        h.cueMidi = [this] {
            return ++fired > 0;
        };
        h.cueMsc = [this] {
            return ++fired > 0;
        };
        h.cueSerial = [this] {
            return ++fired > 0;
        };
        h.oscSendCueCurrentName = [this](const QString &s) {
            return (fired += s.size()) > 0;
        };
        h.oscSendCueNextName = [this](const QString &s) {
            return (fired += s.size()) > 0;
        };
        list.resetForNewShow();
    }

    // One GO; at the end of the show it goes back to the first cue.
    void go()
    {
        if (list.state().currentCueIndex == kCues) {
            list.state().goSelectedPending = true;
            list.state().goSelectedTarget = 1;
        }
        list.cueadvance();
    }

    kvx::VirtualTimerClock clock;
    kvx::OperationsLog log;
    std::vector<kvx::CueRecord> cues;
    kvx::CueList list;
    long fired = 0;
};

// One GO with the log already holding range(0) lines.
void BM_Go(benchmark::State &state)
{
    Show show;
    // CI's smoke run only proves the benchmark runs: a million log lines take it 15 s.
    const int64_t lines
        = kvx::bench::smoke() ? std::min<int64_t>(state.range(0), 1000) : state.range(0);
    for (int64_t i = 0; i < lines; ++i)
        show.log.opEvent(QStringLiteral("<GO> 1.00  Earlier cue"));
    for (auto _ : state)
        show.go();
    benchmark::DoNotOptimize(show.fired);
    state.counters["log_lines"] = double(show.log.lines().size());
}
BENCHMARK(BM_Go)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// 10,000 GOs in a row: the mean time of the first and of the last thousand.
void BM_TenThousandGos(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Show show;
        double first = 0;
        double last = 0;
        for (int block = 0; block < 10; ++block) {
            const auto t0 = Clock::now();
            for (int i = 0; i < 1000; ++i)
                show.go();
            const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
            if (block == 0)
                first = ns / 1000;
            if (block == 9)
                last = ns / 1000;
        }
        state.counters["first1000_ns_per_go"] = first;
        state.counters["last1000_ns_per_go"] = last;
        state.counters["log_lines"] = double(show.log.lines().size());
        benchmark::DoNotOptimize(show.fired);
    }
}
BENCHMARK(BM_TenThousandGos)->Iterations(kvx::bench::iterations(3))->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
