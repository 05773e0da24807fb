#pragma once
// The steady clock as plain nanoseconds, for times kept in atomics and compared on real-time
// threads (one vDSO clock read, no system call). Any thread.
#include <chrono>
#include <cstdint>

namespace kvx::rt {

inline int64_t steadyNs(std::chrono::steady_clock::time_point t) noexcept
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

inline int64_t steadyNs() noexcept
{
    return steadyNs(std::chrono::steady_clock::now());
}

} // namespace kvx::rt
