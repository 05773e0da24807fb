#include "platform/audio/detail/fan_out.h"

#include "platform/audio/detail/edit_count.h"
#include "platform/audio/detail/mix_kernels.h"
#include "platform/audio/detail/render_domain.h"

#include <algorithm>

namespace kvx::audio::detail {

namespace {

// Whether the bus would be mixed this block: the split is skipped with it otherwise.
bool busPlays(const FanTarget &t) noexcept
{
    return !t.bus->m_ended.load(std::memory_order_acquire) && t.bus->active()
        && !(t.busEntry->m_flags.load(std::memory_order_acquire) & MixFlag::Paused);
}

// Whether the split itself is mixed (the checks a mixer makes of each source).
bool splitPlays(RenderDomain &domain, const FanTarget &t) noexcept
{
    if (t.split->m_ended.load(std::memory_order_acquire)) {
        MixerNode::notifyEnd(domain, *t.entry);
        return false;
    }
    return t.split->active()
        && !(t.entry->m_flags.load(std::memory_order_acquire) & MixFlag::Paused);
}

// A run of frames one pull delivered, `at` frames into the block.
struct Span
{
    const float *src[kMaxChannels];
    PullResult pulled;
    int at;
};

// The splits of a player that stand at one frame: the first pulls the block, the others
// take the same spans.
struct Group
{
    // A block of a split is at most two spans (the ring's wrap) and an empty pull.
    static constexpr int kMaxSpans = 4;
    uint64_t read = 0; // the read index all of them stood at
    const SplitNode *leader = nullptr;
    Span spans[kMaxSpans];
    int count = 0;
    bool ended = false;

    void pull(RenderDomain &domain, SplitNode &split, int frames, float *const *scratch) noexcept
    {
        read = split.readIndex();
        leader = &split;
        for (int produced = 0; produced < frames && count < kMaxSpans;) {
            Span &s = spans[count];
            s.at = produced;
            s.pulled = split.pull(domain, frames - produced, s.src, scratch);
            if (s.pulled.frames > 0)
                ++count;
            produced += s.pulled.frames;
            if (s.pulled.ended || s.pulled.frames == 0) {
                ended = s.pulled.ended;
                break;
            }
        }
    }
};

// One target settled by the first pass: its gains for the block and the frames it takes
// (no group: it is mixed on its own, in its turn).
struct Planned
{
    const FanTarget *target;
    const Group *group;
    BlockGains gains;
};

// Adds the spans its group pulled through the target's gains into its bus, and reports
// its end like a mixer does. No meter of its own: its level is read off the feed's
// metering (SplitNode::recentPeaks), done once for every split.
void mixPlanned(RenderDomain &domain, const Planned &p, int frames, float *const *scratch) noexcept
{
    const FanTarget &t = *p.target;
    float *const *planes = t.bus->premixPlanes(domain.cycle(), frames);
    if (!p.group) {
        // Far out of step: its own pulls (splits do not write the scratch planes).
        MixerNode::mixSource(domain, *t.entry, frames, planes, scratch);
        return;
    }
    const int ins = t.entry->inputs();
    const int outs = t.entry->outputs();
    float peakL = 0.f, peakR = 0.f; // not kept (see above)
    for (int k = 0; k < p.group->count; ++k) {
        const Span &s = p.group->spans[k];
        float *at[kMaxChannels];
        for (int o = 0; o < outs; ++o)
            at[o] = planes[o] + s.at;
        MixerNode::mixSpan(p.gains, ins, outs, s.src, s.pulled, s.at, at, peakL, peakR);
    }
    if (t.split->m_ended.load(std::memory_order_acquire))
        MixerNode::notifyEnd(domain, *t.entry);
}

// The block as the last one was (see FanOut::Held): the first split pulls, the others
// follow it, each added through its gains in target order, as the full pass does: the
// same gains, stepped and ramped by the same arithmetic.
void renderHeld(RenderDomain &domain, const FanOut &fan, int frames, float *const *scratch) noexcept
{
    Group group;
    SplitNode &leader = *fan.targets[0].split;
    group.pull(domain, leader, frames, scratch);
    // As beginSource has them for a block in which only the matrix may move.
    BlockGains block;
    block.ramp = frames;
    block.inv = 1.f / float(frames);
    int slideLeft = 0;
    const size_t count = fan.targets.size();
    for (size_t k = 0; k < count; ++k) {
        const FanTarget &t = fan.targets[k];
        if (k + 16 < count)
            __builtin_prefetch(fan.targets[k + 16].place, 1);
        FanOut::Held &h = fan.held[k];
        if (k + 16 < count && fan.held[k + 16].matrix.remaining > 0)
            __builtin_prefetch(fan.targets[k + 16].entry, 1);
        if (k > 0) {
            SplitNode::follow(*t.place, *fan.targets[0].place);
            if (group.ended)
                t.split->m_ended.store(true, std::memory_order_release);
        }
        const float fromL = h.matrix.curL, fromR = h.matrix.curR;
        if (h.matrix.remaining > 0) {
            h.matrix.step(frames);
            t.entry->takeSideSlide(h.matrix);
            if (h.matrix.remaining > 0)
                slideLeft
                    = slideLeft == 0 ? h.matrix.remaining : std::min(slideLeft, h.matrix.remaining);
        }
        block.start = block.end = h.volume;
        const SideGains gains = SideGains::of(fromL, h.matrix.curL, fromR, h.matrix.curR, block);
        float *const *planes = t.bus->premixPlanes(domain.cycle(), frames);
        for (int n = 0; n < group.count; ++n) {
            const Span &s = group.spans[n];
            float *at[2] = { planes[0] + s.at, planes[1] + s.at };
            MixerNode::mixSideSpan(gains, s.at, s.pulled.frames, s.src, at);
        }
        if (group.ended)
            MixerNode::notifyEnd(domain, *t.entry);
    }
    fan.heldSlideLeft = slideLeft;
    if (group.ended)
        fan.heldValid = false;
}

// The gains of a target that a later block may carry on (see FanOut::Held); false when
// its attributes move or it is not side to side.
bool holdable(const FanTarget &t, const BlockGains &g, FanOut::Held &held) noexcept
{
    if (g.attrRamp != 0 || !t.entry->sideSlide(held.matrix))
        return false;
    held.volume = g.start;
    return true;
}

void renderFan(RenderDomain &domain, const FanOut &fan, int frames, float *const *scratch) noexcept
{
    const uint64_t edits = editCount();
    if (fan.heldValid && fan.heldEdits == edits
        && (fan.heldSlideLeft == 0 || fan.heldSlideLeft >= frames)) {
        domain.markLive();
        renderHeld(domain, fan, frames, scratch);
        return;
    }
    // Splits started a block apart (their pause flags cleared one by one while the device
    // ran) stay apart: a few groups keep them on the shared path.
    constexpr int kMaxGroups = 4;
    Group groups[kMaxGroups];
    int groupCount = 0;
    // Whether the next block may repeat this one (see FanOut::Held).
    bool holds = !fan.targets.empty();
    int slideLeft = 0;
    // Two passes over a run of targets: the first reads the scattered state of each split
    // (its checks, pulls and gains), a loop of loads that overlap; the second does the
    // arithmetic, in the same order, so every bus sums its sources as before.
    constexpr int kRun = 64;
    Planned planned[kRun];
    const size_t count = fan.targets.size();
    for (size_t first = 0; first < count; first += kRun) {
        const size_t last = std::min(count, first + kRun);
        int n = 0;
        for (size_t k = first; k < last; ++k) {
            const FanTarget &t = fan.targets[k];
            // Each target's split and entry are cache misses otherwise; ask ahead for the
            // few lines a block reads of them.
            if (k + 16 < count) {
                fan.targets[k + 16].split->prefetch();
                __builtin_prefetch(fan.targets[k + 16].place);
                __builtin_prefetch(fan.targets[k + 16].entry);
            }
            if (!busPlays(t) || !splitPlays(domain, t)) {
                holds = false;
                continue;
            }
            domain.markLive();
            Group *group = nullptr;
            for (int g = 0; g < groupCount && !group; ++g) {
                if (t.split->canFollow(groups[g].read))
                    group = &groups[g];
            }
            if (group) {
                t.split->follow(*group->leader, group->ended);
            } else if (groupCount < kMaxGroups) {
                group = &groups[groupCount++];
                group->pull(domain, *t.split, frames, scratch);
            }
            Planned &p = planned[n++];
            p.target = &t;
            p.group = group;
            if (group) {
                p.gains = MixerNode::beginSource(*t.entry, frames);
                holds = holds && group == &groups[0] && holdable(t, p.gains, fan.held[k]);
                const int left = fan.held[k].matrix.remaining;
                if (holds && left > 0)
                    slideLeft = slideLeft == 0 ? left : std::min(slideLeft, left);
            } else {
                holds = false;
            }
        }
        for (int k = 0; k < n; ++k)
            mixPlanned(domain, planned[k], frames, scratch);
    }
    // One group led by the first target, not at its end, and no syncs on the leader either
    // (their procs act in the middle of a block).
    fan.heldValid = holds && groupCount == 1 && groups[0].leader == fan.targets[0].split
        && !groups[0].ended && !fan.targets[0].split->m_syncs.any();
    fan.heldEdits = edits;
    fan.heldSlideLeft = slideLeft;
}

} // namespace

void renderFans(RenderDomain &domain, const FanList *list, int frames,
                float *const *scratch) noexcept
{
    if (!list)
        return;
    for (const FanOut *fan : list->fans)
        renderFan(domain, *fan, frames, scratch);
}

} // namespace kvx::audio::detail
