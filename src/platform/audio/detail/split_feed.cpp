/*
 * Decodes one source into a ring and serves its samples, source positions and peaks by absolute
 * frame index. fill() claims the ring through m_filling, decodes, stores positions and peaks, then
 * publishes the new count in m_written; reading takes no claim and holds only for frames below
 * that count that the ring still keeps. Indices only grow, so frame 16384 lands on slot 0 again,
 * over frame 0.
 */
#include "platform/audio/detail/split_feed.h"

#include "platform/audio/detail/mix_kernels.h"

#include <algorithm>

namespace kvx::audio::detail {

SplitFeed::SplitFeed(DecodeNode &source)
    : m_source(source)
    , m_planes(size_t(source.channels()), std::vector<float>(kFrames, 0.f))
    , m_positions(kFrames, 0)
    , m_chunkBase(kFrames / kChunk, 0)
    , m_chunkLinear(new std::atomic<bool>[size_t(kFrames / kChunk)])
    , m_chunkPeaks(new std::atomic<float>[size_t(kFrames / kChunk) * 2])
{
    for (int i = 0; i < kFrames / kChunk * 2; ++i)
        m_chunkPeaks[size_t(i)].store(0.f, std::memory_order_relaxed);
    for (int i = 0; i < kFrames / kChunk; ++i)
        m_chunkLinear[size_t(i)].store(true, std::memory_order_relaxed);
}

void SplitFeed::storePositions(uint64_t at, const int64_t *pos, int n) noexcept
{
    // The span is cut at chunk borders because a chunk is linear or spelled out as a whole. At
    // slot 0 the base is the first position given; further on the frames must continue the stored
    // base, so with a base of 1000 slot 5 has to hold 1005.
    for (int done = 0; done < n;) {
        const int slot = int(at % kChunk);
        const int len = std::min(n - done, kChunk - slot);
        const size_t c = size_t((at / kChunk) % (kFrames / kChunk));
        const int64_t *p = pos + done;
        const int64_t base = slot == 0 ? p[0] : m_chunkBase[c];
        // No early exit: the compiler vectorises the whole comparison.
        uint64_t off = 0;
        for (int i = 0; i < len; ++i)
            off |= uint64_t(p[i]) ^ uint64_t(base + slot + i);
        const bool linear
            = off == 0 && (slot == 0 || m_chunkLinear[c].load(std::memory_order_relaxed));
        int64_t *full = m_positions.data() + (at & (kFrames - 1));
        if (linear) {
            m_chunkBase[c] = base;
            if (slot == 0)
                m_chunkLinear[c].store(true, std::memory_order_release);
        } else {
            // m_chunkBase keeps its value here, so a reader that still saw the chunk as linear
            // gets the right positions for these earlier frames.
            if (slot > 0 && m_chunkLinear[c].load(std::memory_order_relaxed)) {
                // The frames before these were linear: spell them out first.
                for (int i = 0; i < slot; ++i)
                    full[i - slot] = base + i;
            }
            std::copy(p, p + len, full);
            m_chunkLinear[c].store(false, std::memory_order_release);
        }
        at += uint64_t(len);
        done += len;
    }
}

SplitPlace &SplitFeed::claimPlace()
{
    // Growing m_places moves the pointers, not the blocks, so places handed out keep their
    // address. With 64 used and one block held, the next claim opens a second block and takes its
    // slot 0.
    if (m_placesUsed == int(m_places.size()) * kPlaceBlock)
        m_places.emplace_back(new SplitPlace[kPlaceBlock]);
    SplitPlace &p = m_places.back()[size_t(m_placesUsed % kPlaceBlock)];
    ++m_placesUsed;
    return p;
}

int64_t SplitFeed::positionAt(uint64_t index) const noexcept
{
    const size_t c = size_t((index / kChunk) % (kFrames / kChunk));
    if (m_chunkLinear[c].load(std::memory_order_acquire))
        return m_chunkBase[c] + int64_t(index % kChunk);
    return m_positions[size_t(index & (kFrames - 1))];
}

void SplitFeed::positions(uint64_t from, int n, int64_t *out) const noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = positionAt(from + uint64_t(i));
}

void SplitFeed::peaks(uint64_t from, int n, float &left, float &right) const noexcept
{
    left = right = 0.f;
    // For an empty range at frame 0, from + n - 1 below would wrap around.
    if (n <= 0)
        return;
    // Whole chunks are taken, so a louder frame just outside the range can show in the result.
    for (uint64_t c = from / kChunk; c <= (from + uint64_t(n) - 1) / kChunk; ++c) {
        const size_t k = size_t(c % (kFrames / kChunk)) * 2;
        left = std::max(left, m_chunkPeaks[k].load(std::memory_order_relaxed));
        right = std::max(right, m_chunkPeaks[k + 1].load(std::memory_order_relaxed));
    }
}

void SplitFeed::fill(RenderDomain &domain, uint64_t upTo) noexcept
{
    // About 100 microseconds of pauses: far longer than the other thread needs for a
    // block, short against a period.
    constexpr int kMaxSpins = 4096;
    for (int spins = 0; m_filling.test_and_set(std::memory_order_acquire); ++spins) {
        // Returning here leaves m_filling alone, as the claim is the other thread's; after a
        // timeout the caller makes do with what written() shows.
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
        // A run stops at the ring's end so that it stays contiguous in the planes: at w = 16380 at
        // most 4 frames are decoded, and the next run starts at slot 0.
        const int offset = int(w & (kFrames - 1));
        const int n = int(
            std::min<uint64_t>({ target - w, uint64_t(kBlockFrames), uint64_t(kFrames - offset) }));
        float *planes[kMaxChannels];
        for (int c = 0; c < ch; ++c)
            planes[c] = m_planes[size_t(c)].data() + offset;
        int64_t pos[kBlockFrames];
        const PullResult r = m_source.decode(domain, n, planes, pos);
        storePositions(w, pos, r.frames);
        // Measured once here for every split that reads these frames.
        for (int done = 0; done < r.frames;) {
            const uint64_t at = w + uint64_t(done);
            const int len = std::min(r.frames - done, int(kChunk - at % kChunk));
            const size_t k = size_t((at / kChunk) % (kFrames / kChunk)) * 2;
            const float pl = peakAbs(planes[0] + done, len);
            const float pr = ch > 1 ? peakAbs(planes[1] + done, len) : pl;
            // The first frames of a chunk replace the peak left by the ring's previous pass; later
            // ones can only raise it.
            const bool fresh = at % kChunk == 0;
            auto raise = [fresh](std::atomic<float> &slot, float p) {
                slot.store(fresh ? p : std::max(p, slot.load(std::memory_order_relaxed)),
                           std::memory_order_relaxed);
            };
            raise(m_chunkPeaks[k], pl);
            raise(m_chunkPeaks[k + 1], pr);
            done += len;
        }
        w += uint64_t(r.frames);
        // Stored last, so a reader that sees the new count also sees the samples, positions and
        // peaks below it.
        m_written.store(w, std::memory_order_release);
        if (r.frames < n)
            break;
    }
    m_filling.clear(std::memory_order_release);
}

} // namespace kvx::audio::detail
