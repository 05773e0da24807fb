#pragma once
// A split stream: one consumer of a decode stream's feed with its own read position,
// attributes, level, syncs and play state. Its position is its source's position of the
// frame it consumes, so position syncs on a split fire when that part of the file is
// consumed by the split's mixer or device. Render thread: pull; UI thread: the rest.
#include "platform/audio/detail/split_feed.h"
#include "platform/audio/detail/stream_node.h"

namespace kvx::audio::detail {

class SplitNode final : public StreamNode
{
public:
    SplitNode(DecodeNode &source);

    PullResult pull(RenderDomain &domain, int frames, const float **chans,
                    float *const *scratch) noexcept override;
    int64_t position() const noexcept override;
    int64_t length() const noexcept override { return m_source.length(); }
    bool requestSeek(int64_t frame) noexcept override { return m_source.requestSeek(frame); }
    bool seekNow(int64_t frame) noexcept override { return m_source.requestSeek(frame); }

    DecodeNode &source() { return m_source; }

    // Any thread: peaks of the last `frames` frames this split consumed (at most half the
    // feed's ring), read off the feed's own metering.
    void recentPeaks(int64_t frames, float &left, float &right) const noexcept;

    // Render thread: asks for the cache lines a block reads of this split.
    void prefetch() const noexcept
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_at);
    }
    // Where this split stands (for a fan-out to keep beside the split).
    SplitPlace &place() const noexcept { return *m_at; }
    // Render thread: the read index before a pull (compare with canFollow).
    uint64_t readIndex() const noexcept { return m_at->read.load(std::memory_order_relaxed); }
    // Render thread: true when this split stands where `leader` stood before its pulls of
    // this block (read index `leaderRead`) and has no syncs to fire, so the frames the
    // leader got are this split's too. Real-time safe.
    bool canFollow(uint64_t leaderRead) const noexcept
    {
        return m_at->read.load(std::memory_order_relaxed) == leaderRead && !m_syncs.any();
    }
    // Render thread: takes the leader's read index and position after its pulls, as if
    // this split had pulled the same frames. Real-time safe.
    void follow(const SplitNode &leader, bool ended) noexcept;
    // The same on places alone (the split's end aside). Real-time safe.
    static void follow(SplitPlace &place, const SplitPlace &leader) noexcept
    {
        const int64_t p = leader.position.load(std::memory_order_relaxed);
        place.position.store(p, std::memory_order_release);
        place.lastFired = p;
        place.read.store(leader.read.load(std::memory_order_relaxed), std::memory_order_release);
    }

private:
    void fireRun(RenderDomain &domain, const int64_t *pos, int n) noexcept;

    // Read and written every block: in the feed, beside its other splits' (the node's first
    // line holds its state, syncs and attributes).
    SplitPlace *const m_at;
    DecodeNode &m_source;
    SplitFeed &m_feed;
};

} // namespace kvx::audio::detail
