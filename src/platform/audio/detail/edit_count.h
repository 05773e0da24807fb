#pragma once
// A count of the changes made to what a block reads of a stream in a mixer: its play
// state, attributes, syncs, mixer flags and matrix. Every writer of those (the UI thread,
// or a render thread outside the block it renders) counts its change after making it. A
// render path that finds the count where it was at its last block may repeat that block's
// settings without reading each stream's again (see fan_out.cpp). One count for the whole
// process: a change anywhere costs each such path one block of full checks. Any thread;
// real-time safe.
#include <atomic>
#include <cstdint>

namespace kvx::audio::detail {

inline std::atomic<uint64_t> g_streamEdits { 0 };

// After the change: a reader that sees the new count sees the change.
inline void countEdit() noexcept
{
    g_streamEdits.fetch_add(1, std::memory_order_acq_rel);
}
inline uint64_t editCount() noexcept
{
    return g_streamEdits.load(std::memory_order_acquire);
}

} // namespace kvx::audio::detail
