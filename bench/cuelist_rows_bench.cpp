// The cue list's rows for a 900-cue show: a full rebuild, against a plain reference that
// only copies the same texts into a table; and a GO with the list shown in its window,
// which must refresh cells rather than rebuild the list.
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/ui/cue_list_window.h"
#include "platform/timer/virtual_timer_clock.h"
#include "qt_bench_main.h"
#include "shell/operations_log.h"
#include "show/settings/settings.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <array>

namespace {

constexpr int kCues = 900;

struct Show
{
    Show()
    {
        kvx::settings().appearance.cuelistsize = 10;
        kvx::settings().appearance.colTime = 1;
        cues.resize(kCues + 1);
        for (int i = 0; i <= kCues; ++i) {
            kvx::CueRecord &c = cues[size_t(i)];
            c.cueNumber = i == 0 ? QStringLiteral("0.00") : QStringLiteral("%1.00").arg(i);
            c.description = i == 0 ? QStringLiteral("...") : QStringLiteral("Cue number %1").arg(i);
            c.linkTime = i % 7 == 0 ? 2.5f : 0.0f;
            c.page = QString::number(i / 50);
            c.jumpOverGo = i % 13 == 0 ? -1 : 0;
            c.prevCue = int16_t(i - 1);
            c.nextCue = i == kCues ? kvx::NO_NEXT_CUE : int16_t(i + 1);
        }
        list.setCueArray(&cues);
        list.setOperationsLog(&log);
        list.resetForNewShow();
    }

    kvx::VirtualTimerClock clock;
    kvx::OperationsLog log;
    std::vector<kvx::CueRecord> cues;
    kvx::CueList list;
    kvx::CueListModel rows { list };
    kvx::CueListOperator op { list, rows };
};

void BM_Rebuild900(benchmark::State &state)
{
    Show show;
    for (auto _ : state)
        benchmark::DoNotOptimize(show.rows.rebuild());
    state.counters["rows"] = show.rows.rowCount();
}
BENCHMARK(BM_Rebuild900)->Unit(benchmark::kMillisecond);

// What any list of these rows costs at least: the same texts copied into a table.
void BM_PlainReference900(benchmark::State &state)
{
    Show show;
    std::vector<std::array<QString, 8>> table;
    for (auto _ : state) {
        table.clear();
        table.reserve(show.cues.size());
        for (size_t i = 0; i < show.cues.size(); ++i) {
            const kvx::CueRecord &c = show.cues[i];
            table.push_back({ QString(), c.cueNumber, c.description, QString(), QString::number(i),
                              kvx::CueListModel::timeCellText(c.linkTime), c.page, QString() });
        }
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_PlainReference900)->Unit(benchmark::kMillisecond);

// One GO with the 900-cue list shown, its events handled and the changed cells painted.
void BM_GoWithListShown(benchmark::State &state)
{
    Show show;
    kvx::settings().general.showNextCue = -1;
    kvx::CueListWindow window(show.list, show.rows, show.op);
    window.load(QStringLiteral("bench.kvx3"));
    window.resize(700, 900);
    window.show();
    QApplication::processEvents();
    int resets = 0;
    QObject::connect(&show.rows, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    for (auto _ : state) {
        if (show.list.state().currentCueIndex >= kCues - 1) {
            show.list.state().goSelectedPending = true;
            show.list.state().goSelectedTarget = 1;
        }
        show.list.cueadvance();
        // The paint of what changed, as the event loop would do it next.
        QApplication::processEvents();
    }
    state.counters["rebuilds"] = resets;
}
BENCHMARK(BM_GoWithListShown)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp<QApplication>(argc, argv);
}
