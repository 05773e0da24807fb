#pragma once
// The ring that one decode stream fills for its split streams: every split reads the same
// decoded frames at its own pace (each split its own read index), and the frames carry
// their source positions so syncs on a split fire when that split consumes them.
// Whichever split needs frames first decodes them (a non-blocking claim, so a second
// render thread never waits: it reads what is there).
#include "platform/audio/detail/decode_node.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace kvx::audio::detail {

class SplitFeed
{
public:
    static constexpr int kFrames = 16384; // power of two

    SplitFeed(DecodeNode &source);

    // Render thread. Decodes until `upTo` frames (absolute count) were written or the
    // source stops. Real-time safe; returns at once when another thread is decoding.
    void fill(RenderDomain &domain, uint64_t upTo) noexcept;

    uint64_t written() const noexcept { return m_written.load(std::memory_order_acquire); }
    // UI thread (seek): splits drop what was decoded before now.
    void flush() noexcept { m_flushAt.store(written(), std::memory_order_release); }
    uint64_t flushAt() const noexcept { return m_flushAt.load(std::memory_order_acquire); }
    bool sourceDone() const noexcept
    {
        return m_source.m_ended.load(std::memory_order_acquire) || !m_source.active();
    }

    const float *plane(int c) const { return m_planes[size_t(c)].data(); }
    const int64_t *positions() const { return m_positions.data(); }
    DecodeNode &source() { return m_source; }

private:
    DecodeNode &m_source;
    std::vector<std::vector<float>> m_planes;
    std::vector<int64_t> m_positions;
    std::atomic<uint64_t> m_written { 0 };
    std::atomic<uint64_t> m_flushAt { 0 };
    std::atomic_flag m_filling = ATOMIC_FLAG_INIT;
};

} // namespace kvx::audio::detail
