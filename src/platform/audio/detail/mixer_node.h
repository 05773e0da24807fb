#pragma once
// A mixer: sums its sources (each through its attributes and channel matrix) into its
// own channels, one block at a time. The source list is an immutable snapshot that the UI
// thread replaces whole. Render thread: pull/mixInto; UI thread: setSources.
#include "platform/audio/detail/mix_entry.h"
#include "platform/audio/detail/stream_node.h"

#include <vector>

namespace kvx::audio::detail {

// One source's gains for one block: its attributes and matrix advanced once, then used
// for every span of the block that its pulls deliver.
struct BlockGains
{
    StereoGain start, end; // volume x pan at the block's start and end
    const float *m0 = nullptr; // matrix at the start and end (outputs x inputs)
    const float *m1 = nullptr;
    int attrRamp = 0; // frames the attributes move over (0: they hold)
    int matrixRamp = 0;
    int ramp = 0; // frames the combined gains move over, then hold
    float inv = 0.f; // 1 / ramp
};

// The gains of a side-to-side source (no cross-feed) for one block: each side ramps from
// its first to its last value over the block's first `ramp` frames and holds after.
struct SideGains
{
    float l0 = 0.f, l1 = 0.f, r0 = 0.f, r1 = 0.f;
    float stepL = 0.f, stepR = 0.f;
    int ramp = 0;

    // `mL0`/`mL1` (`mR0`/`mR1`): the matrix's gain of the left (right) side at the block's
    // start and end; `g` gives the attributes, the ramp and its inverse.
    static SideGains of(float mL0, float mL1, float mR0, float mR1, const BlockGains &g) noexcept
    {
        SideGains s;
        s.l0 = mL0 * g.start.left;
        s.l1 = mL1 * g.end.left;
        s.r0 = mR0 * g.start.right;
        s.r1 = mR1 * g.end.right;
        s.stepL = (s.l1 - s.l0) * g.inv;
        s.stepR = (s.r1 - s.r0) * g.inv;
        s.ramp = g.ramp;
        return s;
    }
};

// The level of what a list mixed into its first two outputs, taken on the way by its last
// source's mixing pass (which reads the finished sums) so a bus need not read them again.
struct OutPeak
{
    bool known = false;
    float left = 0.f;
    float right = 0.f;
};

class MixerNode final : public StreamNode
{
public:
    MixerNode(int sampleRate, int channels, uint32_t flags);

    PullResult pull(RenderDomain &domain, int frames, const float **chans,
                    float *const *scratch) noexcept override;
    // Frames mixed; not those a device with a still graph gave as silence without it.
    int64_t position() const noexcept override
    {
        return m_produced.load(std::memory_order_acquire);
    }

    // Render thread: adds `node` through `entry` into `out` (this mixer's planes or a
    // device's), `frames` frames. Used for every source of every mixer. With `outPeak`, a
    // stereo player mixed in one pass over the whole block also gives the level of `out`
    // after it. With `set`, `out`'s planes hold nothing yet: written rather than added to
    // (silence where the source gives nothing). Real-time safe.
    static void mixSource(RenderDomain &domain, MixEntry &entry, int frames, float *const *out,
                          float *const *scratch, OutPeak *outPeak = nullptr,
                          bool set = false) noexcept;
    // Render thread: mixes every playing source of `list` (each from its first output on)
    // into `out`. Gives true when the list had sources and all of them ended. `outPeak`
    // is known afterwards when the last source gave it (see mixSource). `fresh` marks the
    // planes of `out` that hold nothing yet (bit c: plane c): the first source on them
    // writes them, and those no source took are cleared.
    static bool mixList(RenderDomain &domain, const SourceList *list, int frames, float *const *out,
                        float *const *scratch, OutPeak *outPeak = nullptr,
                        uint64_t *fresh = nullptr) noexcept;

    // Render thread: advances `entry`'s attributes and matrix by `frames`. Real-time safe.
    static BlockGains beginSource(MixEntry &entry, int frames) noexcept
    {
        BlockGains g;
        g.attrRamp = entry.node().m_attributes.advance(frames, g.start, g.end);
        g.matrixRamp = entry.stepMatrix(frames, g.m0, g.m1);
        // Gains move over this many frames and hold after (a slide may end inside the block).
        g.ramp = g.attrRamp > g.matrixRamp ? g.attrRamp : g.matrixRamp;
        if (g.ramp == 0)
            g.ramp = frames;
        g.inv = 1.f / float(g.ramp);
        return g;
    }
    // Render thread: adds `n` pulled frames (frames `at`.. of the block) of a source with
    // `ins` channels through `gains` into `outs` planes of `out` (already offset by `at`),
    // raising the source's peaks (taken from `pulled` when it carries them). Real-time safe.
    static void mixSpan(const BlockGains &gains, int ins, int outs, const float *const *src,
                        const PullResult &pulled, int at, float *const *out, float &peakL,
                        float &peakR) noexcept;

    // Render thread: adds `n` frames of two planes (frames `at`.. of the block) through
    // `gains` into two planes already offset by `at`. Real-time safe.
    static void mixSideSpan(const SideGains &gains, int at, int n, const float *const *src,
                            float *const *out) noexcept;

    // Render thread: tells the UI thread once that an auto-free source ended.
    static void notifyEnd(RenderDomain &domain, MixEntry &entry) noexcept;

    // Render thread: mixes the sources straight into `out` (channels() planes holding
    // silence), for a bus that passes through at unity. Real-time safe.
    PullResult pullInto(RenderDomain &domain, int frames, float *const *out,
                        OutPeak *outPeak = nullptr, uint64_t *fresh = nullptr) noexcept;

    // Render thread: this mixer's planes for block `cycle` of its device, cleared on the
    // first call of the block, for sources mixed into it ahead of its own pull (see
    // fan_out.h); its pull in that block then adds the rest on top. Real-time safe.
    float *const *premixPlanes(uint64_t cycle, int frames) noexcept;
    bool premixed(uint64_t cycle) const noexcept { return m_premixCycle == cycle; }
    // Render thread: a bus that would pass through at unity into device channels nothing
    // else feeds takes its premixed sources straight into `out` for block `cycle`: saves
    // clearing its planes and adding them over. Its mix of that block then takes no new
    // command (one waiting is taken next block), so what was premixed stays right.
    static void offerDeviceChannels(RenderDomain &domain, const SourceList *list,
                                    float *const *out) noexcept;

    uint32_t flags() const { return m_flags; }
    std::atomic<const SourceList *> m_sources { nullptr };

private:
    // Render thread: mixSource with the block's gains of `entry` already taken.
    static void mixGained(RenderDomain &domain, MixEntry &entry, const BlockGains &gains,
                          int frames, float *const *out, float *const *scratch, OutPeak *outPeak,
                          bool set) noexcept;
    // Render thread: the meter and the end of a source after its block.
    static void finishSource(RenderDomain &domain, MixEntry &entry, const BlockGains &gains,
                             int frames, float peakL, float peakR) noexcept;
    // Render thread: two decode streams whose matrices hold side to side into the same two
    // planes (`b` after `a`, as mixSource would add them), in one pass when both give the
    // block in one piece from memory. Real-time safe.
    static void mixPair(RenderDomain &domain, MixEntry &a, MixEntry &b, int frames,
                        float *const *out, float *const *scratch, OutPeak *outPeak,
                        bool set) noexcept;
    // Render thread: a bus entry at unity whose sources go straight into `out`.
    // With `set`, `out` holds nothing yet.
    static void mixUnity(RenderDomain &domain, MixEntry &entry, int frames, float *const *out,
                         bool set) noexcept;

    const uint32_t m_flags;
    uint64_t m_premixCycle = ~uint64_t(0); // render thread
    uint64_t m_directCycle = ~uint64_t(0); // block whose premix goes to m_direct
    float *m_direct[kMaxChannels] = {};
    float *m_planes[kMaxChannels] = {};
    std::vector<float> m_out; // channels x kBlockFrames
    std::vector<float> m_scratch; // kMaxChannels x kBlockFrames, for sources
    float *m_scratchPlanes[kMaxChannels] = {}; // its planes, set once
    std::atomic<int64_t> m_produced { 0 };
};

} // namespace kvx::audio::detail
