#pragma once
// Deferred reclamation of objects that render threads may still read: the UI thread
// unpublishes a pointer, then retires the object here; it is destroyed once every render
// thread has left the cycle it might have been reading it in. UI thread: retire, collect,
// claimSlot; render threads: enter/leave around each cycle (lock-free, wait-free).
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace kvx::audio::detail {

class Reclaimer
{
public:
    static constexpr int kMaxReaders = 32;

    Reclaimer();
    ~Reclaimer();

    // UI thread. A reader slot for one render thread; -1 when all are taken.
    int claimSlot();
    void releaseSlot(int slot);

    // Render thread: around each cycle that reads published pointers. Real-time safe.
    void enter(int slot) noexcept { m_readers[slot].count.fetch_add(1, std::memory_order_seq_cst); }
    void leave(int slot) noexcept { m_readers[slot].count.fetch_add(1, std::memory_order_seq_cst); }

    // UI thread. Runs `release` once no render thread can still see what it frees. The
    // pointer must already be unpublished (stored with seq_cst or release before this).
    void retire(std::function<void()> release);
    // UI thread. Runs the releases whose grace period has passed.
    void collect();
    // UI thread. Waits (spinning briefly) until everything retired so far is released.
    void drain();
    bool idle() const { return m_pending.empty(); }

private:
    struct alignas(64) Reader
    {
        std::atomic<uint64_t> count { 0 };
        std::atomic<bool> used { false };
    };
    struct Pending
    {
        std::function<void()> release;
        std::array<uint64_t, kMaxReaders> snapshot;
    };
    bool passed(const Pending &p) const;

    std::array<Reader, kMaxReaders> m_readers;
    std::vector<Pending> m_pending;
};

} // namespace kvx::audio::detail
