#pragma once
// A GO on its way, told by its key's very first step with one store: the time the GO began.
// A sound device whose cycle begins before the GO's own announcement of its start has
// reached it (a call chain through the cue list and the audio control, a few microseconds
// on a cold cache) waits for that announcement as if it had come. The key clears it when
// its GO is over, fired or not; a GO left behind stops counting after kGoSignalFor.
#include "platform/rt/steady_ns.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace kvx::rt {

// Steady-clock nanoseconds of the GO on its way; 0: none. UI thread stores, any thread reads.
inline std::atomic<int64_t> g_goSignal { 0 };
inline constexpr std::chrono::milliseconds kGoSignalFor { 10 };

inline void signalGo() noexcept
{
    g_goSignal.store(steadyNs(), std::memory_order_release);
}

inline void clearGoSignal() noexcept
{
    g_goSignal.store(0, std::memory_order_release);
}

} // namespace kvx::rt
