#pragma once
// CI runs every benchmark once to prove that it still builds and runs (scripts/bench --smoke
// sets KVX_BENCH_SMOKE): the iteration counts and times that the figures need shrink then.
#include <cstdint>
#include <cstdlib>

namespace kvx::bench {

inline bool smoke()
{
    static const bool on = std::getenv("KVX_BENCH_SMOKE") != nullptr;
    return on;
}
inline int64_t iterations(int64_t n)
{
    return smoke() ? 1 : n;
}
inline double minTime(double seconds)
{
    return smoke() ? 0.001 : seconds;
}

} // namespace kvx::bench
