/*
 * Hands a source's gain matrix from the UI thread to the render thread and slides it there.
 * setMatrix() publishes gains and slide length under a version counter; stepMatrix() calls
 * moveMatrix() while a slide runs or the version differs from the one last taken. After
 * construction only the render thread touches the current, from and to matrices.
 */
#include "platform/audio/detail/mix_entry.h"

#include "platform/audio/detail/edit_count.h"

#include <algorithm>
#include <limits>

namespace kvx::audio::detail {

MixEntry::MixEntry(StreamNode &node, int outputs, uint32_t flags)
    : m_flags(flags)
    , m_outs(int16_t(outputs))
    , m_ins(int16_t(node.channels()))
    , m_node(node)
    , m_target(new std::atomic<float>[size_t(outputs) * size_t(node.channels())])
{
    const size_t n = size_t(m_outs) * size_t(m_ins);
    float *store = m_inline;
    // Three matrices of n gains lie back to back: stereo to stereo (n = 4) just fits inline, 2
    // inputs to 6 outputs (n = 12) takes 36 floats from the heap.
    if (n > size_t(kInline)) {
        m_heap.reset(new float[3 * n]);
        store = m_heap.get();
    }
    m_cur = store;
    m_from = store + n;
    m_to = store + 2 * n;
    // Until a matrix is set: a mono source feeds the first pair, others go channel to
    // channel.
    for (int o = 0; o < m_outs; ++o) {
        for (int i = 0; i < m_ins; ++i) {
            const float g = (m_ins == 1 ? o < 2 : o == i) ? 1.f : 0.f;
            m_target[size_t(o * m_ins + i)].store(g, std::memory_order_relaxed);
            m_cur[size_t(o * m_ins + i)] = g;
        }
    }
    // m_from stays unset: moveMatrix() fills it before handing it out.
    std::copy(m_cur, m_cur + n, m_to);
    m_identity = isIdentity();
}

bool MixEntry::isIdentity() const noexcept
{
    if (m_outs != m_ins)
        return false;
    for (int o = 0; o < m_outs; ++o)
        for (int i = 0; i < m_ins; ++i)
            if (m_cur[o * m_ins + i] != (o == i ? 1.f : 0.f))
                return false;
    return true;
}

void MixEntry::setMatrix(const float *values, int64_t slideFrames)
{
    // A sequence lock (odd while writing): the render thread takes whole matrices only.
    const uint32_t v = m_version.load(std::memory_order_relaxed);
    m_version.store(v + 1, std::memory_order_relaxed);
    // Keeps the odd version ahead of the gains, so a reader that saw a new gain finds the version
    // moved when it checks again.
    std::atomic_thread_fence(std::memory_order_release);
    // The size from the constants: the render thread owns the vectors.
    for (size_t k = 0; k < size_t(m_outs) * size_t(m_ins); ++k)
        m_target[k].store(values[k], std::memory_order_relaxed);
    m_slide.store(std::max<int64_t>(0, slideFrames), std::memory_order_relaxed);
    m_version.store(v + 2, std::memory_order_release);
    countEdit();
}

void MixEntry::matrix(float *values) const
{
    for (size_t k = 0; k < size_t(m_outs) * size_t(m_ins); ++k)
        values[k] = m_target[k].load(std::memory_order_relaxed);
}

int MixEntry::moveMatrix(int frames, const float *&start, const float *&end) noexcept
{
    const size_t size = size_t(m_outs) * size_t(m_ins);
    const uint32_t ver = m_version.load(std::memory_order_acquire);
    // Odd means a write is under way: the old matrix or slide goes on and, m_seen being unchanged,
    // the next block tries again.
    if (ver != m_seen && (ver & 1) == 0) {
        // Read into m_from (free until the ramp below) so a torn read never reaches m_to.
        for (size_t k = 0; k < size; ++k)
            m_from[k] = m_target[k].load(std::memory_order_relaxed);
        const int64_t slide = m_slide.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_version.load(std::memory_order_relaxed) == ver) {
            m_seen = ver;
            std::copy(m_from, m_from + size, m_to);
            // A new slide replaces what was left of the last and starts from wherever the current
            // gains stand.
            m_remaining = int(std::min<int64_t>(slide, std::numeric_limits<int>::max()));
            if (slide == 0)
                std::copy(m_to, m_to + size, m_cur);
        }
    }
    if (m_remaining == 0) {
        // Holding: no copies (most sources, most blocks).
        m_identity = isIdentity();
        start = end = m_cur;
        return 0;
    }
    std::copy(m_cur, m_cur + size, m_from);
    int moved = 0;
    if (m_remaining > 0) {
        const int n = std::min(m_remaining, frames);
        moved = n;
        // Sharing out what is left keeps the slide linear: 0 to 1 over 1000 frames in blocks of
        // 480 gives 0.48, then 0.48 + 0.52 x 480/520 = 0.96, then 1 after 40 frames, and 40 is
        // returned.
        const float f = slideFraction(n, m_remaining);
        for (size_t k = 0; k < size; ++k)
            slideToward(m_cur[k], m_to[k], f);
        m_remaining -= n;
        // Lands on the exact target, since rounding left in the gains would fail isIdentity()'s
        // exact comparison.
        if (m_remaining == 0)
            std::copy(m_to, m_to + size, m_cur);
    }
    m_identity = m_remaining == 0 && isIdentity();
    start = m_from;
    end = m_cur;
    return moved;
}

} // namespace kvx::audio::detail
