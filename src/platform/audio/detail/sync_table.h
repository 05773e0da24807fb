#pragma once
// The position and end syncs set on one stream. The UI thread fills a free slot and then
// arms it; the render thread reads armed slots only, fires them and disarms one-time ones.
// A disarmed slot is reused only after a reclamation grace period, so a render thread
// that saw it armed never reads half-written fields.
#include "platform/audio/audio_types.h"
#include "platform/audio/detail/edit_count.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>

namespace kvx::audio::detail {

class SyncTable
{
public:
    static constexpr int kSlots = 48;
    enum State : uint8_t { Free, Armed, Done, Grace };

    struct Slot
    {
        std::atomic<uint8_t> state { Free };
        uint32_t id = 0; // generation in the high bits, index + 1 in the low byte
        SyncType type = SyncType::Position;
        uint32_t flags = 0;
        int64_t frame = 0;
        SyncProc proc = nullptr;
        uint64_t user = 0;
    };

    Slot &slot(int i) { return m_slots[i]; }
    const Slot &slot(int i) const { return m_slots[i]; }

    // Render thread. Smallest armed Position sync frame >= from (of the MixTime kind or
    // not, as asked); max() when none.
    int64_t nextFrom(int64_t from) const noexcept
    {
        if (m_armedHint.load(std::memory_order_acquire) == 0)
            return std::numeric_limits<int64_t>::max();
        int64_t best = std::numeric_limits<int64_t>::max();
        for (int i = 0; i < kSlots; ++i) {
            const Slot &s = m_slots[i];
            if (s.state.load(std::memory_order_acquire) != Armed || s.type != SyncType::Position)
                continue;
            if (s.frame >= from && s.frame < best)
                best = s.frame;
        }
        return best;
    }
    bool any() const noexcept { return m_armedHint.load(std::memory_order_acquire) != 0; }

    // UI thread: count of slots ever armed and not yet released; a fast "no syncs" test.
    void hintArmed()
    {
        m_armedHint.fetch_add(1, std::memory_order_release);
        countEdit();
    }
    void hintReleased()
    {
        m_armedHint.fetch_sub(1, std::memory_order_release);
        countEdit();
    }

private:
    std::atomic<int> m_armedHint { 0 }; // first: the render thread reads it every block
    // Apart from the node, so the fields read every block stay on few cache lines.
    std::unique_ptr<Slot[]> m_slots { new Slot[kSlots] };
};

} // namespace kvx::audio::detail
