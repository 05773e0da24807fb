#pragma once
// What a listening JACK client heard since it was last reset: the frame of the first sound
// on each input, and on the reference's input once the reference was asked to sound
// (refGo). The listener's process callback calls listen() and alone writes the frames; the
// test's thread reads them, sets refGo and asks for resets, which the next listen() carries
// out, so that a reset can never land in the middle of a cycle being noted.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

namespace kvx::test {

struct FirstSoundLog
{
    std::atomic<bool> refGo { false };
    std::unique_ptr<std::atomic<int64_t>[]> first; // per input, -1 until it sounds
    std::atomic<int64_t> firstRef { -1 };

    explicit FirstSoundLog(int inputs)
        : first(new std::atomic<int64_t>[size_t(std::max(inputs, 0))])
        , m_inputs(std::max(inputs, 0))
    {
        clear();
    }

    int inputs() const { return m_inputs; }

    // Test thread: the reference falls silent and the next cycle forgets what was heard.
    // That cycle's buffers were played before the reset was seen, so nothing of them is
    // noted.
    void askReset()
    {
        refGo = false;
        m_resetAsked.store(true, std::memory_order_release);
    }
    bool resetDone() const { return !m_resetAsked.load(std::memory_order_acquire); }

    // The listener's process callback: one cycle of `n` frames from frame `start`, a buffer
    // per input and the reference's. Real-time safe.
    void listen(const float *const *ins, const float *ref, int n, int64_t start) noexcept
    {
        if (m_resetAsked.load(std::memory_order_acquire)) {
            clear();
            m_resetAsked.store(false, std::memory_order_release);
            return;
        }
        // Read once: a reference heard before it was asked (left over from before a
        // reset) is no start.
        const bool asked = refGo.load();
        for (int k = 0; k < m_inputs; ++k)
            note(ins[k], n, start, first[size_t(k)]);
        if (asked)
            note(ref, n, start, firstRef);
    }

    // The first sound on any input, and on the input that sounded last (-1: not yet).
    int64_t firstSound() const { return pick(false); }
    int64_t lastFirstSound() const { return pick(true); }

private:
    void clear() noexcept
    {
        for (int k = 0; k < m_inputs; ++k)
            first[size_t(k)] = -1;
        firstRef = -1;
    }

    static void note(const float *buf, int n, int64_t start, std::atomic<int64_t> &at) noexcept
    {
        if (!buf || at.load() >= 0)
            return;
        for (int i = 0; i < n; ++i)
            if (std::fabs(buf[i]) > 1e-3f) {
                at = start + int64_t(i);
                return;
            }
    }

    int64_t pick(bool last) const
    {
        int64_t at = -1;
        for (int k = 0; k < m_inputs; ++k) {
            const int64_t f = first[size_t(k)].load();
            if (f < 0 && last)
                return -1;
            if (f >= 0)
                at = at < 0 ? f : (last ? std::max(at, f) : std::min(at, f));
        }
        return at;
    }

    const int m_inputs;
    std::atomic<bool> m_resetAsked { false };
};

} // namespace kvx::test
