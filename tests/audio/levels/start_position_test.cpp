// Starting a cue's players from a position: the planned offsets and levels of the worked
// examples, a ramp file showing the exact frame playback starts on, and locating a paused
// cue.
#include "levels_fixture.h"

using namespace kvx;
using namespace kvx::test;

namespace {

struct StartFromPositionTest : LevelsFixture
{
    // Stereo float file of `frames` frames, every sample `value`: the output reads the gain.
    QString constant(const QString &name, int frames, float value)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFloatWav(path, kRate, 2, std::vector<float>(size_t(frames) * 2, value)));
        return path;
    }
};

void expectPoint(const StartPoint &got, const StartPoint &want)
{
    EXPECT_EQ(got.passedOver, want.passedOver);
    EXPECT_EQ(got.remainingWaitMs, want.remainingWaitMs);
    EXPECT_EQ(got.elapsedMs, want.elapsedMs);
    EXPECT_EQ(got.startFrames, want.startFrames);
}

} // namespace

TEST(StartPlanTest, WorkedExamplesGiveTheirOffsetsWaitsAndStartLevels)
{
    // Pre-wait, play length, repeat, position -> what the player does.
    const struct
    {
        const char *name;
        float waitMs;
        int32_t lengthMs;
        bool loopAll;
        int64_t positionMs;
        StartPoint want;
    } points[] = {
        { "position 0, no pre-wait", 0, 10000, false, 0, { false, 0, 0, 0 } },
        { "position 0 arms the whole pre-wait", 1500, 10000, false, 0, { false, 1500, 0, 0 } },
        { "inside the pre-wait", 1500, 10000, false, 1000, { false, 500, 0, 0 } },
        { "exactly at the pre-wait's end", 1500, 10000, false, 1500, { false, 0, 0, 0 } },
        { "song position", 500, 10000, false, 2500, { false, 0, 2000, 96000 } },
        { "at the end counts as finished", 500, 10000, false, 10500, { true, 0, 0, 0 } },
        { "beyond the end", 0, 10000, false, 60000, { true, 0, 0, 0 } },
        { "a repeat 2.5 lengths in plays half way",
          1000,
          4000,
          true,
          11000,
          { false, 0, 10000, 96000 } },
        { "SPP 1:02.50", 0, 100000, false, 62500, { false, 0, 62500, 3000000 } },
    };
    for (const auto &c : points) {
        SCOPED_TRACE(c.name);
        expectPoint(planStartPoint(c.waitMs, c.lengthMs, c.loopAll, c.positionMs, kRate), c.want);
    }

    // The timeline's tracks: its own file length, clip width and rate.
    const struct
    {
        const char *name;
        float waitMs;
        int32_t lengthMs, widthPx;
        bool loopAll;
        int64_t cursorMs;
        StartPoint want;
    } tracks[] = {
        { "a 300 px clip 7500 ms in plays from 1500 ms",
          1000,
          3000,
          300,
          true,
          8500,
          { false, 0, 7500, 72000 } },
        { "a clip that ended before the cursor", 0, 3000, 300, false, 3000, { true, 0, 0, 0 } },
        { "no data: length 0 takes part only ahead of the cursor",
          2000,
          0,
          0,
          false,
          500,
          { false, 1500, 0, 0 } },
        { "no data behind the cursor", 0, 0, 0, false, 500, { true, 0, 0, 0 } },
        { "a repeating clip of width 0 is passed over",
          0,
          3000,
          0,
          true,
          500,
          { true, 0, 500, 0 } },
    };
    for (const auto &c : tracks) {
        SCOPED_TRACE(c.name);
        expectPoint(
            planTimelineStartPoint(c.waitMs, c.lengthMs, c.widthPx, c.loopAll, c.cursorMs, kRate),
            c.want);
    }

    // Elapsed time into the entry -> the fade it starts inside.
    const struct
    {
        const char *name;
        float fadeIn, fadeOut, level;
        int32_t lengthMs, elapsedMs;
        StartFade want;
    } fades[] = {
        { "2 s into a 4 s fade-in", 4, 0, 0, 10000, 2000, { 2000, -25.f, 0.f } },
        { "1 s into a 4 s fade-in", 4, 0, 0, 10000, 1000, { 3000, -37.5f, 0.f } },
        { "fade-in at the start is the entry's own", 4, 0, 0, 10000, 0, { 0, 0.f, 0.f } },
        { "after the fade-in", 4, 0, 0, 10000, 4000, { 0, 0.f, 0.f } },
        { "8 s into 10 s with a 4 s fade-out", 0, 4, 0, 10000, 8000, { 2000, -25.f, -100.f } },
        { "before the fade-out", 0, 4, 0, 10000, 5000, { 0, 0.f, 0.f } },
        // 1 s of 8: fader -12.5, a half rounded to the even -12, which is -6 dB.
        { "the fade-out wins over the fade-in", 4, 8, 0, 10000, 3000, { 7000, -6.f, -100.f } },
        { "a fade-in towards -10 dB", 2, 0, -10, 10000, 1000, { 1000, -30.f, -10.f } },
    };
    for (const auto &c : fades) {
        SCOPED_TRACE(c.name);
        PlayerStartPlan plan;
        plan.elapsedMs = c.elapsedMs;
        const StartFade got = planStartFade(plan, c.fadeIn, c.fadeOut, c.level, c.lengthMs);
        EXPECT_EQ(got.fadeMs, c.want.fadeMs);
        if (got.fadeMs > 0) {
            EXPECT_FLOAT_EQ(got.startLevel, c.want.startLevel);
            EXPECT_FLOAT_EQ(got.targetLevel, c.want.targetLevel);
        }
    }
}

TEST_F(StartFromPositionTest, PlayersStartOnThePlannedFrameOrWaitTheRestOfTheirPreWait)
{
    const QString ramp = this->ramp("ramp.wav", 3 * kRate);
    PlayerEntry &a = put(1, 1, ramp, 1);
    a.startMarker = 1000;
    a.waitTime = 500.f;
    put(2, 1, ramp, 2).waitTime = 2000.f; // 500 ms of its pre-wait left
    put(3, 1, ramp, 1).waitTime = 0; // finished by the position
    entries.entry(3, 1).endMarker = kRate;
    put(4, 1, ramp, 1).disabled = -1;
    put(5, 2, tone, 2);
    // A stop entry takes no part in a start from a position: player 5 keeps playing.
    entries.entry(5, 1).action = 1;
    entries.entry(5, 1).filePath = tone;
    control.runAudioCue(2, 9);
    ASSERT_EQ(state(5).playing, -1);

    control.startPlayerEntryFrom(1, 1500, 4);
    EXPECT_EQ(control.playersToStart(), std::vector<int> { 1 });
    EXPECT_EQ(control.playersToWait(), std::vector<int> { 2 });
    EXPECT_EQ(control.startPlan()[1].startFrames, kRate);
    EXPECT_EQ(control.startPlan()[2].remainingWaitMs, 500);
    EXPECT_EQ(state(1).startCue, 4);
    EXPECT_EQ(state(2).waiting, -1);
    EXPECT_EQ(state(3).playing, 0);
    EXPECT_EQ(state(4).playing, 0);
    EXPECT_EQ(state(5).playing, -1);

    const int64_t startedAt = frames();
    run(1000);
    // Bus 1: the first frame heard is the start marker plus one second, and on from there.
    const int64_t first = firstSounding(0, 0.f);
    ASSERT_GE(first, startedAt);
    EXPECT_EQ(rampFrame(first), 1000 + kRate);
    EXPECT_EQ(rampFrame(first + 100), 1000 + kRate + 100);
    EXPECT_EQ(state(2).playing, -1);
    EXPECT_EQ(state(2).waiting, 0);
}

TEST_F(StartFromPositionTest, APositionInsideAFadeStartsAtTheInterpolatedLevel)
{
    const QString flat = constant("flat.wav", 12 * kRate, 0.5f);
    put(1, 1, flat, 1).fadeTime() = 4.f;
    control.startPlayerEntryFrom(1, 1000, 1);
    // 1 s into a 4 s fade-in: -37.5 dB rising to 0 dB over the 3 s left.
    EXPECT_FLOAT_EQ(state(1).level(), -37.5f);
    EXPECT_EQ(state(1).fading, -1);
    EXPECT_EQ(state(1).fadeSteps, 60);
    int64_t mark = frames();
    run(40); // the first fade step comes at 50 ms; the read-ahead fills in the first block
    EXPECT_NEAR(peak(0, mark + 480, mark + 1920), 0.5f * dbGain(-37.5f), 1e-4f);
    run(3100);
    EXPECT_EQ(state(1).fading, 0);
    EXPECT_EQ(state(1).level(), 0.f);

    // 8 s into a 10 s play length with a 4 s fade-out: -25 dB falling to silence over 2 s.
    control.stopAllPlayers();
    PlayerEntry &out = put(2, 2, flat, 2);
    out.endMarker = 10 * kRate;
    out.fadeOutTime = 4.f;
    control.startPlayerEntryFrom(2, 8000, 2);
    EXPECT_FLOAT_EQ(state(2).level(), -25.f);
    EXPECT_EQ(state(2).fadeSteps, 40);
    mark = frames();
    run(40);
    EXPECT_NEAR(peak(2, mark + 480, mark + 1920), 0.5f * dbGain(-25.f), 1e-4f);
    run(2100);
    EXPECT_EQ(state(2).playing, 0); // faded to silence and stopped
}

TEST_F(StartFromPositionTest, SppOutsideTheRangeStartsNothing)
{
    put(1, 1, tone, 1);
    EXPECT_FALSE(control.startPlayerEntryAt(40000, 0, 0, 1, 1));
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_TRUE(control.startPlayerEntryAt(0, 1, 0, 1, 1));
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(control.startPlan()[1].elapsedMs, 1000);
    // Minutes count too: 1:02.50 is 1.5 s into a file behind a 61 s pre-wait.
    control.stopAllPlayers();
    put(2, 1, tone, 1).waitTime = 61000.f;
    EXPECT_TRUE(control.startPlayerEntryAt(1, 2, 50, 1, 1));
    EXPECT_EQ(state(2).playing, -1);
    EXPECT_EQ(control.startPlan()[2].elapsedMs, 1500);
    // Beyond the 4 s file: the playing player is stopped and nothing starts.
    control.startPlayerEntryFrom(1, 60000, 1);
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_TRUE(control.playersToStart().empty());
}

TEST_F(StartFromPositionTest, APlayerCountingDownItsPreWaitIsStartedOnceFromThePosition)
{
    put(1, 1, ramp("ramp.wav", 3 * kRate), 1).waitTime = 1000.f;
    control.runAudioCue(1, 1);
    ASSERT_EQ(state(1).waiting, -1);
    run(100);
    control.startPlayerEntryFrom(1, 1500, 1);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(1).waiting, 0);
    run(1500); // past the first countdown's end: it must not start the player again
    const int64_t first = firstSounding(0, 0.f);
    ASSERT_GE(first, 0);
    EXPECT_EQ(rampFrame(first), kRate / 2);
    for (int64_t i = first + 1; i < frames(); ++i)
        ASSERT_EQ(rampFrame(i), rampFrame(i - 1) + 1) << "at output frame " << i;
}

TEST_F(StartFromPositionTest, LocatingAPausedCueHoldsTheSoundingPlayersSilentAtThePosition)
{
    const QString ramp = this->ramp("ramp.wav", 2 * kRate);
    put(1, 1, ramp, 1);
    put(2, 1, ramp, 2).waitTime = 5000.f; // still in its pre-wait at the position
    put(3, 1, ramp, 2).endMarker = kRate / 2; // finished by the position
    control.runAudioCue(1, 1);
    run(100);
    control.pausePlayer(1, false);
    ASSERT_EQ(state(3).playing, -1);

    control.locatePausedCue(1, 1000, 1, 1);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(1).paused, -1);
    EXPECT_EQ(state(1).pauseSeekLeader, 1);
    EXPECT_EQ(state(2).playing, 0); // prepared, neither marked nor armed
    EXPECT_EQ(state(2).waiting, 0);
    EXPECT_EQ(state(3).playing, -1); // left as it was
    EXPECT_EQ(state(3).pauseSeekLeader, 0);
    EXPECT_EQ(control.startPlan()[1].startFrames, kRate);
    const int64_t mark = frames();
    run(200);
    EXPECT_EQ(peak(0, mark), 0.f);
}

TEST_F(StartFromPositionTest, AWholeCueSeekWhilePausedRestartsTheCueThereOnResumeAll)
{
    const QString ramp = this->ramp("ramp.wav", 3 * kRate);
    put(1, 1, ramp, 1);
    put(2, 1, ramp, 2);
    cueColumns = { { 1, 1 } };
    control.runAudioCue(1, 1);
    run(100);
    control.pauseAllPlayers();

    // The overview's slider, locked to the cue, moves player 2 one second in.
    control.startPlayerEntry(2, kRate, 1);
    EXPECT_EQ(state(2).pausedSeekMs, 1000);
    EXPECT_EQ(state(1).pauseSeekLeader, 2);
    EXPECT_EQ(state(2).pauseSeekLeader, 2);
    const int64_t held = frames();
    run(100);
    EXPECT_EQ(peak(0, held), 0.f);

    control.resumeAllPlayers();
    EXPECT_EQ(state(1).pauseSeekLeader, 0);
    EXPECT_EQ(state(1).paused, 0);
    const int64_t resumed = frames();
    run(200);
    // Both buses go on from one second into the file.
    for (int bus = 0; bus < 2; ++bus) {
        const int64_t first = firstSounding(bus * 2, 0.f, resumed);
        ASSERT_GE(first, resumed);
        EXPECT_EQ(rampFrame(first), kRate);
    }
}
