#pragma once
// Peak levels of a stream per rendered block, kept for the last few hundred milliseconds
// so the UI can ask for the peak over any recent span. Render thread: push(); UI: peak().
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

namespace kvx::audio::detail {

class LevelMeter
{
public:
    static constexpr int kSlots = 128;

    // Render thread. Real-time safe.
    void push(float left, float right, int frames) noexcept
    {
        const uint32_t i = m_write.load(std::memory_order_relaxed);
        Slot &s = m_slots[i % kSlots];
        s.left.store(left, std::memory_order_relaxed);
        s.right.store(right, std::memory_order_relaxed);
        s.frames.store(frames, std::memory_order_relaxed);
        m_write.store(i + 1, std::memory_order_release);
    }

    // UI thread. Peaks over the last `frames` frames rendered.
    void peak(int64_t frames, float &left, float &right) const
    {
        left = right = 0.f;
        const uint32_t w = m_write.load(std::memory_order_acquire);
        int64_t covered = 0;
        for (uint32_t k = 1; k <= kSlots - 1 && covered < frames && k <= w; ++k) {
            const Slot &s = m_slots[(w - k) % kSlots];
            const int n = s.frames.load(std::memory_order_relaxed);
            if (n <= 0)
                break;
            left = std::max(left, s.left.load(std::memory_order_relaxed));
            right = std::max(right, s.right.load(std::memory_order_relaxed));
            covered += n;
        }
    }

private:
    struct Slot
    {
        std::atomic<float> left { 0.f };
        std::atomic<float> right { 0.f };
        std::atomic<int> frames { 0 };
    };
    std::atomic<uint32_t> m_write { 0 };
    std::unique_ptr<Slot[]> m_slots { new Slot[kSlots] }; // apart from the node (cold)
};

} // namespace kvx::audio::detail
