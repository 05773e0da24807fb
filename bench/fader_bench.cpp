// The fader law runs for every level a fader, slider, fade step or remote controller sets;
// these measure a full sweep of the scale in each direction.
#include "show/conversions.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times the level conversions over evenly spaced inputs that include both end points. Each
// benchmark builds its table with sweep() before the timed loop, so only the conversions are
// measured, and reports items per second from the table size. sweep() needs at least two steps,
// because it divides by steps - 1.
std::vector<float> sweep(float from, float to, int steps)
{
    std::vector<float> v;
    v.reserve(size_t(steps));
    for (int i = 0; i < steps; ++i)
        v.push_back(from + (to - from) * float(i) / float(steps - 1));
    return v;
}

void faderToDbSweep(benchmark::State &state)
{
    // 1001 points over 100 units give steps of 0.1: 0, -0.1, and so on to -100.
    const std::vector<float> positions = sweep(0, -100, 1001);
    for (auto _ : state) {
        for (float p : positions)
            benchmark::DoNotOptimize(kvx::conversions::faderToDb(p));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(positions.size()));
}
BENCHMARK(faderToDbSweep);

void dbToFaderSweep(benchmark::State &state)
{
    const std::vector<float> levels = sweep(0, -100, 1001);
    for (auto _ : state) {
        for (float d : levels)
            benchmark::DoNotOptimize(kvx::conversions::dbToFader(d));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(levels.size()));
}
BENCHMARK(dbToFaderSweep);

void unitRoundTripSweep(benchmark::State &state)
{
    const std::vector<float> units = sweep(1, 0, 1001);
    for (auto _ : state) {
        // One item is a pair of calls, unit to dB and back, so its rate is not comparable with the
        // single conversions above.
        for (float u : units)
            benchmark::DoNotOptimize(
                kvx::conversions::dbToUnitFader(kvx::conversions::unitFaderToDb(u)));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(units.size()));
}
BENCHMARK(unitRoundTripSweep);

} // namespace

BENCHMARK_MAIN();
