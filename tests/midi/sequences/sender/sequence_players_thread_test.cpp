// The sequence players with their sending thread: a loop whose cell changes while it plays
// finishes its pass, then the restart follows the cell as it is then; a sequence without
// Loop ends and its player goes idle. The display tick is run by hand; sends come in real
// time from the thread.
#include "../sequences_fixture.h"

#include <mutex>
#include <thread>

namespace kvx::test {
namespace {

class PlayersOnThreadTest : public SequencesFixture
{
public:
    void SetUp() override
    {
        SequencesFixture::SetUp();
        players->sendOnThread([this](uint8_t status, uint8_t data1, uint8_t, int port, int64_t) {
            std::lock_guard lock(m_lock);
            m_got.push_back({ status, data1, port });
        });
    }
    std::vector<std::array<int, 3>> got()
    {
        std::lock_guard lock(m_lock);
        return m_got;
    }
    // Runs the display tick every 2 ms until `done` holds (at most 10 s).
    template<typename Done> bool displayUntil(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            players->timeTick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::mutex m_lock;
    std::vector<std::array<int, 3>> m_got;
};

TEST_F(PlayersOnThreadTest, ALoopFinishesItsPassBeforeItsChangedCellTakesOver)
{
    const int a = open("a.kms", { { 0, 0x90, 1, 1 }, { 20, 0x80, 1, 0 } });
    const int b = open("b.kms", { { 0, 0xC0, 5, 0 } });
    select(1);
    setCell(1, a, 2, 1); // Loop on port B
    players->cuePlay();
    ASSERT_TRUE(displayUntil([this] { return got().size() >= 5; }));
    EXPECT_TRUE(players->isPlaying(1));
    EXPECT_EQ(players->rows()[0].name, "a.kms [Loop]");
    setCell(1, b, 0, 0); // now: Play b once on port A
    ASSERT_TRUE(displayUntil([this] { return !players->isPlaying(1); }));

    const auto sent = got();
    ASSERT_GE(sent.size(), 6u);
    // Whole passes of a on port B, then b once on port A.
    EXPECT_EQ(sent.back(), (std::array<int, 3> { 0xC0, 5, 0 }));
    const std::size_t passes = sent.size() - 1;
    EXPECT_EQ(passes % 2, 0u);
    for (std::size_t i = 0; i < passes; ++i)
        EXPECT_EQ(sent[i], (std::array<int, 3> { i % 2 ? 0x80 : 0x90, 1, 1 })) << i;
    EXPECT_FALSE(players->timersRunning());
}

TEST_F(PlayersOnThreadTest, StopAllEndsEveryPlayerAndTheSendsWithIt)
{
    const int a = open("a.kms", { { 0, 0x90, 1, 1 }, { 400, 0x80, 1, 0 } });
    const int e = open("empty.kms", {});
    select(1);
    setCell(1, a, 2);
    setCell(2, e, 2); // an empty loop ends at once
    players->cuePlay();
    ASSERT_TRUE(displayUntil([this] { return !got().empty() && !players->isPlaying(2); }));
    players->stopAllSeq();
    EXPECT_FALSE(players->isPlaying(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    players->timeTick();
    EXPECT_EQ(got().size(), 1u); // no note off
}

} // namespace
} // namespace kvx::test
