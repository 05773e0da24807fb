// Levels, pan and routing of driver-1 players, heard on the offline device's pairs.
#include "player_test_util.h"

#include "show/conversions.h"

using namespace kvx;
using namespace kvx::test;

namespace {

float db(float gain)
{
    return 20.f * std::log10(std::max(gain, 1e-12f));
}

struct PlayerLevelsTest : PlayerFixture
{
    QString tone; // stereo sine at full scale
    QString monoTone;

    void SetUp() override
    {
        tone = sox("tone.wav", { "2", "sine", "500" });
        monoTone = sox("mono.wav", { "2", "sine", "500" }, kRate, 1);
    }
    // Plays `e` on player 1 for 0.25 s from a clean buffer.
    void play(PlayerEntry &e)
    {
        out.clear();
        ASSERT_TRUE(prepare(1, e));
        players.playPlayer(state(1), 1);
        render(kRate / 4);
    }
    float busPeak(int bus, int side) { return peak(2 * (bus - 1) + side, 2400); }
};

} // namespace

TEST_F(PlayerLevelsTest, MonoRoutingPlaysOnOneSideOfTheOutputsBusAtTheEntryLevel)
{
    startBuses(3);
    struct Case
    {
        int16_t output;
        int bus, side;
    };
    for (const Case &c :
         { Case { 3, 2, 0 }, Case { 4, 2, 1 }, Case { 1, 1, 0 }, Case { 6, 3, 1 } }) {
        PlayerEntry e = entry(tone);
        e.routingType = 1;
        e.patch = c.output;
        e.level() = -20.f;
        play(e);
        EXPECT_NEAR(busPeak(c.bus, c.side), 0.1f, 0.002f) << "output " << c.output;
        EXPECT_LT(busPeak(c.bus, 1 - c.side), 2e-5f) << "output " << c.output;
        for (int b = 1; b <= 3; ++b)
            if (b != c.bus)
                EXPECT_EQ(busPeak(b, 0) + busPeak(b, 1), 0.f) << "output " << c.output;
        players.stopPlayer(state(1), 1, false);
    }
}

TEST_F(PlayerLevelsTest, AFixedDefaultRoutingWinsOverTheEntry)
{
    startBuses(3);
    show.defaultRouting.assign(65, DefaultRouting {});
    show.defaultRouting[1].fixed = -1;
    show.defaultRouting[1].routingType = 1;
    show.defaultRouting[1].patch = 5;
    PlayerEntry e = entry(tone, 1);
    play(e);
    EXPECT_GT(busPeak(3, 0), 0.9f);
    EXPECT_LT(busPeak(3, 1), 2e-5f);
    EXPECT_EQ(busPeak(1, 0), 0.f);
    players.applyRouting(e, state(1), 1);
    EXPECT_EQ(state(1).pan, -100.f);
}

TEST_F(PlayerLevelsTest, MultiRoutingFoldsPlayerLevelAndPanIntoEachBus)
{
    startBuses(2);
    show.busMap.push_back(show.busMap[1]); // bus 3 has no pair: skipped
    show.busMap[3].deviceNumber = 9;
    engine.asio().startOffline(kRate, 2);
    ASSERT_EQ(engine.busCount, 3);
    ASSERT_FALSE(engine.busMapped(3));

    PlayerEntry e = entry(tone);
    e.routingType = 2;
    e.pan = 20;
    e.levels[1] = 0.f; // bus 1: both sides at 0 dB, lowered on the left by the pan
    e.levels[2] = 0.f;
    e.levels[3] = 0.f; // bus 2: the right side off
    e.levels[4] = -100.f;
    play(e);
    EXPECT_NEAR(db(busPeak(1, 0)), -20.f, 0.2f);
    EXPECT_NEAR(db(busPeak(1, 1)), 0.f, 0.2f);
    EXPECT_NEAR(db(busPeak(2, 0)), -20.f, 0.2f);
    EXPECT_LT(busPeak(2, 1), 2e-5f);
    EXPECT_EQ(state(1).asioBus, 2); // the last mapped bus
    players.stopPlayer(state(1), 1, false);

    // A mono file feeds both sides of a bus at their own levels; a routing group's
    // levels replace the entry's.
    show.routingGroups.assign(3, RoutingGroup {});
    show.routingGroups[2].outputLevels.fill(-100.f);
    show.routingGroups[2].outputLevels[3] = -6.f;
    show.routingGroups[2].outputLevels[4] = -12.f;
    PlayerEntry m = entry(monoTone);
    m.routingType = 2;
    m.routingGroup = 2;
    play(m);
    EXPECT_LT(busPeak(1, 0), 2e-5f);
    EXPECT_NEAR(db(busPeak(2, 0)), -6.f, 0.2f);
    EXPECT_NEAR(db(busPeak(2, 1)), -12.f, 0.2f);

    // One output's change touches only its own bus.
    audio::AudioLibrary &lib = engine.library();
    const audio::Handle split1 = engine.asio().handles().asioSplitStreams(1, 1);
    std::vector<float> before, after;
    lib.matrix(split1, before);
    state(1).levels[1] = -3.f; // bus 1, not marked dirty
    state(1).levels[3] = -3.f;
    state(1).levelDirty[3] = -1;
    players.applyLevels(state(1), 1, false, true);
    lib.matrix(split1, after);
    EXPECT_EQ(before, after);
    render(kRate / 10);
    EXPECT_NEAR(db(peak(2, frames() - 2400)), -3.f, 0.2f);
}

TEST_F(PlayerLevelsTest, SystemLevelMuteAndSilenceFloorTheAppliedLevel)
{
    startBuses(1);
    PlayerEntry e = entry(tone);
    ASSERT_TRUE(prepare(1, e));
    audio::AudioLibrary &lib = engine.library();
    const audio::Handle h = engine.asio().handles().asioDecodeStreams[1];
    auto volume = [&] {
        float v = -1;
        lib.attribute(h, audio::Attribute::Volume, v);
        return v;
    };
    struct Case
    {
        float system, level;
        int16_t muted, silenced;
        float volume;
    };
    const Case cases[] = {
        { -10.f, -95.f, 0, 0, 0.f }, // -105 floors at -100
        { -10.f, -20.f, 0, 0, 0.7f }, { 0.f, -20.f, -1, 0, 0.f },
        { 0.f, -20.f, 0, -1, 0.f },   { 0.f, -20.f, 0, 0, 0.8f },
    };
    for (const Case &c : cases) {
        players.globals.systemLevelDb = c.system;
        players.globals.systemMuted = c.muted;
        state(1).silenced = c.silenced;
        state(1).level() = c.level;
        players.applyLevels(state(1), 1, true, true); // at once: no slide to wait for
        EXPECT_NEAR(volume(), c.volume, 1e-6f) << c.system << " " << c.level;
        EXPECT_EQ(state(1).level(), c.level);
    }
}
