#include "platform/audio/decode/ring_pool.h"

#include "platform/audio/decode/file_feeder.h"

#include <algorithm>
#include <iterator>

namespace kvx::audio {

namespace {

constexpr auto kQuietAfterTake = std::chrono::milliseconds(20);

// Zeroing touches every page, so the page faults are paid by whoever makes the ring.
RingPool::Ring makeRing(size_t floats)
{
    return RingPool::Ring(new float[floats]());
}

} // namespace

struct RingPoolFiller final : FeedTask
{
    bool feed() override { return RingPool::instance().topUp(); }
};

RingPool &RingPool::instance()
{
    // Never destroyed: sources closed during the program's end still give their rings back.
    static RingPool *pool = new RingPool;
    return *pool;
}

RingPool::Ring RingPool::take(size_t floats)
{
    {
        std::lock_guard lock(m_mutex);
        m_lastTake = std::chrono::steady_clock::now();
        const auto it = std::find_if(m_kept.begin(), m_kept.end(),
                                     [floats](const auto &k) { return k.first == floats; });
        if (it != m_kept.end()) {
            Ring ring = std::move(it->second);
            std::iter_swap(it, m_kept.end() - 1);
            m_kept.pop_back();
            return ring;
        }
        ++m_madeOnTake;
    }
    // Its pages are left untouched here: the feeder faults them in as it fills the ring,
    // instead of a GO of many players paying for all of them on the opening threads.
    return Ring(new float[floats]);
}

void RingPool::give(Ring ring, size_t floats)
{
    if (!ring)
        return;
    std::unique_lock lock(m_mutex);
    // Only the size streams are opened at now is worth keeping.
    if (floats == m_target && m_kept.size() < kMaxKept) {
        m_kept.emplace_back(floats, std::move(ring));
        return;
    }
    lock.unlock(); // the ring is freed outside the lock
}

void RingPool::expect(size_t floats)
{
    bool add = false;
    std::vector<std::pair<size_t, Ring>> stale;
    {
        std::lock_guard lock(m_mutex);
        // Another rate: the rings kept for the old one would only take room.
        if (m_target != floats && m_target != 0) {
            const auto keep
                = std::stable_partition(m_kept.begin(), m_kept.end(),
                                        [floats](const auto &k) { return k.first == floats; });
            std::move(keep, m_kept.end(), std::back_inserter(stale));
            m_kept.erase(keep, m_kept.end());
        }
        m_target = floats;
        add = !m_registered;
        m_registered = true;
    }
    stale.clear(); // freed outside the lock
    if (add) {
        // The feeder owns the filler: a static one would be destroyed at exit before the
        // feeder (made earlier), whose thread could still be calling it.
        FileFeeder::instance().add(std::make_shared<RingPoolFiller>());
    }
    FileFeeder::instance().wake();
}

size_t RingPool::kept(size_t floats) const
{
    std::lock_guard lock(m_mutex);
    return size_t(std::count_if(m_kept.begin(), m_kept.end(),
                                [floats](const auto &k) { return k.first == floats; }));
}

size_t RingPool::madeOnTake() const
{
    std::lock_guard lock(m_mutex);
    return m_madeOnTake;
}

bool RingPool::topUp()
{
    size_t floats = 0;
    {
        std::lock_guard lock(m_mutex);
        // Not while sources are being opened: their first frames come first. The feeder
        // looks again within its idle poll.
        if (m_target == 0 || m_kept.size() >= kMaxKept
            || std::chrono::steady_clock::now() - m_lastTake < kQuietAfterTake)
            return false;
        const size_t have = size_t(std::count_if(
            m_kept.begin(), m_kept.end(), [this](const auto &k) { return k.first == m_target; }));
        if (have >= kSpares)
            return false;
        floats = m_target;
    }
    Ring ring = makeRing(floats);
    std::lock_guard lock(m_mutex);
    // The size asked for may have changed while it was made: a ring of the old one would
    // hold a place no spare of the new size can take (it is freed after the lock goes).
    if (floats == m_target && m_kept.size() < kMaxKept)
        m_kept.emplace_back(floats, std::move(ring));
    return true;
}

} // namespace kvx::audio
