// The sequence players' sending thread: order, ports, loops, stops and restarts, with an
// output that notes each send and its time on the thread's clock. Run under ThreadSanitizer
// too. No upper bounds on times (a loaded machine may be late); a send before its due time
// is a fault at any load.
#include "midi/sequences/sequence_sender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kvx::test {
namespace {

constexpr int64_t kMs = 1000000;

struct Sent
{
    int64_t atNs;
    int status;
    int data1;
    int port;
};

class SequenceSenderTest : public ::testing::Test
{
public:
    std::vector<Sent> sent()
    {
        std::lock_guard lock(m_lock);
        return m_sent;
    }
    // Waits (up to 10 s) until `count` sends have been noted.
    bool waitFor(std::size_t count)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sent().size() < count) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    std::mutex m_lock;
    std::vector<Sent> m_sent;
    SequenceSender sender { [this](uint8_t status, uint8_t data1, uint8_t, int port, int64_t) {
        const int64_t at = SequenceSender::nowNs();
        std::lock_guard lock(m_lock);
        m_sent.push_back({ at, status, data1, port });
    } };
};

TEST_F(SequenceSenderTest, SendsEachEventInOrderNotBeforeItsTimeOnItsPort)
{
    const int64_t go = SequenceSender::nowNs();
    sender.start(1,
                 { { 0, 0x90, 1, 9 }, { 0, 0x90, 2, 9 }, { 30, 0x80, 1, 0 }, { 60, 0x80, 2, 0 } },
                 go, 0, false);
    sender.start(2, { { 20, 0xC1, 7, 0 } }, go, 1, false);
    ASSERT_TRUE(waitFor(5));
    const std::vector<Sent> got = sent();
    // (player's data1, due ms, port) in the order they must leave.
    const std::vector<std::array<int, 3>> want {
        { 1, 0, 0 }, { 2, 0, 0 }, { 7, 20, 1 }, { 1, 30, 0 }, { 2, 60, 0 }
    };
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].data1, want[i][0]) << i;
        EXPECT_EQ(got[i].port, want[i][2]) << i;
        EXPECT_GE(got[i].atNs, go + want[i][1] * kMs) << i;
    }
    for (int p : { 1, 2 }) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!sender.finished(p) && std::chrono::steady_clock::now() < until)
            pause(1);
        EXPECT_TRUE(sender.finished(p)) << p;
    }
}

TEST_F(SequenceSenderTest, ALoopRepeatsWithItsPeriodFromTheDueTimesNotTheSendTimes)
{
    const int64_t go = SequenceSender::nowNs();
    sender.start(3, { { 0, 0x90, 1, 1 }, { 15, 0x80, 1, 0 } }, go, 0, true);
    ASSERT_TRUE(waitFor(8));
    sender.stop(3);
    const std::vector<Sent> got = sent();
    for (std::size_t i = 0; i < 8; ++i) {
        // Pass k starts at k * 15 ms; its note on leaves with the last pass's note off.
        const int64_t due = go + int64_t((i + 1) / 2 * 15) * kMs;
        EXPECT_GE(got[i].atNs, due) << i;
        EXPECT_EQ(got[i].status, i % 2 ? 0x80 : 0x90) << i;
    }
    EXPECT_FALSE(sender.finished(3)); // stopped, not run out
    // A sequence whose events all lie at 0 ms still waits a millisecond between passes.
    const int64_t again = SequenceSender::nowNs();
    sender.start(4, { { 0, 0xB0, 5, 1 } }, again, 1, true);
    ASSERT_TRUE(waitFor(got.size() + 3));
    sender.stop(4);
    EXPECT_GE(sender.passStartNs(4), again + 2 * kMs);
}

TEST_F(SequenceSenderTest, StopAndRestartDropWhatWasStillToCome)
{
    const int64_t go = SequenceSender::nowNs();
    sender.start(1, { { 0, 0x90, 1, 1 }, { 300, 0x80, 1, 0 } }, go, 0, false);
    sender.start(2, { { 0, 0x90, 2, 1 }, { 300, 0x80, 2, 0 } }, go, 0, false);
    ASSERT_TRUE(waitFor(2));
    sender.stop(1);
    // Started anew: the old pass's note off never leaves, the new list plays.
    sender.start(2, { { 10, 0xB0, 3, 0 } }, SequenceSender::nowNs(), 1, false);
    sender.start(3, {}, SequenceSender::nowNs(), 0, false);
    pause(600);
    const std::vector<Sent> got = sent();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].data1, 3);
    EXPECT_FALSE(sender.finished(1));
    EXPECT_TRUE(sender.finished(2));
    EXPECT_TRUE(sender.finished(3)); // an empty list ends at once
    // Players out of range are ignored; the destructor ends a thread that still plays.
    sender.start(0, { { 0, 0x90, 9, 9 } }, go, 0, false);
    sender.start(SequenceSender::kMaxPlayers + 1, { { 0, 0x90, 9, 9 } }, go, 0, false);
    sender.start(4, { { 100000, 0x90, 1, 1 } }, go, 0, false);
    pause(20);
    EXPECT_EQ(sent().size(), 3u);
}

TEST(SequenceSenderOrder, ALateWakeUpSendsWhatIsDueInTimeOrderAcrossPlayers)
{
    // The first send holds the thread until both later players are handed over and due, as
    // on a machine that woke the thread late.
    std::mutex lock;
    std::condition_variable held;
    bool release = false;
    std::vector<int> order;
    SequenceSender sender { [&](uint8_t, uint8_t data1, uint8_t, int, int64_t) {
        std::unique_lock guard(lock);
        order.push_back(data1);
        held.wait(guard, [&] { return release; });
    } };
    const int64_t go = SequenceSender::nowNs();
    sender.start(3, { { 0, 0x90, 1, 1 } }, go, 0, false);
    for (;;) {
        {
            std::lock_guard guard(lock);
            if (!order.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sender.start(1, { { 10, 0xB0, 10, 0 } }, go, 0, false);
    sender.start(2, { { 0, 0xC0, 0, 0 }, { 5, 0x90, 5, 1 } }, go, 0, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    {
        std::lock_guard guard(lock);
        release = true;
    }
    held.notify_all();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(sender.finished(1) && sender.finished(2)) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard guard(lock);
    EXPECT_EQ(order, (std::vector<int> { 1, 0, 5, 10 }));
}

TEST(SequenceSenderAhead, AnOutputThatTakesMessagesAheadGetsThemThatEarlyWithTheirDueTime)
{
    std::mutex lock;
    std::vector<std::pair<int, int64_t>> got; // data1, due time
    SequenceSender sender {
        [&](uint8_t, uint8_t data1, uint8_t, int, int64_t due) {
            std::lock_guard guard(lock);
            got.emplace_back(data1, due);
        },
        [](int port) { return port == 1 ? 300 * kMs : 0; },
    };
    const int64_t go = SequenceSender::nowNs();
    // Port B takes its messages 300 ms ahead: its 310 ms event goes before port A's 200 ms one.
    sender.start(1, { { 310, 0x90, 1, 1 } }, go, 1, false);
    sender.start(2, { { 200, 0x90, 2, 1 } }, go, 0, false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(sender.finished(1) && sender.finished(2)) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::lock_guard guard(lock);
    EXPECT_EQ(
        got,
        (std::vector<std::pair<int, int64_t>> { { 1, go + 310 * kMs }, { 2, go + 200 * kMs } }));
}

} // namespace
} // namespace kvx::test
