#pragma once
// A mixer: sums its sources (each through its attributes and channel matrix) into its
// own channels, one block at a time. The source list is an immutable snapshot that the UI
// thread replaces whole. Render thread: pull/mixInto; UI thread: setSources.
#include "platform/audio/detail/mix_entry.h"
#include "platform/audio/detail/stream_node.h"

#include <vector>

namespace kvx::audio::detail {

class MixerNode final : public StreamNode
{
public:
    MixerNode(int sampleRate, int channels, uint32_t flags);

    PullResult pull(RenderDomain &domain, int frames, const float **chans,
                    float *const *scratch) noexcept override;
    int64_t position() const noexcept override
    {
        return m_produced.load(std::memory_order_acquire);
    }

    // Render thread: adds `node` through `entry` into `out` (this mixer's planes or a
    // device's), `frames` frames. Used for every source of every mixer. Real-time safe.
    static void mixSource(RenderDomain &domain, MixEntry &entry, int frames, float *const *out,
                          float *const *scratch) noexcept;
    // Render thread: mixes every playing source of `list` (each from its first output on)
    // into `out`. Gives true when the list had sources and all of them ended.
    static bool mixList(RenderDomain &domain, const SourceList *list, int frames, float *const *out,
                        float *const *scratch) noexcept;

    // Render thread: tells the UI thread once that an auto-free source ended.
    static void notifyEnd(RenderDomain &domain, MixEntry &entry) noexcept;

    // Render thread: mixes the sources straight into `out` (channels() planes holding
    // silence), for a bus that passes through at unity. Real-time safe.
    PullResult pullInto(RenderDomain &domain, int frames, float *const *out) noexcept;

    uint32_t flags() const { return m_flags; }
    std::atomic<const SourceList *> m_sources { nullptr };

private:
    const uint32_t m_flags;
    std::vector<float> m_out; // channels x kBlockFrames
    std::vector<float> m_scratch; // kMaxChannels x kBlockFrames, for sources
    std::atomic<int64_t> m_produced { 0 };
};

} // namespace kvx::audio::detail
