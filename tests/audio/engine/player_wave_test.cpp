// Driver-0 players: one decode stream split onto the output device of each bus, here
// offline devices rendered in turn. What differs from driver 1: the end heard on the
// primary split, links carrying play and stop, and the pan and volume of each split.
#include "player_test_util.h"

using namespace kvx;
using namespace kvx::test;

namespace {

struct WavePlayerTest : PlayerFixture
{
    int ended = 0;
    void SetUp() override
    {
        players.hooks.playerEnded = [this](int) {
            ++ended;
        };
    }
    void renderUntilIdle(int p, int64_t limit)
    {
        while (state(p).playing && frames() < limit)
            render(1440);
    }
};

} // namespace

TEST_F(WavePlayerTest, CountedLoopAndEndMarkerOnTheBusDevice)
{
    startDevices(2);
    PlayerEntry e = entry(ramp("ramp.wav", 3 * kRate), 2);
    e.loop1Enabled = 2;
    e.loop1Start = kRate / 2;
    e.loop1End = kRate;
    e.loop1Count = 3;
    e.endMarker = 2 * kRate;
    ASSERT_TRUE(prepare(1, e));
    EXPECT_EQ(state(1).primaryBus, 1);
    render(4800);
    EXPECT_EQ(peak(2), 0.f); // nothing before play
    out.clear();
    players.playPlayer(state(1), 1);
    renderUntilIdle(1, 6 * kRate);
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(peak(0) + peak(1), 0.f); // bus 1 silent
    // 2 s to the end marker and two more half-second passes, without a gap.
    EXPECT_EQ(soundingFrames(2), 3 * kRate);
    const int64_t first = firstSounding(2);
    int jumps = 0;
    for (int64_t i = first + 1; i < first + 3 * kRate; ++i)
        if (rampFrame(i, 2) != rampFrame(i - 1, 2) + 1) {
            ++jumps;
            EXPECT_EQ(rampFrame(i, 2), kRate / 2);
        }
    EXPECT_EQ(jumps, 2);
}

TEST_F(WavePlayerTest, MultiRoutingSplitsLinkedToThePrimaryStopTogether)
{
    startDevices(3);
    PlayerEntry e = entry(sox("tone.wav", { "1", "sine", "500" }));
    e.routingType = 2;
    e.levels.fill(0.f);
    e.levels[4] = -20.f; // bus 2 right
    e.levels[5] = -100.f; // bus 3 left off
    e.pan = 0;
    ASSERT_TRUE(prepare(1, e));
    EXPECT_EQ(state(1).primaryBus, 1);
    players.playPlayer(state(1), 1);
    render(kRate / 2);
    EXPECT_GT(peak(0), 0.95f);
    EXPECT_GT(peak(1), 0.95f);
    EXPECT_NEAR(20 * std::log10(peak(3, 2400)), -20.f, 0.3f);
    EXPECT_GT(peak(2), 0.95f);
    EXPECT_LT(peak(4), 2e-5f);
    EXPECT_GT(peak(5), 0.95f);
    // The pan of a side below the floor is held at the end of the range.
    float pan = 0;
    engine.library().attribute(engine.wave().handles().splitStreams(1, 3), audio::Attribute::Pan,
                               pan);
    EXPECT_EQ(pan, 1.f);
    players.pausePlayer(state(1), 1);
    const int64_t pausedAt = frames();
    render(4800);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(peak(c, pausedAt + 256), 0.f) << c;
    players.resumePlayer(state(1), 1);
    renderUntilIdle(1, 3 * kRate);
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_EQ(ended, 1);
}

TEST_F(WavePlayerTest, MonoRoutingAndCueEventsOnThePrimarySplit)
{
    startDevices(2);
    std::vector<int> events;
    players.hooks.cueEvent = [&](int c, int p, int ev) {
        events.push_back(c << 16 | p << 8 | ev);
    };
    PlayerEntry e = entry(sox("tone.wav", { "1", "sine", "500" }));
    e.routingType = 1;
    e.patch = 3;
    e.level() = -20.f;
    e.cueEvents[4].enabled = -1;
    e.cueEvents[4].position = kRate / 2;
    ASSERT_TRUE(prepare(2, e, 18));
    players.playPlayer(state(2), 2);
    renderUntilIdle(2, 3 * kRate);
    EXPECT_NEAR(peak(2), 0.1f, 0.002f);
    EXPECT_EQ(peak(3), 0.f); // the linear pan lowers the right side to nothing
    EXPECT_EQ(events, std::vector<int> { 0x120204 });
    // A restarted player does not report the end of its previous playback.
    ASSERT_TRUE(prepare(2, e, 18));
    players.playPlayer(state(2), 2);
    state(2).restarting = -1;
    players.stopPlayer(state(2), 2, true);
    EXPECT_EQ(ended, 1);
}
