#include "platform/audio/detail/split_feed.h"

#include <algorithm>

namespace kvx::audio::detail {

SplitFeed::SplitFeed(DecodeNode &source)
    : m_source(source)
    , m_planes(size_t(source.channels()), std::vector<float>(kFrames, 0.f))
    , m_positions(kFrames, 0)
{
}

void SplitFeed::fill(RenderDomain &domain, uint64_t upTo) noexcept
{
    // About 100 microseconds of pauses: far longer than the other thread needs for a
    // block, short against a period.
    constexpr int kMaxSpins = 4096;
    for (int spins = 0; m_filling.test_and_set(std::memory_order_acquire); ++spins) {
        if (spins >= kMaxSpins || written() >= upTo)
            return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    const int ch = m_source.channels();
    uint64_t w = m_written.load(std::memory_order_relaxed);
    // Never past what the slowest reader might still need: the ring holds kFrames.
    const uint64_t target = upTo + kLead;
    while (w < target && m_source.active() && !m_source.m_ended.load(std::memory_order_relaxed)) {
        const int offset = int(w & (kFrames - 1));
        const int n = int(
            std::min<uint64_t>({ target - w, uint64_t(kBlockFrames), uint64_t(kFrames - offset) }));
        float *planes[kMaxChannels];
        for (int c = 0; c < ch; ++c)
            planes[c] = m_planes[size_t(c)].data() + offset;
        const PullResult r = m_source.decode(domain, n, planes, m_positions.data() + offset);
        w += uint64_t(r.frames);
        m_written.store(w, std::memory_order_release);
        if (r.frames < n)
            break;
    }
    m_filling.clear(std::memory_order_release);
}

} // namespace kvx::audio::detail
