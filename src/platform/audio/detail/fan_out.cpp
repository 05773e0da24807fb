#include "platform/audio/detail/fan_out.h"

#include "platform/audio/detail/render_domain.h"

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

// Adds the spans pulled for the block through the target's gains; meters and reports
// its end like a mixer does.
struct Span
{
    const float *src[kMaxChannels];
    PullResult pulled;
    int at;
};

void mixTarget(RenderDomain &domain, const FanTarget &t, const Span *spans, int count,
               int frames) noexcept
{
    const BlockGains g = MixerNode::beginSource(*t.entry, frames);
    float *const *planes = t.bus->premixPlanes(domain.cycle(), frames);
    const int ins = t.entry->inputs();
    const int outs = t.entry->outputs();
    float peakL = 0.f, peakR = 0.f; // unused: the feed meters once for every split
    for (int k = 0; k < count; ++k) {
        const Span &s = spans[k];
        float *at[kMaxChannels];
        for (int o = 0; o < outs; ++o)
            at[o] = planes[o] + s.at;
        MixerNode::mixSpan(g, ins, outs, s.src, s.pulled, s.at, at, peakL, peakR);
    }
    // No meter of its own: its level is read off the feed's (SplitNode::recentPeaks).
    if (t.split->m_ended.load(std::memory_order_acquire))
        MixerNode::notifyEnd(domain, *t.entry);
}

void renderFan(RenderDomain &domain, const FanOut &fan, int frames, float *const *scratch) noexcept
{
    const size_t count = fan.targets.size();
    const FanTarget *leader = nullptr;
    uint64_t leaderRead = 0;
    // A block of a split is at most two spans (the ring's wrap); more only when the feed
    // delivers short, which the loop below allows for.
    constexpr int kMaxSpans = 8;
    Span spans[kMaxSpans];
    int spanCount = 0;
    bool ended = false;
    for (size_t k = 0; k < count; ++k) {
        const FanTarget &t = fan.targets[k];
        // Each target's split and entry are cache misses otherwise; ask ahead for the few
        // lines a block reads of them.
        if (k + 4 < count) {
            fan.targets[k + 4].split->prefetch();
            __builtin_prefetch(fan.targets[k + 4].entry);
        }
        if (!busPlays(t) || !splitPlays(domain, t))
            continue;
        if (!leader) {
            leader = &t;
            leaderRead = t.split->readIndex();
            int produced = 0;
            while (produced < frames && spanCount < kMaxSpans) {
                Span &s = spans[spanCount];
                s.at = produced;
                s.pulled = t.split->pull(domain, frames - produced, s.src, scratch);
                if (s.pulled.frames > 0)
                    ++spanCount;
                produced += s.pulled.frames;
                if (s.pulled.ended || s.pulled.frames == 0) {
                    ended = s.pulled.ended;
                    break;
                }
            }
            mixTarget(domain, t, spans, spanCount, frames);
            continue;
        }
        if (t.split->canFollow(leaderRead)) {
            t.split->follow(*leader->split, ended);
            mixTarget(domain, t, spans, spanCount, frames);
            continue;
        }
        // Out of step (added later, paused in its bus a while, syncs of its own): its own
        // pulls, into the scratch planes the leader's spans do not use.
        MixerNode::mixSource(domain, *t.entry, frames, t.bus->premixPlanes(domain.cycle(), frames),
                             scratch);
    }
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
