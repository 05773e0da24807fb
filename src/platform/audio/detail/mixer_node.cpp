#include "platform/audio/detail/mixer_node.h"

#include "platform/audio/detail/decode_node.h"
#include "platform/audio/detail/mix_kernels.h"
#include "platform/audio/detail/render_domain.h"

#include <algorithm>
#include <cstring>

namespace kvx::audio::detail {

namespace {
constexpr uint32_t kEndedEvent = 1; // library-internal UiEvent kind: a source ended

// Bits of channels first..first + count - 1.
uint64_t channelBits(int first, int count) noexcept
{
    const uint64_t span = count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
    return first >= 64 ? 0 : span << first;
}

void clearChannels(float *const *out, uint64_t bits, int frames) noexcept
{
    for (int c = 0; bits; ++c, bits >>= 1)
        if (bits & 1)
            std::memset(out[c], 0, size_t(frames) * sizeof(float));
}

} // namespace

MixerNode::MixerNode(int sampleRate, int channels, uint32_t flags)
    : StreamNode(Kind::Mixer, channels, sampleRate)
    , m_flags(flags)
    , m_out(size_t(channels) * kBlockFrames, 0.f)
    , m_scratch(size_t(kMaxChannels) * kBlockFrames, 0.f)
{
    for (int c = 0; c < channels; ++c)
        m_planes[c] = m_out.data() + size_t(c) * kBlockFrames;
    for (int c = 0; c < kMaxChannels; ++c)
        m_scratchPlanes[c] = m_scratch.data() + size_t(c) * kBlockFrames;
}

void MixerNode::mixSpan(const BlockGains &g, int ins, int outs, const float *const *src,
                        const PullResult &r, int at, float *const *out, float &peakL,
                        float &peakR) noexcept
{
    const int n = r.frames;
    const float *m0 = g.m0, *m1 = g.m1;
    // A stereo source already metered, side to side (a bus entry of a matrix route): both
    // sides in one pass.
    if (ins == 2 && outs == 2 && r.hasPeaks && m0[1] == 0.f && m0[2] == 0.f && m1[1] == 0.f
        && m1[2] == 0.f) {
        mixSideSpan(SideGains::of(m0[0], m1[0], m0[3], m1[3], g), at, n, src, out);
        peakL = std::max(peakL, r.peak[0]);
        peakR = std::max(peakR, r.peak[1]);
        return;
    }
    // Coefficients at the block's start and end: matrix x volume x pan side. A mono
    // source is panned across the outputs; a stereo one is balanced per input side.
    // Each input's peak comes from its first mixing pass; an input that feeds nothing is
    // measured on its own.
    float inPeak[kMaxChannels];
    bool measured[kMaxChannels] = {};
    if (r.hasPeaks) {
        inPeak[0] = r.peak[0];
        inPeak[1] = r.peak[1];
        for (int i = 0; i < ins; ++i)
            measured[i] = true;
    }
    for (int o = 0; o < outs; ++o) {
        for (int i = 0; i < ins; ++i) {
            const int k = o * ins + i;
            const bool left = ((ins == 1 ? o : i) & 1) == 0;
            const float a0 = g.m0[k] * (left ? g.start.left : g.start.right);
            const float a1 = g.m1[k] * (left ? g.end.left : g.end.right);
            if (a0 == 0.f && a1 == 0.f)
                continue;
            const float step = (a1 - a0) * g.inv;
            float *d = out[o];
            float p = 0.f;
            if (step == 0.f) {
                if (measured[i])
                    mixAdd(d, src[i], n, a0);
                else
                    p = mixAddPeak(d, src[i], n, a0);
            } else {
                // The ramp runs until frame `ramp` of the block; the gain holds after.
                const int inRamp = std::clamp(g.ramp - at, 0, n);
                const float g0 = a0 + step * float(at);
                if (measured[i]) {
                    if (inRamp > 0)
                        mixAddRamp(d, src[i], inRamp, g0, step);
                    if (inRamp < n)
                        mixAdd(d + inRamp, src[i] + inRamp, n - inRamp, a1);
                } else {
                    if (inRamp > 0)
                        p = mixAddRampPeak(d, src[i], inRamp, g0, step);
                    if (inRamp < n)
                        p = std::max(p, mixAddPeak(d + inRamp, src[i] + inRamp, n - inRamp, a1));
                }
            }
            if (!measured[i]) {
                measured[i] = true;
                inPeak[i] = p;
            }
        }
    }
    for (int i = 0; i < std::min(ins, 2); ++i) {
        if (!measured[i])
            inPeak[i] = peakAbs(src[i], n);
    }
    peakL = std::max(peakL, inPeak[0]);
    peakR = std::max(peakR, ins > 1 ? inPeak[1] : inPeak[0]);
}

void MixerNode::mixSideSpan(const SideGains &g, int at, int n, const float *const *src,
                            float *const *out) noexcept
{
    const int inRamp = std::clamp(g.ramp - at, 0, n);
    if (inRamp > 0)
        mixStereoPlanes(out[0], out[1], src[0], src[1], inRamp, g.l0 + g.stepL * float(at), g.stepL,
                        g.r0 + g.stepR * float(at), g.stepR);
    if (inRamp < n)
        mixStereoPlanes(out[0] + inRamp, out[1] + inRamp, src[0] + inRamp, src[1] + inRamp,
                        n - inRamp, g.l1, 0.f, g.r1, 0.f);
}

void MixerNode::mixSource(RenderDomain &domain, MixEntry &e, int frames, float *const *out,
                          float *const *scratch, OutPeak *outPeak, bool set) noexcept
{
    StreamNode &node = e.node();
    if (node.kind() == StreamNode::Kind::Mixer) {
        auto &bus = static_cast<MixerNode &>(node);
        // Its premixed sources are in `out` already, at the unity it held when offered.
        // Or a bus that holds at unity into channels nothing else fed yet: its sources mix
        // straight into them, saving its own planes, their clearing and a copy; the level
        // is read after. Not when some of its sources were mixed into its planes ahead of
        // it this block. (A bus that just came to unity takes the path below once.)
        const bool direct = bus.m_directCycle == domain.cycle();
        if (direct
            || ((set || e.m_firstWriter.load(std::memory_order_relaxed))
                && node.m_attributes.stillAtUnity() && e.holdsIdentity()
                && !bus.premixed(domain.cycle()))) {
            mixUnity(domain, e, frames, out, set && !direct);
            return;
        }
    }
    mixGained(domain, e, beginSource(e, frames), frames, out, scratch, outPeak, set);
}

void MixerNode::mixGained(RenderDomain &domain, MixEntry &e, const BlockGains &g, int frames,
                          float *const *out, float *const *scratch, OutPeak *outPeak,
                          bool set) noexcept
{
    StreamNode &node = e.node();
    const int ins = e.inputs();
    const int outs = e.outputs();
    if (g.attrRamp != 0 || g.matrixRamp != 0)
        domain.markLive();
    float peakL = 0.f, peakR = 0.f;
    int produced = 0;
    // A stereo decode stream fed side to side (no cross-feed), as most players are: mix its
    // interleaved frames straight from memory in one pass, metering on the way.
    const float *m0 = g.m0, *m1 = g.m1;
    bool silentRest = false; // the stream has nothing more this block
    if (ins == 2 && outs == 2 && node.kind() == StreamNode::Kind::Decode && m0[1] == 0.f
        && m0[2] == 0.f && m1[1] == 0.f && m1[2] == 0.f) {
        auto &decode = static_cast<DecodeNode &>(node);
        const SideGains side = SideGains::of(m0[0], m1[0], m0[3], m1[3], g);
        StereoPass pass;
        pass.set = set;
        pass.measureOut = outPeak != nullptr;
        while (produced < frames) {
            const int n = decode.pullInterleaved(frames - produced, &pass.src);
            if (n <= 0) {
                silentRest = n == 0;
                break;
            }
            // The ramp runs until frame `ramp` of the block; the gains hold after.
            const int inRamp = std::clamp(side.ramp - produced, 0, n);
            pass.l = out[0] + produced;
            pass.r = out[1] + produced;
            if (inRamp > 0) {
                pass.n = inRamp;
                pass.gl = side.l0 + side.stepL * float(produced);
                pass.stepL = side.stepL;
                pass.gr = side.r0 + side.stepR * float(produced);
                pass.stepR = side.stepR;
                mixStereoPass(pass);
            }
            if (inRamp < n) {
                pass.l += inRamp;
                pass.r += inRamp;
                pass.src += 2 * inRamp;
                pass.n = n - inRamp;
                pass.gl = side.l1;
                pass.stepL = 0.f;
                pass.gr = side.r1;
                pass.stepR = 0.f;
                mixStereoPass(pass);
            }
            produced += n;
        }
        peakL = pass.peakL;
        peakR = pass.peakR;
        if (outPeak && produced == frames)
            *outPeak = { true, pass.outL, pass.outR };
        if (set) {
            // What the stream did not deliver is silence, for the general path to add to.
            for (int o = 0; o < 2 && produced < frames; ++o)
                std::memset(out[o] + produced, 0, size_t(frames - produced) * sizeof(float));
            set = false;
        }
    }
    if (set)
        clearChannels(out, channelBits(0, outs), frames);
    while (produced < frames && !silentRest) {
        const float *src[kMaxChannels];
        const PullResult r = node.pull(domain, frames - produced, src, scratch);
        if (r.frames > 0) {
            float *at[kMaxChannels];
            for (int o = 0; o < outs; ++o)
                at[o] = out[o] + produced;
            mixSpan(g, ins, outs, src, r, produced, at, peakL, peakR);
        }
        produced += r.frames;
        if (r.ended || r.frames == 0)
            break;
    }
    finishSource(domain, e, g, frames, peakL, peakR);
}

void MixerNode::finishSource(RenderDomain &domain, MixEntry &e, const BlockGains &g, int frames,
                             float peakL, float peakR) noexcept
{
    StreamNode &node = e.node();
    node.m_meter.push(peakL * g.end.left, peakR * g.end.right, frames);
    if (node.m_ended.load(std::memory_order_acquire))
        notifyEnd(domain, e);
}

namespace {
// A source's gains for a pass over the whole block (its matrix holds side to side).
void passGains(StereoPass &p, const BlockGains &g, const float *m) noexcept
{
    p.gl = m[0] * g.start.left;
    p.gr = m[3] * g.start.right;
    p.stepL = (m[0] * g.end.left - p.gl) * g.inv;
    p.stepR = (m[3] * g.end.right - p.gr) * g.inv;
}

bool pairable(const MixEntry &e) noexcept
{
    return e.node().kind() == StreamNode::Kind::Decode && e.heldSideToSide();
}
} // namespace

void MixerNode::mixPair(RenderDomain &domain, MixEntry &a, MixEntry &b, int frames,
                        float *const *out, float *const *scratch, OutPeak *outPeak,
                        bool set) noexcept
{
    const BlockGains ga = beginSource(a, frames);
    const BlockGains gb = beginSource(b, frames);
    // Gains that move over the whole block or hold, and a block's frames in one piece from
    // each: otherwise each on its own (the second source's pull is left untouched then).
    const float *da = ga.ramp == frames && gb.ramp == frames
        ? static_cast<DecodeNode &>(a.node()).takeInterleaved(frames)
        : nullptr;
    const float *db = da ? static_cast<DecodeNode &>(b.node()).takeInterleaved(frames) : nullptr;
    if (!da) {
        mixGained(domain, a, ga, frames, out, scratch, nullptr, set);
        mixGained(domain, b, gb, frames, out, scratch, outPeak, false);
        return;
    }
    StereoPass pa;
    pa.l = out[0];
    pa.r = out[1];
    pa.n = frames;
    pa.src = da;
    pa.set = set;
    passGains(pa, ga, a.heldSideToSide());
    if (!db) {
        mixStereoPass(pa);
        finishSource(domain, a, ga, frames, pa.peakL, pa.peakR);
        mixGained(domain, b, gb, frames, out, scratch, outPeak, false);
        return;
    }
    StereoPass pb;
    pb.src = db;
    passGains(pb, gb, b.heldSideToSide());
    pa.measureOut = outPeak != nullptr;
    mixStereoPair(pa, pb);
    if (outPeak)
        *outPeak = { true, pa.outL, pa.outR };
    finishSource(domain, a, ga, frames, pa.peakL, pa.peakR);
    finishSource(domain, b, gb, frames, pb.peakL, pb.peakR);
}

void MixerNode::mixUnity(RenderDomain &domain, MixEntry &e, int frames, float *const *out,
                         bool set) noexcept
{
    auto &bus = static_cast<MixerNode &>(e.node());
    OutPeak level;
    uint64_t fresh = channelBits(0, bus.channels());
    const PullResult r = bus.pullInto(domain, frames, out, bus.channels() == 2 ? &level : nullptr,
                                      set ? &fresh : nullptr);
    float peakL = 0.f, peakR = 0.f;
    if (r.frames == frames && level.known) {
        peakL = level.left;
        peakR = level.right;
    } else if (r.frames > 0) {
        peakL = peakAbs(out[0], r.frames);
        peakR = e.inputs() > 1 ? peakAbs(out[1], r.frames) : peakL;
    }
    bus.m_meter.push(peakL, peakR, frames);
    if (bus.m_ended.load(std::memory_order_acquire))
        notifyEnd(domain, e);
}

void MixerNode::notifyEnd(RenderDomain &domain, MixEntry &e) noexcept
{
    if (e.m_endNotified)
        return;
    domain.markLive();
    // An auto-free source is freed by the UI thread on this record: when the queue is
    // full it is posted again next block rather than lost (which would keep it for ever).
    e.m_endNotified = !(e.m_flags.load(std::memory_order_relaxed) & MixFlag::AutoFree)
        || domain.post(UiEvent { kEndedEvent, e.node().m_handle, 0 });
}

bool MixerNode::mixList(RenderDomain &domain, const SourceList *list, int frames, float *const *out,
                        float *const *scratch, OutPeak *outPeak, uint64_t *fresh) noexcept
{
    bool allEnded = list && !list->entries.empty();
    // Planes 0 and 1 cleared here and nothing mixed: the level is known to be silence,
    // which a silent bus (most of them, most of the time) need not measure.
    const bool clearsStereo = outPeak && fresh && (*fresh & 3) == 3;
    if (!list) {
        if (fresh)
            clearChannels(out, *fresh, frames);
        if (clearsStereo)
            *outPeak = { true, 0.f, 0.f };
        return false;
    }
    bool mixed = false;
    const size_t count = list->entries.size();
    for (size_t k = 0; k < count; ++k) {
        MixEntry *e = list->entries[k];
        // The next sources' entries, nodes and sources' states are cache misses otherwise,
        // asked for a step apart each: the entry three ahead, the lines a block reads of the
        // nodes one and two ahead (a pair takes two), whose entries came before, and what
        // the next one reads of its source (its node was asked for a source ago).
        if (k + 3 < count)
            __builtin_prefetch(list->entries[k + 3]);
        if (k + 2 < count)
            list->entries[k + 2]->node().prefetch();
        if (k + 1 < count) {
            list->entries[k + 1]->node().prefetch();
            list->entries[k + 1]->node().prefetchSource();
        }
        StreamNode &node = e->node();
        if (node.m_ended.load(std::memory_order_acquire)) {
            notifyEnd(domain, *e);
            continue;
        }
        if (!node.active()) {
            // A stopped source counts as ended for a mixer that ends with its sources.
            if (node.m_state.load(std::memory_order_relaxed) == ActiveState::Paused)
                allEnded = false;
            continue;
        }
        allEnded = false;
        if (e->m_flags.load(std::memory_order_acquire) & MixFlag::Paused)
            continue;
        mixed = true;
        // A mixer's own sources tell whether it sounds.
        if (node.kind() != StreamNode::Kind::Mixer)
            domain.markLive();
        // The first source on channels holding nothing yet writes them instead of adding;
        // one that shares them with an earlier source adds to them cleared.
        bool set = false;
        if (fresh) {
            const uint64_t bits = channelBits(e->m_firstOutput, e->outputs());
            set = (*fresh & bits) == bits;
            if (!set)
                clearChannels(out, *fresh & bits, frames);
            *fresh &= ~bits;
        }
        // Two stereo sources from memory into the same channels, one after the other as
        // most buses' players are, go in one pass over them.
        if (k + 1 < count && pairable(*e)) {
            MixEntry *next = list->entries[k + 1];
            StreamNode &nextNode = next->node();
            if (next->m_firstOutput == e->m_firstOutput && pairable(*next)
                && !nextNode.m_ended.load(std::memory_order_acquire) && nextNode.active()
                && !(next->m_flags.load(std::memory_order_acquire) & MixFlag::Paused)) {
                mixPair(domain, *e, *next, frames, out + e->m_firstOutput, scratch,
                        k + 2 == count && e->m_firstOutput == 0 ? outPeak : nullptr, set);
                ++k;
                continue;
            }
        }
        // Only the last source sees the finished sums.
        mixSource(domain, *e, frames, out + e->m_firstOutput, scratch,
                  k + 1 == count && e->m_firstOutput == 0 ? outPeak : nullptr, set);
    }
    if (fresh)
        clearChannels(out, *fresh, frames);
    if (clearsStereo && !mixed)
        *outPeak = { true, 0.f, 0.f };
    return allEnded;
}

PullResult MixerNode::pull(RenderDomain &domain, int frames, const float **chans,
                           float *const *scratch) noexcept
{
    (void)scratch;
    // Sources mixed in ahead of this pull (this block) are already in the planes.
    const bool keep = premixed(domain.cycle());
    for (int c = 0; c < channels(); ++c) {
        if (!keep)
            std::memset(m_planes[c], 0, size_t(frames) * sizeof(float));
        chans[c] = m_planes[c];
    }
    return pullInto(domain, frames, m_planes);
}

void MixerNode::offerDeviceChannels(RenderDomain &domain, const SourceList *list,
                                    float *const *out) noexcept
{
    if (!list)
        return;
    for (MixEntry *e : list->entries) {
        StreamNode &node = e->node();
        if (node.kind() != StreamNode::Kind::Mixer
            || !e->m_firstWriter.load(std::memory_order_relaxed)
            || node.m_ended.load(std::memory_order_acquire) || !node.active()
            || (e->m_flags.load(std::memory_order_acquire) & MixFlag::Paused)
            || !node.m_attributes.stillAtUnity() || !e->holdsIdentity())
            continue;
        auto &bus = static_cast<MixerNode &>(node);
        bus.m_directCycle = domain.cycle();
        for (int c = 0; c < bus.channels(); ++c)
            bus.m_direct[c] = out[e->m_firstOutput + c];
    }
}

float *const *MixerNode::premixPlanes(uint64_t cycle, int frames) noexcept
{
    if (m_directCycle == cycle) {
        // The device's channels, silent until now (see offerDeviceChannels).
        m_premixCycle = cycle;
        return m_direct;
    }
    if (m_premixCycle != cycle) {
        m_premixCycle = cycle;
        for (int c = 0; c < channels(); ++c)
            std::memset(m_planes[c], 0, size_t(frames) * sizeof(float));
    }
    return m_planes;
}

PullResult MixerNode::pullInto(RenderDomain &domain, int frames, float *const *out,
                               OutPeak *outPeak, uint64_t *fresh) noexcept
{
    const bool allEnded = mixList(domain, m_sources.load(std::memory_order_acquire), frames, out,
                                  m_scratchPlanes, outPeak, fresh);
    // Only this mixer's render thread writes it: a plain store, no locked add.
    m_produced.store(m_produced.load(std::memory_order_relaxed) + frames,
                     std::memory_order_release);
    if ((m_flags & MixerFlag::End) && allEnded) {
        domain.markLive();
        m_ended.store(true, std::memory_order_release);
        return { 0, true };
    }
    return { frames, false };
}

} // namespace kvx::audio::detail
