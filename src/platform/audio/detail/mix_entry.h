#pragma once
// One source inside a mixer: the source node, its mixer flags and its channel matrix
// (outputs x inputs, changed at once or over a time). The UI thread makes the entry and
// writes flags and matrix targets; the mixer's render thread reads them each block.
#include "platform/audio/detail/stream_node.h"

#include <atomic>
#include <memory>
#include <vector>

namespace kvx::audio::detail {

class alignas(64) MixEntry
{
public:
    MixEntry(StreamNode &node, int outputs, uint32_t flags);

    StreamNode &node() const { return m_node; }
    int outputs() const { return m_outs; }
    int inputs() const { return m_ins; }

    // UI thread. `values` holds outputs x inputs gains, row by row (one row per output).
    void setMatrix(const float *values, int64_t slideFrames);
    void matrix(float *values) const; // UI thread: the target last set

    // Render thread: the matrix at the start and end of the next `frames`; returns the
    // frames over which it moves (0 when it holds). Real-time safe.
    int stepMatrix(int frames, const float *&start, const float *&end) noexcept
    {
        // Holding with nothing new (most sources, most blocks): no copies, no call.
        if (m_remaining == 0 && m_version.load(std::memory_order_acquire) == m_seen) {
            start = end = m_cur;
            return 0;
        }
        return moveMatrix(frames, start, end);
    }
    // Render thread: the matrix when it holds side to side (two inputs to two outputs, no
    // cross-feed) with no change waiting; nullptr otherwise.
    const float *heldSideToSide() const noexcept
    {
        return m_outs == 2 && m_ins == 2 && m_remaining == 0 && m_cur[1] == 0.f && m_cur[2] == 0.f
                && m_version.load(std::memory_order_acquire) == m_seen
            ? m_cur
            : nullptr;
    }
    // A side-to-side matrix (two inputs to two outputs, no cross-feed now nor where it
    // slides to) as a fan-out carries it on from block to block by itself.
    struct SideSlide
    {
        float curL = 0.f, curR = 0.f; // the gains now
        float toL = 0.f, toR = 0.f; // where they slide to
        int remaining = 0; // frames of the slide left (0: holding)

        // The next `frames` (at most `remaining` while it slides), as moveMatrix takes them.
        void step(int frames) noexcept
        {
            if (remaining == 0)
                return;
            const float f = slideFraction(frames, remaining);
            slideToward(curL, toL, f);
            slideToward(curR, toR, f);
            remaining -= frames;
            if (remaining == 0) {
                curL = toL;
                curR = toR;
            }
        }
    };
    // Render thread: the matrix as a SideSlide, when it is one and no change waits.
    bool sideSlide(SideSlide &out) const noexcept
    {
        if (m_outs != 2 || m_ins != 2 || m_cur[1] != 0.f || m_cur[2] != 0.f
            || (m_remaining > 0 && (m_to[1] != 0.f || m_to[2] != 0.f))
            || m_version.load(std::memory_order_acquire) != m_seen)
            return false;
        out.curL = m_cur[0];
        out.curR = m_cur[3];
        out.toL = m_remaining > 0 ? m_to[0] : m_cur[0];
        out.toR = m_remaining > 0 ? m_to[3] : m_cur[3];
        out.remaining = m_remaining;
        return true;
    }
    // Render thread: where a fan-out carried a sideSlide() of this entry (see step()), taken
    // as if its own blocks had moved it. Real-time safe.
    void takeSideSlide(const SideSlide &s) noexcept
    {
        m_cur[0] = s.curL;
        m_cur[3] = s.curR;
        m_remaining = s.remaining;
        m_identity = s.remaining == 0 && s.curL == 1.f && s.curR == 1.f;
    }
    // A slide's step: `frames` of the `remaining` frames, each gain moved that share of
    // the way to its target.
    static float slideFraction(int frames, int remaining) noexcept
    {
        return float(double(frames) / double(remaining));
    }
    static void slideToward(float &cur, float to, float f) noexcept { cur += (to - cur) * f; }

    // Render thread: true when the matrix holds at identity with no change waiting.
    bool holdsIdentity() const noexcept
    {
        return m_identity && m_remaining == 0
            && m_version.load(std::memory_order_acquire) == m_seen;
    }

    // What a block reads of an entry that holds still lies on its first cache line: the
    // flags, the channel counts, the matrix version, and a stereo matrix's gains.
    std::atomic<uint32_t> m_flags;
    int m_firstOutput = 0; // device outputs: the first channel fed
    // No entry before it in its list feeds its channels, so they still hold silence when
    // it mixes: a unity bus may then render straight into them. Set by the UI thread on
    // each publish of the list.
    std::atomic<bool> m_firstWriter { false };
    bool m_endNotified = false; // render thread only
    bool m_identity = false; // render thread: the matrix now is the identity

private:
    int moveMatrix(int frames, const float *&start, const float *&end) noexcept;
    bool isIdentity() const noexcept; // of the matrix now

    const int16_t m_outs;
    const int16_t m_ins;
    std::atomic<uint32_t> m_version { 0 };
    uint32_t m_seen = 0;
    int m_remaining = 0; // frames of the matrix slide left
    StreamNode &m_node;
    float *m_cur; // outputs x inputs each, in m_inline or m_heap
    static constexpr int kInline = 4;
    float m_inline[3 * kInline]; // current, from, to
    float *m_from;
    float *m_to;
    // Written by the UI thread, read when the version moves.
    std::atomic<int64_t> m_slide { 0 };
    std::unique_ptr<std::atomic<float>[]> m_target;
    std::unique_ptr<float[]> m_heap;
};

// The sources of a mixer; replaced whole, never edited while published.
struct SourceList
{
    std::vector<MixEntry *> entries;
};

} // namespace kvx::audio::detail
