#pragma once
// A decode stream: pulls a FrameSource, fires its syncs exactly at their frames (a sync
// may reposition the source between two frames, which makes loops seamless), applies the
// channel-mix effect, and feeds its split streams. Render thread: pull/decode; UI thread:
// requestSeek, setChannelMix, makeFeed.
#include "platform/audio/detail/stream_node.h"
#include "platform/audio/frame_source.h"

#include <memory>
#include <vector>

namespace kvx::audio::detail {

class SplitFeed;

// Output channel c takes input channel map[c], or the mean of all inputs for -1.
struct ChannelMix
{
    int map[kMaxChannels] = {};
};

class DecodeNode final : public StreamNode
{
public:
    // `positionRate` 0: the source's own positionRate().
    DecodeNode(std::unique_ptr<FrameSource> source, int positionRate = 0);
    ~DecodeNode() override;

    PullResult pull(RenderDomain &domain, int frames, const float **chans,
                    float *const *scratch) noexcept override;
    // Render thread: decodes into `scratch` and, when `positions` is given, writes the
    // source frame of each delivered frame there. Real-time safe.
    PullResult decode(RenderDomain &domain, int frames, float *const *scratch,
                      int64_t *positions) noexcept;

    // Render thread: the mixer's fast path. Points `*data` at up to `frames` interleaved
    // frames straight from the source's memory (or its read-ahead) and moves past them; 0
    // when it has none now but is not at its end (silence for the rest of the block); -1
    // when this stream needs the full path (a position sync due within them, channel mix,
    // seek pending, resampling, no memory, or at its end). Real-time safe.
    int pullInterleaved(int frames, const float **data) noexcept;
    // Render thread: the same for exactly `frames` frames in one piece, or nullptr with
    // nothing read (the full path's cases, or a wrap or the end within them). Real-time safe.
    const float *takeInterleaved(int frames) noexcept;

    int64_t position() const noexcept override;
    int64_t length() const noexcept override { return m_source->lengthFrames(); }
    bool requestSeek(int64_t frame) noexcept override;
    bool seekNow(int64_t frame) noexcept override;

    // UI thread. The published effect must stay alive until retired by the caller.
    std::atomic<const ChannelMix *> m_mix { nullptr };
    // UI thread: the feed shared by split streams, made on the first split.
    SplitFeed *feed() const { return m_feed.get(); }
    SplitFeed &makeFeed();
    FrameSource &source() { return *m_source; }

private:
    void applyPendingSeek() noexcept;
    void applyMix(float *const *planes, int n) noexcept;
    // Render thread: asks for the memory after `frames` frames read in place at `data`.
    void prefetchFollowing(const float *data, int64_t frames) const noexcept;

    std::unique_ptr<FrameSource> m_source;
    std::unique_ptr<SplitFeed> m_feed;
    std::vector<float> m_interleaved; // kBlockFrames x channels
    std::vector<float> m_mixTemp; // kBlockFrames x channels
    std::atomic<int64_t> m_pendingSeek { -1 };
    std::atomic<int64_t> m_pos { 0 };
    double m_ratio = 1.0; // source frames per delivered frame (resampling sources)
    int64_t m_checkFrom = 0; // first source frame whose position syncs have not run
    bool m_endFired = false;
};

} // namespace kvx::audio::detail
