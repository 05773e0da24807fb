// Opening the level adjustment on a big show: 900 cues with 64 players each (bus, mono and
// multi routings over 16 buses, fades among them) and 8 routing groups. The logic's four
// analyses alone, and the whole dialog's opening sequence with its four lists filled.
#include "audio/control/player_entry.h"
#include "audio/level_adjust/level_adjust.h"
#include "audio/level_adjust/ui/level_adjust_window.h"
#include "bench_smoke.h"
#include "qt_bench_main.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

using namespace kvx;

namespace {

constexpr int kCues = 900;
constexpr int kBuses = 16;

// Entries, buses, cues and groups are all counted from 1. Slot 0 of the cue and group arrays only
// heads the linked list, hence the extra element in each resize.
std::unique_ptr<ShowData> bigShow()
{
    auto show = std::make_unique<ShowData>();
    Startup::initNewProgramShow(*show, false);
    show->busMap.resize(kBuses + 1);
    for (int b = 1; b <= kBuses; ++b)
        show->busMap[size_t(b)].busName = QStringLiteral("Bus %1").arg(b);
    show->playerEntries.redim(64, kCues);
    show->cueArray.resize(kCues + 1);
    show->cueArray[0].nextCue = 1;
    for (int c = 1; c <= kCues; ++c) {
        CueRecord &cue = show->cueArray[size_t(c)];
        cue.cueNumber = QStringLiteral("%1.00").arg(c);
        cue.description = QStringLiteral("Cue %1").arg(c);
        // The next links chain cues 1 to 900 in order, and the last one must carry the end mark or
        // a walk would run past the array.
        cue.nextCue = int16_t(c == kCues ? NO_NEXT_CUE : c + 1);
        cue.playerColumn = int16_t(c);
        for (int p = 1; p <= 64; ++p) {
            PlayerEntry &e = show->playerEntries.entry(p, c);
            e.inUse = -1;
            e.fileName = QStringLiteral("f.wav");
            // Every seventh player gets action 2, shifted by one from cue to cue: in cue 450 these
            // are players 5, 12 and so on up to 61.
            e.action = int16_t((p + c) % 7 == 0 ? 2 : 0);
            e.routingType = int16_t(p % 3);
            // Type 1 patches range over 1 to 32, two per bus, the others over 1 to 16. Player 31
            // is type 1 and gets 32; player 17 is type 2 and gets 2.
            e.patch = int16_t(e.routingType == 1 ? 1 + p % (2 * kBuses) : 1 + p % kBuses);
            e.level() = -float((p + c) % 60);
            for (int k = 1; k <= 2 * kBuses; ++k)
                e.levels[std::size_t(k)] = -float((k + p) % 40);
        }
    }
    show->routingGroups.resize(9);
    show->routingGroups[0].nextGroup = 1;
    for (int g = 1; g <= 8; ++g) {
        RoutingGroup &r = show->routingGroups[size_t(g)];
        r.groupName = QStringLiteral("Group %1").arg(g);
        r.inUse = -1;
        r.outputLevels.fill(-20.f);
        r.nextGroup = int16_t(g == 8 ? GROUP_LIST_END : g + 1);
    }
    return show;
}

void BM_FourAnalyses(benchmark::State &state)
{
    auto show = bigShow();
    for (auto _ : state) {
        // Built anew in each round so that no round reuses loaded results; the show itself is made
        // once, outside the timing.
        LevelAdjust adjust(*show, 64, false);
        adjust.load(450);
        benchmark::DoNotOptimize(adjust.tab(LevelTab::Bus).rows.size());
    }
}
BENCHMARK(BM_FourAnalyses)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(20));

void BM_OpenTheDialog(benchmark::State &state)
{
    auto show = bigShow();
    for (auto _ : state) {
        LevelAdjust adjust(*show, 64, false);
        // Declared after the logic it refers to, so it is destroyed first; both destructions count
        // in the measured time.
        LevelAdjustWindow window(adjust, 450);
        window.loadLevelAdjust();
        benchmark::DoNotOptimize(window.loaded());
    }
}
BENCHMARK(BM_OpenTheDialog)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(10));

} // namespace

int main(int argc, char **argv)
{
    return kvx::bench::runWithApp<QApplication>(argc, argv);
}
