#include "platform/audio/detail/reclaimer.h"

#include <thread>

namespace kvx::audio::detail {

Reclaimer::Reclaimer() = default;

Reclaimer::~Reclaimer()
{
    // Owners stop their render threads before the library goes; what is left is free.
    for (auto &p : m_pending)
        p.release();
}

int Reclaimer::claimSlot()
{
    for (int i = 0; i < kMaxReaders; ++i) {
        bool expected = false;
        if (m_readers[i].used.compare_exchange_strong(expected, true))
            return i;
    }
    return -1;
}

void Reclaimer::releaseSlot(int slot)
{
    if (slot >= 0 && slot < kMaxReaders)
        m_readers[slot].used.store(false);
}

void Reclaimer::retire(std::function<void()> release)
{
    Pending p;
    p.release = std::move(release);
    for (int i = 0; i < kMaxReaders; ++i)
        p.snapshot[i] = m_readers[i].count.load(std::memory_order_seq_cst);
    m_pending.push_back(std::move(p));
}

bool Reclaimer::passed(const Pending &p) const
{
    for (int i = 0; i < kMaxReaders; ++i) {
        const uint64_t snap = p.snapshot[i];
        // Even: that reader was outside a cycle, so its next cycle sees the new pointers.
        if ((snap & 1) && m_readers[i].count.load(std::memory_order_seq_cst) == snap)
            return false;
    }
    return true;
}

void Reclaimer::collect()
{
    // One pass, keeping order: closing a big show retires thousands of items at once,
    // and erasing each from the middle would cost quadratic time. Releases may retire
    // more (a stream freeing its splits), so the ready ones are taken out first.
    std::vector<Pending> ready;
    size_t kept = 0;
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (passed(m_pending[i]))
            ready.push_back(std::move(m_pending[i]));
        else if (kept++ != i)
            m_pending[kept - 1] = std::move(m_pending[i]);
    }
    m_pending.resize(kept);
    for (auto &p : ready)
        p.release();
}

void Reclaimer::drain()
{
    while (!m_pending.empty()) {
        collect();
        if (!m_pending.empty())
            std::this_thread::yield();
    }
}

} // namespace kvx::audio::detail
