// What the CD player does when the last track has stood still for 3 s of display ticks,
// by its loop options; a pause is not an end.
#include "fake_cd_device.h"

#include "audio/cdplayer/cd_player.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

TEST(CdPlayerLoops, TheEndOfTheDiscFollowsTheLoopOptions)
{
    struct Case
    {
        bool loopTrack;
        bool loopCd;
        bool playing;
        double pos;
        int track;
    };
    const Case cases[] = {
        { false, false, false, 3000, 2 }, // stopped at the start of the last track
        { true, false, true, 3000, 2 }, // the last track again
        { false, true, true, 0, 1 }, // the disc again
        { true, true, true, 3000, 2 }, // Loop Track wins
    };
    for (const Case &c : cases) {
        auto device = std::make_unique<FakeCdDevice>();
        FakeCdDevice &d = *device;
        CdPlayer p(std::move(device));
        p.formLoad();
        p.loopTrack = c.loopTrack;
        p.loopCd = c.loopCd;
        p.next1Click();
        p.play1Click();
        d.pos = 6000; // at the end, standing still
        for (int tick = 0; tick < 15; ++tick)
            p.displtimerTimer();
        EXPECT_TRUE(p.playing()); // 15 ticks: the first one sets the time it compares
        p.displtimerTimer();
        EXPECT_EQ(p.playing(), c.playing) << c.loopTrack << c.loopCd;
        EXPECT_EQ(d.playing, c.playing);
        EXPECT_EQ(d.pos, c.pos);
        EXPECT_EQ(p.currentTrack(), c.track);
    }
}

TEST(CdPlayerLoops, APausedLastTrackIsNotAtItsEnd)
{
    auto device = std::make_unique<FakeCdDevice>();
    FakeCdDevice &d = *device;
    CdPlayer p(std::move(device));
    p.formLoad();
    p.next1Click();
    p.play1Click();
    d.pos = 4000;
    p.pause1Click();
    for (int tick = 0; tick < 40; ++tick)
        p.displtimerTimer();
    EXPECT_TRUE(p.playing());
    p.pause1Click(); // resumes where it stood
    EXPECT_TRUE(d.playing);
    EXPECT_EQ(d.pos, 4000.0);
}

} // namespace
} // namespace kvx::test
