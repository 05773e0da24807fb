// The cue tools on a 900-cue show: renumbering and the act arrangement, each without the
// one list rebuild that follows them (BM_ListRebuild900 is that part), and a hot-cue key
// press down to the GO call with 100 buttons assigned.
#include "qt_bench_main.h"

#include "cueedit/hotcues/hot_cue_pages.h"
#include "cueedit/tools/act_arrangement.h"
#include "cueedit/tools/renumber_cues.h"
#include "cuelist/control_operations.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_model.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

constexpr int kCues = 900;

// 900 cues in six acts that alternate through the running order.
std::vector<kvx::CueRecord> makeShow()
{
    std::vector<kvx::CueRecord> cues(kCues + 1);
    cues[0].cueNumber = QStringLiteral("0.00");
    cues[0].nextCue = 1;
    for (int i = 1; i <= kCues; ++i) {
        kvx::CueRecord &c = cues[size_t(i)];
        c.cueNumber = QStringLiteral("%1.00").arg(i);
        c.description = QStringLiteral("Cue number %1").arg(i);
        c.actName = QStringLiteral("Act %1").arg(i % 6);
        c.prevCue = int16_t(i - 1);
        c.nextCue = i == kCues ? kvx::NO_NEXT_CUE : int16_t(i + 1);
    }
    return cues;
}

void BM_Renumber900(benchmark::State &state)
{
    auto cues = makeShow();
    for (auto _ : state) {
        const kvx::RenumberPlan plan = kvx::planRenumber(cues, 1.0, 1.0, false, 0);
        benchmark::DoNotOptimize(kvx::renumberCues(cues, 1.0, 1.0, plan.firstCue).renumbered);
    }
}
BENCHMARK(BM_Renumber900)->Unit(benchmark::kMillisecond);

void BM_Arrange900(benchmark::State &state)
{
    const auto show = makeShow();
    for (auto _ : state) {
        state.PauseTiming();
        auto cues = show;
        state.ResumeTiming();
        kvx::ActArrangement a(cues);
        a.build();
        a.moveDown(0);
        benchmark::DoNotOptimize(a.apply());
    }
}
BENCHMARK(BM_Arrange900)->Unit(benchmark::kMillisecond);

// The one rebuild of the cue list's rows that follows either tool.
void BM_ListRebuild900(benchmark::State &state)
{
    auto cues = makeShow();
    kvx::CueList list;
    list.setCueArray(&cues);
    list.resetForNewShow();
    kvx::CueListModel rows { list };
    for (auto _ : state)
        benchmark::DoNotOptimize(rows.rebuild());
}
BENCHMARK(BM_ListRebuild900)->Unit(benchmark::kMillisecond);

class CountingGo final : public kvx::ControlOperations
{
public:
    int calls = 0;
    void go() override { }
    void goCue(int) override { ++calls; }
    void goCueNumber(const QString &) override { }
    void goTriggered(int) override { }
    void goSelected() override { }
    void sendCue(int) override { ++calls; }
    void sendCueNumber(const QString &) override { }
    void sendSelected() override { }
    void back() override { }
    void stopStage() override { }
    void stopAll() override { }
    void stopAutoLink() override { }
    void stopMidiSequences() override { }
    void standby() override { }
    void selectPrevious(bool) override { }
    void selectNext(bool) override { }
    void nextAct() override { }
    void restartShow() override { }
    void pauseAllPlayers() override { }
    void resumeAllPlayers() override { }
    void stopAllPlayers() override { }
    void fadeAllPlayers(int) override { }
    void completeFades() override { }
};

// Every button of the five pages assigned, one of them on the key typed (the last scanned).
void BM_HotKeyToGo100(benchmark::State &state)
{
    kvx::ShowData show;
    kvx::Startup::initNewProgramShow(show, false);
    show.cueArray = makeShow();
    for (int p = 1; p <= 5; ++p)
        for (int b = 0; b < 20; ++b)
            show.hotButtons(p, b).cueRef = QString::number(p * 20 + b);
    show.hotButtons(5, 19).shortcutKey = QStringLiteral("G");
    kvx::HotCuePages pages(&show);
    pages.setLoaded(true);
    CountingGo go;
    kvx::setControlOperations(&go);
    const QString key = QStringLiteral("g");
    for (auto _ : state)
        pages.hotKeyPress(key);
    kvx::setControlOperations(nullptr);
    state.counters["gos"] = go.calls;
}
BENCHMARK(BM_HotKeyToGo100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp(argc, argv);
}
