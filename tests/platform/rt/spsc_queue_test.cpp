/*
 * Exercises SpscQueue from one thread, where fill level and order are exact, then with a producer
 * and a consumer thread. The wrap test pushes consecutive integers, so a counter on the pop side
 * reveals loss, repeats or reordering. The threaded test derives a record's other fields from its
 * sequence number, so the consumer can recompute them and detect a mixed-up record.
 */
#include "platform/rt/spsc_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace {

using kvx::rt::SpscQueue;

struct Record
{
    uint64_t seq;
    uint32_t check;
    float value;
};

TEST(SpscQueue, CapacityRoundsUpToPowerOfTwo)
{
    EXPECT_EQ(SpscQueue<int>(0).capacity(), 2u);
    EXPECT_EQ(SpscQueue<int>(3).capacity(), 4u);
    EXPECT_EQ(SpscQueue<int>(64).capacity(), 64u);
    EXPECT_EQ(SpscQueue<int>(65).capacity(), 128u);
}

TEST(SpscQueue, FillsToCapacityAndWrapsInOrder)
{
    SpscQueue<int> q(4);
    int next = 0;
    int expected = 0;
    // Several laps round the ring, with the fill level swinging between empty and full.
    for (int lap = 0; lap < 5; ++lap) {
        // Lap 0 pushes 0 to 3; later laps add three beside the one left over, so after five laps
        // next is 16 and one value remains queued.
        while (q.tryPush(next))
            ++next;
        EXPECT_EQ(q.sizeApprox(), 4u);
        int out = -1;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(q.tryPop(out));
            EXPECT_EQ(out, expected++);
        }
    }
    while (auto v = q.tryPop())
        EXPECT_EQ(*v, expected++);
    EXPECT_EQ(expected, next);
    int untouched = 42;
    EXPECT_FALSE(q.tryPop(untouched));
    EXPECT_EQ(untouched, 42);
}

TEST(SpscQueue, ClearDropsQueuedRecordsAndStaysUsable)
{
    SpscQueue<int> q(8);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(q.tryPush(i));
    int out = 0;
    ASSERT_TRUE(q.tryPop(out));
    q.clear();
    EXPECT_TRUE(q.emptyApprox());
    EXPECT_FALSE(q.tryPop(out));
    ASSERT_TRUE(q.tryPush(99));
    ASSERT_TRUE(q.tryPop(out));
    EXPECT_EQ(out, 99);
    EXPECT_FALSE(q.tryPop(out));
}

// Two threads, a small ring so both sides keep hitting full and empty: every record must
// arrive once, intact and in order.
TEST(SpscQueue, TwoThreadsLoseNothingAndKeepOrder)
{
    constexpr uint64_t kCount = 3'000'000;
    SpscQueue<Record> q(256);

    std::thread producer([&q] {
        for (uint64_t i = 0; i < kCount; ++i) {
            // The mask keeps value at 65535 or below, which a float holds exactly, so the consumer
            // can compare with equality.
            const Record r { i, static_cast<uint32_t>(i * 2654435761u), float(i & 0xffff) };
            while (!q.tryPush(r))
                std::this_thread::yield();
        }
    });

    uint64_t expected = 0;
    uint64_t bad = 0;
    Record r {};
    while (expected < kCount) {
        if (!q.tryPop(r)) {
            std::this_thread::yield();
            continue;
        }
        if (r.seq != expected || r.check != static_cast<uint32_t>(expected * 2654435761u)
            || r.value != float(expected & 0xffff))
            ++bad;
        // Resuming from the received seq counts a gap once instead of marking every later record
        // bad.
        expected = r.seq + 1;
    }
    producer.join();

    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(expected, kCount);
    EXPECT_FALSE(q.tryPop(r));
}

} // namespace
