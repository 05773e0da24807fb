// Levels, pan, fades, the system level and the system mute, rendered on the offline
// device: what is heard, and that no level change clicks.
#include "levels_fixture.h"

#include "audio/mixing/routing_group.h"

#include <numbers>

using namespace kvx;
using namespace kvx::test;

namespace {

using LevelsRenderTest = LevelsFixture;

// The largest step between neighbouring frames of a full-scale 1 kHz sine.
const float kSineStep = float(2 * std::numbers::pi * 1000 / kRate);

} // namespace

TEST_F(LevelsRenderTest, FadingAllPlayersLeavesSilenceAndIdlePlayersButAWaitingOneStartsLater)
{
    put(1, 1, tone, 1);
    put(2, 1, tone, 2);
    put(3, 1, tone, 2).waitTime = 2800.f;
    control.runAudioCue(1, 1);
    run(200);
    control.fadeAllPlayers(2);
    EXPECT_EQ(state(1).fading, -1);
    EXPECT_EQ(state(2).fading, -1);
    EXPECT_EQ(state(3).fading, 0); // not playing yet
    const int64_t fadeStart = frames();
    run(2200);
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_EQ(state(2).playing, 0);
    EXPECT_FALSE(control.anyPlayerFading());
    // Half way through the fade the level is down but not gone; after its end, silence.
    EXPECT_LT(peak(0, fadeStart + kRate, fadeStart + kRate + 4800), 0.5f);
    EXPECT_GT(peak(0, fadeStart + kRate, fadeStart + kRate + 4800), 0.001f);
    EXPECT_EQ(peak(0, fadeStart + 2 * kRate + 4800), 0.f);
    EXPECT_EQ(peak(2, fadeStart + 2 * kRate + 4800), 0.f);
    // The waiting player starts at its own level when its pre-wait runs out.
    const int64_t before = frames();
    run(800);
    EXPECT_EQ(state(3).playing, -1);
    EXPECT_GT(peak(2, before), 0.9f);
}

TEST_F(LevelsRenderTest, SystemLevelAddsToThePlayerLevelAndBelowTheFloorIsSilence)
{
    put(1, 1, tone, 1);
    control.runAudioCue(1, 1);
    control.setSystemLevel(-10.f);
    control.setPlayerLevel(1, -10.f);
    run(200);
    const int64_t mark = frames();
    run(100);
    EXPECT_NEAR(peak(0, mark), dbGain(-20.f), 0.002f);
    control.setPlayerLevel(1, -95.f); // -105 dB: below the floor
    const int64_t silentFrom = frames() + 4800;
    run(300);
    EXPECT_EQ(peak(0, silentFrom), 0.f);
    EXPECT_EQ(state(1).level(), -95.f);
}

TEST_F(LevelsRenderTest, SystemMuteSilencesEveryBusAndUnmuteRestoresTheExactLevels)
{
    int remoteOn = 0, remoteOff = 0;
    control.views.remoteAudioMuteOn = [&] {
        ++remoteOn;
    };
    control.views.remoteAudioMuteOff = [&] {
        ++remoteOff;
    };
    put(1, 1, tone, 1).level() = -6.f;
    put(2, 1, tone, 2).level() = -12.f;
    control.runAudioCue(1, 1);
    control.setSystemLevel(-3.f);
    run(200);
    int64_t mark = frames();
    run(100);
    const float before[2] = { peak(0, mark), peak(2, mark) };
    EXPECT_NEAR(before[0], dbGain(-9.f), 0.002f);
    EXPECT_NEAR(before[1], dbGain(-15.f), 0.002f);

    control.muteSystem();
    EXPECT_TRUE(control.systemMuted());
    control.setSystemLevel(0.f); // changes the level, not the silence
    mark = frames() + 4800;
    run(300);
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ(peak(ch, mark), 0.f) << ch;

    control.setSystemLevel(-3.f);
    control.unmuteSystem();
    run(200);
    mark = frames();
    run(100);
    EXPECT_FLOAT_EQ(peak(0, mark), before[0]);
    EXPECT_FLOAT_EQ(peak(2, mark), before[1]);
    EXPECT_EQ(state(1).level(), -6.f);
    EXPECT_EQ(state(2).level(), -12.f);
    EXPECT_EQ(remoteOn, 1);
    EXPECT_EQ(remoteOff, 1);
}

TEST_F(LevelsRenderTest, LevelStepsOnAPlayingToneNeverJumpMoreThanTheRampAllows)
{
    put(1, 1, tone, 1).level() = -40.f;
    control.runAudioCue(1, 1);
    run(100);
    const int64_t stepAt = frames();
    control.setPlayerLevel(1, 0.f);
    run(200);
    control.setPlayerLevel(1, -40.f);
    run(200);
    // A 40 dB slide over 50 ms (2400 frames) moves the gain by at most this much per frame,
    // at its loud end; a step taken at once moves it within one block of 256 frames.
    const float slope = std::log(10.f) / 20.f * 40.f / 2400.f * 1.15f;
    // Neighbouring frames differ by no more than the sine's own step and that.
    EXPECT_LT(largestStep(0, stepAt), kSineStep + slope);
    // One period (48 frames) apart a steady tone repeats itself: what differs is the gain.
    float periodChange = 0;
    for (int64_t i = stepAt + 48; i < frames(); ++i)
        periodChange = std::max(periodChange, std::fabs(sample(i, 0) - sample(i - 48, 0)));
    EXPECT_LT(periodChange, 48 * slope);
    // The steps were made.
    EXPECT_GT(peak(0, stepAt + 4800, stepAt + 9600), 0.95f);
    EXPECT_LT(peak(0, stepAt + 9600 + 4800, stepAt + 19200), 0.011f);
}

TEST_F(LevelsRenderTest, APanSlidesTheFarSideDown)
{
    put(1, 1, tone, 1);
    control.runAudioCue(1, 1);
    run(100);
    const int64_t from = frames();
    control.setPlayerPan(1, 100.f);
    run(200);
    EXPECT_GT(peak(0, from, from + 480), 0.1f); // not gone at once
    // Fully panned, the far side is silence, not the sound 100 dB down.
    EXPECT_EQ(peak(0, from + 4800), 0.f);
    EXPECT_GT(peak(1, from + 4800), 0.99f);
}

TEST_F(LevelsRenderTest, PanOnAMonoOutputAndLevelsOfStoppedPlayersAreKeptAsTheOperatorLeftThem)
{
    state(4).routingUsed = 1;
    state(4).pan = -100.f;
    control.setPlayerPan(4, 30.f);
    EXPECT_EQ(state(4).pan, -100.f);
    control.setPlayerLevel(5, -20.f); // not playing: stored only
    EXPECT_EQ(state(5).level(), -20.f);
    control.setPlayerOutputLevel(5, 1, -20.f); // not playing: nothing
    EXPECT_EQ(state(5).levels[1], 0.f);
}

TEST_F(LevelsRenderTest, SavingTheLiveMixWritesOnlyChangedPlayersIntoTheCueEachHolds)
{
    std::vector<int> edited;
    control.views.expandedView = [] {
        return true;
    };
    control.views.editSpecifiedCue = [&](int cue) {
        edited.push_back(cue);
    };
    cueColumns = { { 7, 2 }, { 8, 3 } };
    put(1, 2, tone).level() = -3.f;
    put(2, 3, tone).level() = -4.f;
    put(3, 2, tone).level() = -5.f;
    auto live = [&](int p, int cue, float level, float pan, bool changed) {
        state(p).cueIndex = int16_t(cue);
        state(p).level() = level;
        state(p).pan = pan;
        state(p).levelChanged = changed ? -1 : 0;
    };
    live(1, 7, -10.f, 12.5f, true);
    live(2, 8, -11.f, -13.5f, true);
    live(3, 7, -12.f, 40.f, false);
    control.storeLiveLevels();
    EXPECT_EQ(entries.at(1, 2).level(), -10.f);
    EXPECT_EQ(entries.at(1, 2).pan, 12); // halves to even
    EXPECT_EQ(entries.at(2, 3).level(), -11.f);
    EXPECT_EQ(entries.at(2, 3).pan, -14);
    EXPECT_EQ(entries.at(3, 2).level(), -5.f);
    EXPECT_EQ(state(1).levelChanged, 0);
    EXPECT_EQ(edited, (std::vector<int> { 7, 8 }));
}

// Mute, and an output at -100 dB, are silence whatever the routing: not a sound 100 dB down.
TEST_F(LevelsRenderTest, MuteAndOutputsAtTheFloorAreSilenceOnEveryRouting)
{
    const struct
    {
        const char *name;
        int16_t type;
        int16_t patch;
    } routings[] = { { "bus", 0, 1 }, { "mono", 1, 1 }, { "multi", 2, 1 } };
    cueColumns = { { 1, 1 } };
    for (const auto &r : routings) {
        SCOPED_TRACE(r.name);
        PlayerEntry &e = put(1, 1, tone, 1);
        e.routingType = r.type;
        e.patch = r.patch;
        e.levels.fill(-100.f);
        e.level() = 0.f;
        e.levels[1] = e.levels[2] = 0.f; // multi: bus 1 on, bus 2 at the floor
        control.runAudioCue(1, 1);
        run(200);
        int64_t mark = frames();
        run(100);
        EXPECT_NEAR(peak(0, mark), 1.f, 0.002f);
        if (r.type == 1) {
            EXPECT_EQ(peak(1, mark), 0.f) << "mono: the other side of its bus";
        }
        for (int ch = 2; ch < 4; ++ch)
            EXPECT_EQ(peak(ch, mark), 0.f) << "bus 2, channel " << ch;
        control.mutePlayer(1);
        run(100);
        mark = frames();
        run(100);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(peak(ch, mark), 0.f) << "muted, channel " << ch;
        control.unmutePlayer(1);
        control.stopAllPlayers();
        run(50);
    }
}

TEST_F(LevelsRenderTest, ReapplyingTheRoutingMovesTheOutputsAndGivesBackTheEntryLevel)
{
    show.routingGroups.assign(3, RoutingGroup {});
    std::array<float, 65> &group = show.routingGroups[2].outputLevels;
    group.fill(-100.f);
    group[1] = group[2] = 0.f; // bus 1
    cueColumns = { { 1, 1 } };
    PlayerEntry &e = put(1, 1, tone, 1);
    e.routingType = 2;
    e.routingGroup = 2;
    e.level() = -4.f;
    control.runAudioCue(1, 1);
    control.setPlayerLevel(1, -10.f);
    run(100);
    int64_t mark = frames();
    run(100);
    EXPECT_NEAR(peak(0, mark), dbGain(-10.f), 0.002f);
    EXPECT_EQ(peak(2, mark), 0.f); // an output at -100 dB

    group[1] = group[2] = -100.f; // the group moves to bus 2
    group[3] = group[4] = 0.f;
    control.reapplyRouting();
    EXPECT_EQ(state(1).level(), -4.f);
    run(100);
    mark = frames();
    run(100);
    EXPECT_EQ(peak(0, mark), 0.f);
    EXPECT_NEAR(peak(2, mark), dbGain(-4.f), 0.002f);
}
