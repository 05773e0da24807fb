#pragma once
// A fixed-capacity, lock-free queue for one producer thread and one consumer thread.
// Used to hand small value records across threads (render thread -> UI thread and back):
// tryPush() is called by the producer only, tryPop() by the consumer only. Both obey the
// real-time contract: no locks, no allocation, no system calls. All memory is taken in
// the constructor.
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>

namespace kvx::rt {

// Fixed so the layout does not depend on compiler tuning flags.
inline constexpr std::size_t kCacheLine = 64;

template<typename T> class SpscQueue
{
    static_assert(std::is_trivially_copyable_v<T>, "records must be trivially copyable");
    static_assert(std::is_default_constructible_v<T>, "records must be default constructible");

public:
    // Holds at least `minCapacity` records (rounded up to a power of two, at least 2).
    explicit SpscQueue(std::size_t minCapacity)
        : m_capacity(roundUp(minCapacity))
        , m_mask(m_capacity - 1)
        , m_slots(std::make_unique<T[]>(m_capacity))
    {
    }

    SpscQueue(const SpscQueue &) = delete;
    SpscQueue &operator=(const SpscQueue &) = delete;

    // Producer thread. False when the queue is full (the record is not queued).
    // Real-time safe.
    bool tryPush(const T &record) noexcept
    {
        const std::size_t tail = m_tail.value.load(std::memory_order_relaxed);
        if (tail - m_headCache.value == m_capacity) {
            m_headCache.value = m_head.value.load(std::memory_order_acquire);
            if (tail - m_headCache.value == m_capacity)
                return false;
        }
        m_slots[tail & m_mask] = record;
        m_tail.value.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer thread. False when the queue is empty (`out` is left alone).
    // Real-time safe.
    bool tryPop(T &out) noexcept
    {
        const std::size_t head = m_head.value.load(std::memory_order_relaxed);
        if (head == m_tailCache.value) {
            m_tailCache.value = m_tail.value.load(std::memory_order_acquire);
            if (head == m_tailCache.value)
                return false;
        }
        out = m_slots[head & m_mask];
        m_head.value.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer thread. The next record, or nothing when empty. Real-time safe.
    std::optional<T> tryPop() noexcept
    {
        T record;
        if (!tryPop(record))
            return std::nullopt;
        return record;
    }

    // Consumer thread. Drops everything queued so far. Real-time safe.
    void clear() noexcept
    {
        m_tailCache.value = m_tail.value.load(std::memory_order_acquire);
        m_head.value.store(m_tailCache.value, std::memory_order_release);
    }

    std::size_t capacity() const noexcept { return m_capacity; }

    // Any thread; exact only when both sides are idle.
    std::size_t sizeApprox() const noexcept
    {
        const std::size_t tail = m_tail.value.load(std::memory_order_acquire);
        const std::size_t head = m_head.value.load(std::memory_order_acquire);
        return tail - head;
    }

    bool emptyApprox() const noexcept { return sizeApprox() == 0; }

private:
    static std::size_t roundUp(std::size_t n)
    {
        std::size_t c = 2;
        while (c < n)
            c <<= 1;
        return c;
    }

    // Each index sits on its own cache line, next to the copy of the other side's index
    // that only its own thread touches, so the two threads do not share lines.
    template<typename V> struct alignas(kCacheLine) Padded
    {
        V value {};
    };

    const std::size_t m_capacity;
    const std::size_t m_mask;
    std::unique_ptr<T[]> m_slots;

    Padded<std::atomic<std::size_t>> m_head; // written by the consumer
    Padded<std::size_t> m_tailCache; // consumer's view of m_tail
    Padded<std::atomic<std::size_t>> m_tail; // written by the producer
    Padded<std::size_t> m_headCache; // producer's view of m_head
};

} // namespace kvx::rt
