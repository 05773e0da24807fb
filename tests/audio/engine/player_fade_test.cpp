// Fades, ducking and cross-fades of driver-1 players on the fade timer's steps.
#include "player_test_util.h"

#include "show/conversions.h"

using namespace kvx;
using namespace kvx::test;
using conversions::dbToFader;
using conversions::faderToDb;

namespace {

// Fades move here only when a test calls fadeStep() itself. The startFadeTimer hook is replaced by
// a counter and the virtual clock is not advanced, so tick() pairs 50 ms of rendered sound with
// exactly one step. Expected step counts are therefore seconds times 20, and the tests read the
// player's state between ticks and then check the rendered samples.
struct PlayerFadeTest : PlayerFixture
{
    int ended = 0;
    int fadeTimerStarts = 0;
    QString tone;

    void SetUp() override
    {
        players.hooks.playerEnded = [this](int) {
            ++ended;
        };
        players.hooks.startFadeTimer = [this] {
            ++fadeTimerStarts;
        };
        // The 20 s length outlasts the fades run on it, so a player that stops was stopped by its
        // fade and not by the end of the file.
        tone = sox("tone.wav", { "20", "sine", "500" });
        startBuses(2);
    }
    void play(PlayerEntry &e, int p = 1)
    {
        ASSERT_TRUE(prepare(p, e));
        players.playPlayer(state(p), p);
    }
    // One fade-timer tick: 50 ms of sound, then the step.
    void tick()
    {
        // 2400 frames at 48 kHz are 50 ms, rendered as one block. render() also drains the records
        // and runs the GUI tick, so those come before the fade step.
        render(2400, 2400);
        players.fadeStep();
    }
};

} // namespace

TEST_F(PlayerFadeTest, FadeOutFollowsTheFaderLawAndStopsThePlayerAtItsEnd)
{
    PlayerEntry e = entry(tone);
    play(e);
    players.startFadeOut(5, state(1), 1);
    EXPECT_EQ(state(1).fadeSteps, 100);
    // The fade moves the fader position, not the dB value: from 0 to -100 in 100 steps is -1 a
    // step, the same at each step.
    EXPECT_FLOAT_EQ(state(1).fadeIncrement[0], -1.f);
    EXPECT_EQ(fadeTimerStarts, 1);
    for (int i = 0; i < 50; ++i)
        tick();
    EXPECT_NEAR(state(1).level(), faderToDb(-50.f), 1e-3f); // -25 dB
    // One more block without a step lets the level of step 50 settle; the peak is then taken over
    // its second half only.
    render(2400);
    EXPECT_NEAR(20 * std::log10(peak(0, frames() - 1200)), -25.f, 0.3f);
    for (int i = 50; i < 99; ++i)
        tick();
    // After 99 of the 100 steps the player still runs; flags in the state are -1 for set and 0 for
    // clear. Only the last step stops it and reports the end.
    EXPECT_EQ(state(1).playing, -1);
    tick();
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_EQ(state(1).fading, 0);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(players.globals.fadeTimerRunning, 0);
}

TEST_F(PlayerFadeTest, FadeToTheEntryLevelKeepsPlayingAndPausedPlayersWait)
{
    PlayerEntry e = entry(tone);
    play(e);
    PlayerEntry target = e;
    target.level() = -20.f;
    target.fadeTime() = 2.5f;
    players.fadeToEntryLevels(target, state(1), 1, true, false);
    EXPECT_EQ(state(1).fadeSteps, 50);
    // -20 dB lies at fader position -40, so 50 steps from 0 need -40 / 50 = -0.8 each.
    EXPECT_FLOAT_EQ(state(1).fadeIncrement[0], -0.8f);
    tick();
    players.pausePlayer(state(1), 1);
    for (int i = 0; i < 5; ++i)
        tick();
    // The five ticks during the pause count no step, so after resuming 49 more are needed to reach
    // 50.
    EXPECT_EQ(state(1).fadeStepCount, 1);
    players.resumePlayer(state(1), 1);
    for (int i = 1; i < 50; ++i)
        tick();
    EXPECT_EQ(state(1).fading, 0);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_NEAR(state(1).level(), -20.f, 1e-3f);
}

TEST_F(PlayerFadeTest, DuckAndUnduckRestoreTheLevel)
{
    PlayerEntry e = entry(tone);
    e.level() = -6.f;
    e.fadeTime() = 0.5f;
    // An un-duck with no duck before fades to 0 dB.
    play(e);
    // The entry's 0.5 s fade time makes 10 steps. This call also takes over from the fade-in that
    // prepare() set up, which was heading for -6 dB.
    players.unduckPlayer(e, state(1));
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_NEAR(state(1).level(), 0.f, 1e-3f);
    state(1).level() = -6.f;
    // Ducking is relative to the current level: -6 - 18 = -24 dB. The level before the duck is
    // remembered, and the later un-duck returns to that -6 dB rather than to 0 dB.
    players.duckPlayer(e, state(1), 18.f);
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_NEAR(state(1).level(), -24.f, 1e-3f);
    render(4800); // the last step's level slide ends within it
    EXPECT_NEAR(20 * std::log10(peak(0, frames() - 1200)), -24.f, 0.5f);
    players.unduckPlayer(e, state(1));
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_NEAR(state(1).level(), -6.f, 1e-3f);
    render(4800);
    EXPECT_NEAR(20 * std::log10(peak(0, frames() - 1200)), -6.f, 0.3f);
}

TEST_F(PlayerFadeTest, EndingAllFadesStopsOnlyBelowMinus99AndAFadeStopsBelowItsPosition)
{
    PlayerEntry e = entry(tone);
    play(e, 1);
    PlayerEntry quiet = e;
    quiet.level() = -98.f;
    quiet.fadeTime() = 1.f;
    players.fadeToEntryLevels(quiet, state(1), 1, true, false);
    // Jumps straight to the target without any tick, and decides on stopping by the level in dB.
    players.endAllFades();
    EXPECT_EQ(state(1).playing, -1); // -98 dB plays on
    EXPECT_NEAR(state(1).level(), faderToDb(dbToFader(-98.f)), 1e-3f);

    // Back at 0 dB, the same target is now reached by 20 steps. The last step judges the fader
    // position instead of the dB level, so here the player stops.
    state(1).level() = 0.f;
    players.fadeToEntryLevels(quiet, state(1), 1, true, false);
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_EQ(state(1).playing, 0); // its last position lies below -99
    EXPECT_EQ(ended, 1);
}

TEST_F(PlayerFadeTest, CrossFadeMovesOutputsOnTheCurveInTwoHalves)
{
    PlayerEntry e = entry(tone);
    e.routingType = 2;
    // Outputs 1 and 2 are the left and right side of bus 1 and swap places in the fade. Outputs 3
    // and 4 keep their level and must not be marked as fading.
    e.levels[1] = -100.f;
    e.levels[2] = 0.f;
    e.levels[3] = e.levels[4] = 0.f;
    play(e);
    PlayerEntry target = e;
    target.fadeTime() = 0.5f;
    target.levels[1] = 0.f;
    target.levels[2] = -100.f;
    state(1).fadeKind = 2;
    players.crossFadeToEntryLevels(target, state(1), 1, false, true);
    ASSERT_EQ(state(1).fadeSteps, 10);
    ASSERT_EQ(state(1).halfSteps, 5);
    // The curve bends at -12. The rising output covers 88 in its first five steps (5 x 17.6, -100
    // to -12) and 12 in the last five (5 x 2.4). The falling output mirrors this, so both meet at
    // -12 halfway.
    EXPECT_NEAR(state(1).fadeIncrement[1], 17.6f, 1e-4f);
    EXPECT_NEAR(state(1).secondHalfIncrement[1], 2.4f, 1e-4f);
    EXPECT_NEAR(state(1).fadeIncrement[2], -2.4f, 1e-4f);
    EXPECT_NEAR(state(1).secondHalfIncrement[2], -17.6f, 1e-4f);
    EXPECT_EQ(state(1).levelFading[3], 0);
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_NEAR(state(1).faderPosition[1], -12.f, 1e-3f);
    EXPECT_NEAR(state(1).faderPosition[2], -12.f, 1e-3f);
    for (int i = 5; i < 10; ++i)
        tick();
    EXPECT_NEAR(state(1).levels[1], 0.f, 1e-3f);
    EXPECT_NEAR(state(1).levels[2], -100.f, 1e-3f);
    EXPECT_EQ(state(1).playing, -1); // the player's own level stayed
    render(4800);
    EXPECT_GT(peak(0, frames() - 2400), 0.9f);
    EXPECT_LT(peak(1, frames() - 2400), 2e-5f);
}

TEST_F(PlayerFadeTest, AutomaticFadeOutStartsAtItsPositionOnceLoopOneIsDone)
{
    PlayerEntry e = entry(sox("short.wav", { "3", "sine", "500" }));
    e.fadeOutTime = 1.f;
    e.loop1Enabled = 2;
    e.loop1Start = kRate * 3 / 2;
    e.loop1End = kRate * 5 / 2; // spans the fade position at 2 s
    e.loop1Count = 2;
    play(e);
    // The fade position is 3 s - 1 s = 2 s. At 2.1 s of output it has been passed once, but the
    // loop's second pass is still to come. That pass starts at 2.5 s of output from file position
    // 1.5 s and meets 2 s again at 3 s, within the next render.
    render(kRate * 21 / 10);
    EXPECT_EQ(state(1).fading, 0); // loop 1 still armed at 2 s
    render(kRate);
    EXPECT_EQ(state(1).loop1Active, 0);
    EXPECT_EQ(state(1).fading, -1); // the second pass reached 2 s again
    EXPECT_EQ(state(1).fadeSteps, 20);
}

TEST_F(PlayerFadeTest, FadeInAtPrepareStartsSilentAndAutoFollowFiresOnce)
{
    PlayerEntry e = entry(tone);
    e.level() = -10.f;
    e.fadeTime() = 1.f;
    int follows = 0;
    players.hooks.autoFollowCue = [&](int) {
        ++follows;
    };
    play(e);
    state(1).autoFollow = -1;
    EXPECT_EQ(state(1).level(), -100.f);
    EXPECT_EQ(state(1).fading, -1);
    render(2400);
    // -100 dB is a gain of 1e-5, so the tone stays below 2e-5 until the first step.
    EXPECT_LT(peak(0), 2e-5f);
    // Five ticks more than the 20 steps needed, which would show a second follow. The 20 s tone is
    // still playing, so the follow does not wait for the player's end.
    for (int i = 0; i < 25; ++i)
        tick();
    EXPECT_NEAR(state(1).level(), -10.f, 1e-3f);
    EXPECT_EQ(follows, 1);
    EXPECT_EQ(state(1).autoFollow, 0);
}

// The engine's own GUI and fade timers, stepped by the virtual clock, fade the player out,
// stop it and then stop themselves (the GUI timer after its 2 s meter hold).
TEST_F(PlayerFixture, TheEnginesTimersRunTheFadeAndStopWhenIdle)
{
    startBuses(1);
    int ended = 0;
    players.hooks.playerEnded = [&](int) {
        ++ended;
    };
    PlayerEntry e = entry(sox("tone.wav", { "5", "sine", "500" }));
    ASSERT_TRUE(prepare(1, e));
    players.playPlayer(state(1), 1);
    players.startFadeOut(1, state(1), 1);
    EXPECT_EQ(players.globals.fadeTimerRunning, -1);
    for (int i = 0; i < 25 && state(1).playing; ++i) {
        // No draining here: pumping and GUI ticks are left to the engine's own timers, which run
        // inside clock.advance().
        render(2400, 2400, false);
        clock.advance(50);
    }
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_EQ(state(1).fadeStepCount, 20);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(players.globals.fadeTimerRunning, 0);
    EXPECT_EQ(players.globals.guiTimerRunning, 0);
    EXPECT_TRUE(engine.guiTimerActive());
    clock.advance(2000);
    EXPECT_FALSE(engine.guiTimerActive());
    EXPECT_FALSE(clock.advanceToNext()); // no timer left waiting
}

TEST_F(PlayerFadeTest, FadeInStepsRoundHalvesToEvenAndGroupFadesMoveOnlyThePanInBusRouting)
{
    PlayerEntry e = entry(tone);
    play(e);
    struct Case
    {
        int32_t ms, steps;
    };
    // Steps are ms / 50 rounded half to even, and at least one: 2.5 gives 2, 1.5 gives 2, 0.5
    // gives 0 and is raised to 1.
    for (const Case c : { Case { 125, 2 }, Case { 75, 2 }, Case { 25, 1 }, Case { 0, 1 } }) {
        players.startFadeIn(state(1), 1, -40.f, 0.f, c.ms);
        EXPECT_EQ(state(1).fadeSteps, c.steps) << c.ms;
        EXPECT_EQ(state(1).level(), -40.f);
    }
    players.endAllFades();
    EXPECT_NEAR(state(1).level(), 0.f, 1e-4f);

    // GRP FADE keeps the player's level; in bus routing only its pan moves.
    PlayerEntry group = e;
    group.level() = -30.f;
    group.pan = 50;
    group.fadeTime() = 0.5f;
    state(1).fadeKind = 1;
    players.fadeToEntryLevels(group, state(1), 1, false, true);
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_NEAR(state(1).level(), 0.f, 1e-4f);
    EXPECT_NEAR(state(1).pan, 50.f, 1e-3f);
}
