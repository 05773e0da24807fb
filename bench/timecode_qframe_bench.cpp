// MTC quarter frame in -> timecode trigger fired through the real cue list, in process:
// each iteration locates to 00:00:09:00 with a full frame and plays 25 fps quarter frames
// until the cue at 00:00:10:15 fires. Counters give the mean and worst time in ms from
// the quarter frame that reaches the key to the cue's events, against a plain GO of the
// same cue list as the reference. Goal: worst well under one frame (40 ms).
#include "qt_bench_main.h"

#include "bench_smoke.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_control.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "platform/timer/virtual_timer_clock.h"
#include "show/show_data.h"
#include "triggers/timecode_clock.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

struct Rig
{
    Rig()
    {
        show.cueArray.resize(4);
        for (int i = 0; i < 4; ++i) {
            auto &c = show.cueArray[size_t(i)];
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.nextCue = int16_t(i == 3 ? kvx::NO_NEXT_CUE : i + 1);
            c.listRow = int16_t(i + 1);
        }
        auto &t = show.cueArray[2];
        t.triggerType = 3;
        t.triggerSeconds = 10;
        t.triggerFrames = 15;
        t.midiEvent = 1; // the recorded events mark the moment of firing
        list.setCueArray(&show.cueArray);
        list.resetForNewShow();
        list.hooks().cueMidi = [this] {
            firedAt = Clock::now();
            ++fired;
            return true;
        };
        tc.buildTable();
    }
    kvx::VirtualTimerClock clock;
    kvx::ShowData show;
    kvx::CueList list;
    kvx::CueListModel rows { list };
    kvx::CueListOperator op { list, rows };
    kvx::CueListControl control { list, op };
    kvx::TimecodeClock tc { &show, &control };
    Clock::time_point firedAt;
    int fired = 0;
};

void report(benchmark::State &state, double totalMs, double worstMs, int64_t n)
{
    state.counters["mean_ms"] = n ? totalMs / double(n) : 0.0;
    state.counters["worst_ms"] = worstMs;
}

void BM_QuarterFrameToTrigger(benchmark::State &state)
{
    Rig rig;
    double total = 0, worst = 0;
    int64_t n = 0;
    for (auto _ : state) {
        rig.list.resetForNewShow();
        rig.tc.fullFrame(0x20, 0, 9, 0);
        const int before = rig.fired;
        for (int t = 9 * 25; t < 11 * 25 && rig.fired == before; t += 2) {
            const int f = t % 25, s = t / 25 % 60;
            const int v[8] = { f & 15, f >> 4, s & 15, s >> 4, 0, 0, 0, 2 };
            for (int piece = 0; piece < 8 && rig.fired == before; ++piece) {
                const auto in = Clock::now();
                rig.tc.qframe(piece * 16 + v[piece]);
                if (rig.fired != before) {
                    const double ms
                        = std::chrono::duration<double, std::milli>(rig.firedAt - in).count();
                    total += ms;
                    worst = std::max(worst, ms);
                    ++n;
                }
            }
        }
    }
    report(state, total, worst, n);
}
BENCHMARK(BM_QuarterFrameToTrigger)->Iterations(kvx::bench::iterations(500));

void BM_PlainGoReference(benchmark::State &state)
{
    Rig rig;
    double total = 0, worst = 0;
    int64_t n = 0;
    for (auto _ : state) {
        rig.list.resetForNewShow();
        rig.list.state().triggeredCue = 2;
        const auto in = Clock::now();
        rig.list.cueadvance();
        const double ms = std::chrono::duration<double, std::milli>(rig.firedAt - in).count();
        total += ms;
        worst = std::max(worst, ms);
        ++n;
    }
    report(state, total, worst, n);
}
BENCHMARK(BM_PlainGoReference)->Iterations(kvx::bench::iterations(500));

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp(argc, argv);
}
