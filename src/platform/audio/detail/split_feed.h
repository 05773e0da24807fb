#pragma once
// The ring that one decode stream fills for its split streams: every split reads the same
// decoded frames at its own pace (each split its own read index), and the frames carry
// their source positions so syncs on a split fire when that split consumes them.
// Whichever split needs frames first decodes them, a little ahead of its own need, so that
// a split on another device's thread mostly finds its frames there. A thread that finds
// the claim taken and its frames not yet there waits for the other (a bounded spin: the
// holder only copies one block from the read-ahead) rather than play a silent block.
#include "platform/audio/detail/decode_node.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace kvx::audio::detail {

// Where one split of a feed stands. The feed keeps those of all its splits side by side,
// so a block of splits that follow one another reads a few cache lines for all of them.
struct SplitPlace
{
    std::atomic<uint64_t> read { 0 };
    std::atomic<int64_t> position { -1 }; // -1 until the first frame was consumed
    int64_t lastFired = -1; // the split's render thread only
};

class SplitFeed
{
public:
    static constexpr int kFrames = 16384; // power of two
    // Decoded beyond what the filler needs. Readers top up once less than half of it is
    // left, so a reader on another thread normally finds its frames already there.
    static constexpr int kLead = 4 * kBlockFrames;

    SplitFeed(DecodeNode &source);

    // Render thread. Decodes until `upTo` frames (absolute count) were written or the
    // source stops. Real-time safe: no lock; when another thread is decoding it spins
    // (bounded) until that one is done or has written `upTo`.
    void fill(RenderDomain &domain, uint64_t upTo) noexcept;

    uint64_t written() const noexcept { return m_written.load(std::memory_order_acquire); }
    // UI thread (seek): splits drop what was decoded before now.
    void flush() noexcept { m_flushAt.store(written(), std::memory_order_release); }
    uint64_t flushAt() const noexcept { return m_flushAt.load(std::memory_order_acquire); }
    bool sourceDone() const noexcept
    {
        return m_source.m_ended.load(std::memory_order_acquire) || !m_source.active();
    }

    // Any render thread: peaks of channels 0 and 1 (0 again for mono) over the frames
    // [from, from + n) already written, by chunks of kChunk frames (a meter's grain).
    void peaks(uint64_t from, int n, float &left, float &right) const noexcept;
    static constexpr int kChunk = kBlockFrames;

    const float *plane(int c) const { return m_planes[size_t(c)].data(); }
    // Any render thread: the source positions of the `n` frames from `from` on (written
    // already, and within one pass of the ring). Real-time safe.
    void positions(uint64_t from, int n, int64_t *out) const noexcept;
    // The source position of frame `index` (written already).
    int64_t positionAt(uint64_t index) const noexcept;
    DecodeNode &source() { return m_source; }
    // UI thread: a place for a new split, kept as long as the feed.
    SplitPlace &claimPlace();

private:
    // Source positions by chunks of kChunk frames: a chunk whose frames follow one another
    // (most of them) keeps the position of its first frame slot only; the others keep
    // each frame's in m_positions. Saves writing (and reading back) a position per frame.
    void storePositions(uint64_t at, const int64_t *pos, int n) noexcept;

    DecodeNode &m_source;
    std::vector<std::vector<float>> m_planes;
    std::vector<int64_t> m_positions;
    std::vector<int64_t> m_chunkBase; // position of the chunk's first slot, when linear
    std::unique_ptr<std::atomic<bool>[]> m_chunkLinear;
    std::unique_ptr<std::atomic<float>[]> m_chunkPeaks; // (kFrames / kChunk) x 2
    std::atomic<uint64_t> m_written { 0 };
    std::atomic<uint64_t> m_flushAt { 0 };
    std::atomic_flag m_filling = ATOMIC_FLAG_INIT;
    static constexpr int kPlaceBlock = 64;
    std::vector<std::unique_ptr<SplitPlace[]>> m_places; // blocks of kPlaceBlock, UI thread
    int m_placesUsed = 0;
};

} // namespace kvx::audio::detail
