#pragma once
// The render-side object behind every handle (decode stream, split stream, mixer): what
// it delivers per block, its attributes, level meter, syncs, links and play state. The UI
// thread creates and retires nodes through the library; render threads pull them.
#include "platform/audio/audio_types.h"
#include "platform/audio/detail/attribute_state.h"
#include "platform/audio/detail/level_meter.h"
#include "platform/audio/detail/sync_table.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace kvx::audio::detail {

class RenderDomain;
class StreamNode;

struct PullResult
{
    int frames = 0; // contiguous frames delivered (chans point at them)
    bool ended = false; // no more data will come
    // Peaks of the first two channels, when the node already knows them (splits share
    // those of their feed), so the mixer need not measure each reader again.
    bool hasPeaks = false;
    float peak[2] = { 0.f, 0.f };
};

// Streams linked to a stream: they start and stop with it. Immutable once published.
struct LinkList
{
    static constexpr int kMax = 64;
    int count = 0;
    StreamNode *nodes[kMax] = {};
};

class alignas(64) StreamNode
{
public:
    enum class Kind : uint8_t { Decode, Split, Mixer };

    StreamNode(Kind kind, int channels, int sampleRate, int positionRate = 0)
        : m_kind(kind)
        , m_channels(channels)
        , m_rate(sampleRate)
        , m_positionRate(positionRate > 0 ? positionRate : sampleRate)
    {
    }
    virtual ~StreamNode() = default;
    StreamNode(const StreamNode &) = delete;
    StreamNode &operator=(const StreamNode &) = delete;

    Kind kind() const { return m_kind; }
    int channels() const { return m_channels; }
    // Rate of the frames it delivers (what slides, matrix ramps and levels count in).
    int sampleRate() const { return m_rate; }
    // Rate its positions and length count in: its file's own rate (a file resampled for
    // the device keeps its positions in file frames).
    int positionRate() const { return m_positionRate; }
    // The two conversions of a time into frames; every caller uses one of them.
    int64_t renderFrames(double seconds) const
    {
        return int64_t(std::nearbyint(seconds * double(m_rate)));
    }
    int64_t positionFrames(double seconds) const
    {
        return int64_t(std::nearbyint(seconds * double(m_positionRate)));
    }

    // Render thread. Delivers up to `frames` (<= kBlockFrames) contiguous frames: either
    // writes them into `scratch` (channels() planes of kBlockFrames) or points `chans` at
    // memory of its own. Fewer frames with ended false is an underrun or a wrap; the
    // caller asks again for the rest. Real-time safe.
    virtual PullResult pull(RenderDomain &domain, int frames, const float **chans,
                            float *const *scratch) noexcept = 0;

    // Any thread: frame position of the next frame delivered (in the source's frames).
    virtual int64_t position() const noexcept = 0;
    virtual int64_t length() const noexcept { return -1; }
    // UI thread: continue from `frame` at the next pull.
    virtual bool requestSeek(int64_t frame) noexcept
    {
        (void)frame;
        return false;
    }
    // Render thread, from inside a sync of this stream (or the UI thread while no render
    // thread can reach the stream): continue from `frame` now.
    virtual bool seekNow(int64_t frame) noexcept { return requestSeek(frame); }

    // Render thread: stop this stream and those linked to it. Real-time safe.
    void stopWithLinks() noexcept;
    // Render thread: run the armed syncs of the given kind whose frame lies in
    // [from, to] (End syncs: all of them). Real-time safe.
    void fireSyncs(RenderDomain &domain, SyncType type, int64_t from, int64_t to,
                   bool mixTime) noexcept;

    bool active() const noexcept
    {
        return m_state.load(std::memory_order_acquire) == ActiveState::Playing;
    }

    // Render thread: asks for the lines a block reads of the node (state, attributes, meter).
    void prefetch() const noexcept
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_attributes);
        __builtin_prefetch(reinterpret_cast<const char *>(&m_attributes) + 64);
        __builtin_prefetch(&m_meter);
    }
    // Render thread, once the node's own first line is there (prefetch() a source before):
    // asks for what it reads next of its source.
    void prefetchSource() const noexcept
    {
        for (const void *p : m_hot)
            if (p) {
                __builtin_prefetch(p);
                __builtin_prefetch(static_cast<const char *>(p) + 64);
            }
    }

    // What every block reads comes first (state, the syncs' count, the attributes' still
    // gains), so a node that holds still costs one cache line per block.
    std::atomic<ActiveState> m_state { ActiveState::Playing };
    std::atomic<bool> m_ended { false };
    bool m_decodeOnly = true;
    // The source and the state a block reads of it (two lines from each; set when it is made).
    const void *m_hot[2] = {};
    Handle m_handle = 0;
    DeviceId m_device = kNoSoundDevice;
    SyncTable m_syncs;
    AttributeState m_attributes;
    LevelMeter m_meter;
    std::atomic<const LinkList *> m_links { nullptr };

private:
    const Kind m_kind;
    const int m_channels;
    const int m_rate;
    const int m_positionRate;
};

} // namespace kvx::audio::detail
