// The show-wide bus upkeep on a big show: 900 cues with 64 players each (bus, mono and multi
// routings), 16 buses. Removing bus 2 (the rest move up) and moving buses, each beside a
// plain loop that reads the routing fields of every entry once.
#include "audio/setup/bus_order_map.h"
#include "audio/setup/show_bus_upkeep.h"
#include "bench_smoke.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <numeric>

using namespace kvx;

namespace {

constexpr int kCues = 900;
constexpr int kBuses = 16;

std::unique_ptr<ShowData> bigShow()
{
    auto show = std::make_unique<ShowData>();
    Startup::initNewProgramShow(*show, false);
    show->busMap.resize(kBuses + 1);
    show->playerEntries.redim(64, kCues);
    for (int c = 1; c <= kCues; ++c) {
        for (int p = 1; p <= 64; ++p) {
            PlayerEntry &e = show->playerEntries.entry(p, c);
            e.fileName = QStringLiteral("f.wav");
            e.routingType = int16_t(p % 3);
            e.patch = int16_t(e.routingType == 1 ? 1 + p % (2 * kBuses) : 1 + p % kBuses);
            for (int k = 1; k <= 2 * kBuses; ++k)
                e.levels[std::size_t(k)] = -float((k + p) % 40);
        }
    }
    return show;
}

std::vector<int16_t> rows(std::initializer_list<int16_t> head)
{
    std::vector<int16_t> r(head);
    for (int b = int(r.size()) + 1; b <= kBuses; ++b)
        r.push_back(int16_t(b));
    return r;
}

void BM_RemoveBusTwoOf16(benchmark::State &state)
{
    auto show = bigShow();
    // Former buses 1, 3..16 stay; applied again and again it keeps walking every entry.
    std::vector<int16_t> kept { 1 };
    for (int b = 3; b <= kBuses; ++b)
        kept.push_back(int16_t(b));
    const BusOrderMap map = BusOrderMap::fromRows(kept, kBuses, true);
    ShowBusUpkeep upkeep(*show, 64);
    for (auto _ : state)
        upkeep.applyBusOrder(map);
    state.counters["entries"] = double(show->playerEntries.allocatedCount());
}
BENCHMARK(BM_RemoveBusTwoOf16)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(20));

void BM_ReorderBuses(benchmark::State &state)
{
    auto show = bigShow();
    // Buses 1 and 2 change places, 3..16 stay.
    const BusOrderMap map = BusOrderMap::fromRows(rows({ 2, 1 }), kBuses, true);
    ShowBusUpkeep upkeep(*show, 64);
    for (auto _ : state)
        upkeep.applyBusOrder(map);
}
BENCHMARK(BM_ReorderBuses)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(20));

// The floor the goal is measured against: every entry's routing fields read once.
void BM_ReadRoutingFieldsOnce(benchmark::State &state)
{
    auto show = bigShow();
    const PlayerEntryTable &t = show->playerEntries;
    for (auto _ : state) {
        double sum = 0;
        for (int c = 0; c <= t.columnUpperBound(); ++c) {
            for (int p = 1; p <= 64; ++p) {
                if (!t.isAllocated(p, c))
                    continue;
                const PlayerEntry &e = t.at(p, c);
                sum += e.routingType + e.patch + e.routingGroup;
                if (e.routingType == 2)
                    sum = std::accumulate(e.levels.begin() + 1, e.levels.end(), sum)
                        + std::accumulate(e.outputFlags.begin() + 1, e.outputFlags.end(), 0);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadRoutingFieldsOnce)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));

} // namespace

BENCHMARK_MAIN();
