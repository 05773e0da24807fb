// Driver-1 players on an offline device: open, prepare, play, end marker, loops, cue
// events, pause and stop, and players started together.
#include "player_test_util.h"

using namespace kvx;
using namespace kvx::test;

namespace {

// The tests render ramp files, whose sample values tell which file frame was played, or sox tones
// where only sound and silence matter. A player passes through open, prepare and play; its syncs
// then queue records during rendering, pumpEvents() carries them into the state, and guiTick()
// ends finished players. The two hooks log what reaches the UI side. Each test starts its own
// buses, as the number needed differs.
struct PlayerPlayTest : PlayerFixture
{
    int ended = 0;
    std::vector<std::array<int, 3>> cueEvents;

    void SetUp() override
    {
        players.hooks.playerEnded = [this](int) {
            ++ended;
        };
        players.hooks.cueEvent = [this](int c, int p, int e) {
            cueEvents.push_back({ c, p, e });
        };
    }
    // Renders until player `p` is no longer playing (at most `limit` frames).
    void renderUntilIdle(int p, int64_t limit)
    {
        // The limit counts all frames rendered since the test began, not just those of this call,
        // and keeps a player that never ends from hanging the test. Playing is seen to drop only
        // after a whole block of 1440 frames, so the output can run past the end by silence.
        while (state(p).playing && frames() < limit)
            render(1440);
    }
};

} // namespace

TEST_F(PlayerPlayTest, CountedLoopPlaysItsSectionThreeTimesWithoutAGap)
{
    startBuses(1);
    const QString path = ramp("ramp.wav", 5 * kRate);
    PlayerEntry e = entry(path);
    e.loop1Enabled = 2;
    e.loop1Start = kRate;
    e.loop1End = 2 * kRate;
    // The count is the total number of passes, the first one included, so 3 means two jumps back.
    e.loop1Count = 3;
    ASSERT_TRUE(prepare(1, e));
    EXPECT_EQ(state(1).loop1Active, -1);
    // Two channels of 4-byte float samples; the state keeps its positions in bytes of this size.
    EXPECT_EQ(state(1).bytesPerFrame, 8);
    EXPECT_EQ(state(1).endBytes, int64_t(5 * kRate) * 8);
    players.playPlayer(state(1), 1);
    renderUntilIdle(1, 10 * kRate);

    // 5 s of file and two more passes of the 1 s section.
    EXPECT_EQ(soundingFrames(0), 7 * kRate);
    int jumps = 0;
    for (int64_t i = 1; i < 7 * kRate; ++i) {
        const int64_t prev = rampFrame(i - 1), cur = rampFrame(i);
        if (cur == prev + 1)
            continue;
        ++jumps;
        // The loop end is exclusive: the last frame heard is 2 * kRate - 1, followed directly by
        // the loop's first frame.
        EXPECT_EQ(prev, 2 * kRate - 1) << "at output frame " << i;
        EXPECT_EQ(cur, kRate) << "at output frame " << i;
    }
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(state(1).loop1Pass, 3);
    EXPECT_EQ(state(1).loop1Active, 0);
    EXPECT_EQ(state(1).finished, -1);
    EXPECT_EQ(ended, 1);
}

TEST_F(PlayerPlayTest, EndlessLoopRunsUntilCancelledThenPlaysOnToTheEnd)
{
    startBuses(1);
    PlayerEntry e = entry(ramp("ramp.wav", 3 * kRate));
    e.loop1Enabled = 1;
    e.loop1Start = kRate / 2;
    e.loop1End = kRate;
    ASSERT_TRUE(prepare(1, e));
    // Mode 1 loops without end and stores 9999 as its count, whatever the entry holds.
    EXPECT_EQ(state(1).loop1Count, 9999);
    players.playPlayer(state(1), 1);
    // 4 s is the first 1 s up to the loop end plus six passes of 0.5 s, so the cancel falls on the
    // loop end with 2 s of file left. The bound below adds two render blocks of 1440 frames to
    // that.
    render(4 * kRate);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(1).inLoop1, -1);
    EXPECT_EQ(runtime(1).inLoop1, -1);
    EXPECT_EQ(state(1).loop1Pass, 1); // endless loops count nothing
    const int64_t cancelledAt = frames();
    players.cancelLoops(state(1), 1);
    EXPECT_EQ(state(1).loop1Active, 0);
    EXPECT_EQ(runtime(1).inLoop1, 0);
    renderUntilIdle(1, 12 * kRate);
    EXPECT_EQ(state(1).playing, 0);
    // Once cancelled it ran past the loop end to the file's end, within about a second.
    EXPECT_LT(frames() - cancelledAt, 2 * kRate + 2880);
    // The ramp sounds without gaps, so first plus count minus one is the index of the last
    // sounding frame, which must be the file's last.
    EXPECT_EQ(rampFrame(firstSounding(0) + soundingFrames(0) - 1), 3 * kRate - 1);
}

TEST_F(PlayerPlayTest, CancelOfActiveLoopsOnlyLeavesAnUpcomingLoopArmed)
{
    startBuses(1);
    // In this mode a cancel touches only a loop that is being played. Nothing has been rendered
    // yet, so the position is 0 and the loop starting at 1 s stays armed: 3 s of file plus one
    // extra pass gives 4 s.
    players.globals.cancelLoopMode = 1;
    PlayerEntry e = entry(ramp("ramp.wav", 3 * kRate));
    e.loop1Enabled = 2;
    e.loop1Start = kRate;
    e.loop1End = 2 * kRate;
    e.loop1Count = 2;
    ASSERT_TRUE(prepare(1, e));
    players.playPlayer(state(1), 1);
    players.cancelLoops(state(1), 1); // not inside the loop yet
    EXPECT_EQ(state(1).loop1Active, -1);
    renderUntilIdle(1, 8 * kRate);
    EXPECT_EQ(soundingFrames(0), 4 * kRate);
}

TEST_F(PlayerPlayTest, EndMarkerEndsPlaybackAndTheNextTickFinishesThePlayer)
{
    startBuses(1);
    PlayerEntry e = entry(sox("tone.wav", { "5", "sine", "440" }));
    e.endMarker = 2 * kRate;
    e.autoFollow = -1;
    ASSERT_TRUE(prepare(1, e));
    // The follow depends on the flag in the player's state, which is cleared when it fires, so it
    // cannot fire twice.
    state(1).autoFollow = -1;
    int follows = 0;
    players.hooks.autoFollowCue = [&](int p) {
        EXPECT_EQ(p, 1);
        ++follows;
    };
    players.playPlayer(state(1), 1);
    EXPECT_EQ(players.globals.guiTimerRunning, -1);
    // Render past the end without draining: the render side has not touched the state.
    render(3 * kRate, 1440, false);
    EXPECT_EQ(state(1).finished, 0);
    EXPECT_EQ(state(1).playing, -1);
    // Sound up to the end marker and nothing after it.
    EXPECT_GT(peak(0, 2 * kRate - 200, 2 * kRate), 0.5f);
    EXPECT_EQ(peak(0, 2 * kRate), 0.f);
    // The pump only marks the player as finished. Clearing its state, the hooks and stopping the
    // GUI timer are left to the tick after it.
    engine.pumpEvents();
    EXPECT_EQ(state(1).finished, -1);
    EXPECT_EQ(ended, 0);
    players.guiTick();
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_EQ(state(1).fileName, QStringLiteral("<No File Playing>"));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(follows, 1);
    EXPECT_EQ(state(1).autoFollow, 0);
    EXPECT_EQ(players.globals.guiTimerRunning, 0);
    // Another tick must not report the same end again.
    players.guiTick();
    EXPECT_EQ(ended, 1);
}

TEST_F(PlayerPlayTest, RepeatWholeReturnsToTheStartMarkerAndNeverFinishes)
{
    startBuses(1);
    PlayerEntry e = entry(ramp("ramp.wav", kRate));
    e.loopAll = -1;
    e.startMarker = kRate / 4;
    e.endMarker = kRate / 2;
    // Opened and prepared by hand because prepare() begins at frame 0, and this test needs another
    // offset.
    ASSERT_TRUE(players.asioOpenFile(e, state(1), 1) == 0);
    // Playback starts elsewhere; the repeat still goes back to the start marker.
    ASSERT_EQ(players.asioPrepareBuffer(kRate / 8, state(1), e, 1, 1, false, false), 0);
    players.playPlayer(state(1), 1);
    render(kRate);
    EXPECT_EQ(state(1).finished, 0);
    // From 1/8 s to the end marker at 1/2 s is 3/8 s, or 18000 frames. Output frame 17999 is thus
    // the last before the marker, and 18000 plays file frame 12000, the start marker, not the 6000
    // where playback began.
    EXPECT_EQ(rampFrame(0), kRate / 8);
    EXPECT_EQ(rampFrame(3 * kRate / 8), kRate / 4);
    EXPECT_EQ(rampFrame(3 * kRate / 8 - 1), kRate / 2 - 1);
    players.stopPlayer(state(1), 1, false);
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_EQ(ended, 0); // the audio control's own stop reports no end
    const int64_t stoppedAt = frames();
    render(4800);
    EXPECT_EQ(peak(0, stoppedAt), 0.f);
}

TEST_F(PlayerPlayTest, CueEventReachesTheUiOncePackedAndEveryPassEventsOnEachPass)
{
    startBuses(1);
    PlayerEntry e = entry(sox("tone.wav", { "3", "sine", "440" }));
    e.loop1Enabled = 2;
    e.loop1Start = 0;
    e.loop1End = 2 * kRate;
    e.loop1Count = 3;
    e.cueEvents[5].enabled = -1;
    e.cueEvents[5].position = kRate;
    e.cueEvents[6].enabled = -1;
    e.cueEvents[6].position = kRate / 2;
    e.cueEvents[6].everyPass = -1;
    e.cueEvents[16].enabled = -1; // only events 0..15 are armed
    e.cueEvents[16].position = kRate;
    e.cueEvents[7].enabled = -1; // past the end of the file
    e.cueEvents[7].position = 4 * kRate;
    // Player 3 and column 18 differ from each other and from the event numbers, so a mix-up of the
    // three values in the hook would show.
    ASSERT_TRUE(prepare(3, e, 18));
    EXPECT_EQ(state(3).inLoop1, -1); // starts at the loop start
    players.playPlayer(state(3), 3);
    // Three passes of 2 s and the last second of the file take 7 s, so 8 s covers everything.
    // Event 5 is crossed three times but fires once; event 6 fires in each pass.
    render(8 * kRate);
    int once = 0, every = 0;
    for (const auto &c : cueEvents) {
        EXPECT_EQ(c[0], 18);
        EXPECT_EQ(c[1], 3);
        once += c[2] == 5;
        every += c[2] == 6;
        EXPECT_TRUE(c[2] == 5 || c[2] == 6) << c[2];
    }
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 3);
}

TEST_F(PlayerPlayTest, PreparationRefusesOrLeavesLoopsUnarmed)
{
    startBuses(1);
    const QString path = ramp("ramp.wav", 2 * kRate);
    struct Case
    {
        const char *what;
        int32_t offset;
        int16_t enabled, count;
        int32_t loopStart, loopEnd, endMarker;
        // A result of 1 refuses the start, 0 accepts it; armed is the expected loop1Active, -1
        // when the loop will run. An end marker of 0 stands for the end of the file.
        int16_t result, armed;
        // In frames; the check multiplies by the 8 bytes of a stereo float frame. It is compared
        // for unarmed loops too, since their end is still stored.
        int64_t loopEndFrame;
    };
    // A loop needs at least two passes, an end not past the playing end and a start offset before
    // its own end. An end equal to the playing end is moved from frame 48000 to 47999, so that the
    // loop end is met before the end of playback. A loop that fails these rules is left unarmed,
    // but playback is still accepted.
    const Case cases[] = {
        { "start past the end", 3 * kRate, 0, 0, 0, 0, 0, 1, 0, 0 },
        { "start at the end marker", kRate, 0, 0, 0, 0, kRate, 1, 0, 0 },
        { "count of one", 0, 2, 1, 0, kRate, 0, 0, 0, kRate },
        { "loop end at the end moves a frame", 0, 2, 2, 0, kRate, kRate, 0, -1, kRate - 1 },
        { "loop end past the end", 0, 1, 0, 0, kRate + 10, kRate, 0, 0, kRate + 10 },
        { "start at the loop end", kRate / 2, 1, 0, 0, kRate / 2, 0, 0, 0, kRate / 2 },
    };
    for (const Case &c : cases) {
        PlayerEntry e = entry(path);
        e.loop1Enabled = c.enabled;
        e.loop1Count = c.count;
        e.loop1Start = c.loopStart;
        e.loop1End = c.loopEnd;
        e.endMarker = c.endMarker;
        ASSERT_EQ(players.asioOpenFile(e, state(1), 1), 0);
        EXPECT_EQ(players.asioPrepareBuffer(c.offset, state(1), e, 1, 1, false, false), c.result)
            << c.what;
        if (c.result == 0) {
            EXPECT_EQ(state(1).loop1Active, c.armed) << c.what;
            EXPECT_EQ(state(1).loop1EndBytes, c.loopEndFrame * 8) << c.what;
        }
    }
    // Loop 2 only while the setting allows it.
    PlayerEntry e = entry(path);
    e.loop2Enabled = 1;
    e.loop2End = kRate;
    // The setting doubles as the expected value: 0 leaves loop 2 unarmed, -1 arms it.
    for (int16_t setting : { 0, -1 }) {
        players.globals.enableLoop2 = setting;
        ASSERT_EQ(players.asioOpenFile(e, state(1), 1), 0);
        ASSERT_EQ(players.asioPrepareBuffer(0, state(1), e, 1, 1, false, false), 0);
        EXPECT_EQ(state(1).loop2Active, setting);
    }
    // A missing file is reported and refused.
    PlayerEntry missing = entry(dir.filePath("gone.wav"));
    EXPECT_EQ(players.asioOpenFile(missing, state(2), 2), 1);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(
        prompter.messages[0].text.contains(QStringLiteral("Unable to Open specified File Name")));
}

TEST_F(PlayerPlayTest, PauseHoldsThePositionAndResumeGoesOn)
{
    startBuses(1);
    PlayerEntry e = entry(ramp("ramp.wav", 2 * kRate));
    ASSERT_TRUE(prepare(1, e));
    players.playPlayer(state(1), 1);
    render(14400);
    players.pausePlayer(state(1), 1);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(1).paused, -1);
    // Pausing clears the meter value although the player still counts as playing.
    EXPECT_EQ(runtime(1).levelLeft, 0);
    const int64_t pausedAt = frames();
    render(14400);
    EXPECT_EQ(peak(0, pausedAt), 0.f);
    EXPECT_NEAR(runtime(1).position, 14400, 1); // the GUI tick still reads a paused player
    players.resumePlayer(state(1), 1);
    render(1440);
    // Output frame 28800 plays file frame 14400: the 14400 silent frames of the pause used up no
    // file frames.
    EXPECT_EQ(rampFrame(pausedAt + 14400), 14400);
    EXPECT_GT(runtime(1).levelLeft, 0);
}

TEST_F(PlayerPlayTest, SixteenPlayersStartedByOneCallStartOnTheSameFrame)
{
    startBuses(16, 64);
    std::vector<PlayerEntry> entries;
    for (int p = 1; p <= 16; ++p) {
        // Each player gets its own bus, so its start can be read from its own channels. Square
        // waves are loud from the start, where a sine begins at zero and would blur the first
        // frame.
        entries.push_back(entry(
            sox(QStringLiteral("t%1.wav").arg(p), { "2", "square", QString::number(100 + 37 * p) }),
            int16_t(p)));
        ASSERT_TRUE(prepare(p, entries.back()));
    }
    // 1000 frames are 15 device blocks of 64 and 40 frames more, so the players are started inside
    // a block.
    render(1000, 333); // a start that is not on a block boundary
    std::vector<int> all;
    for (int p = 1; p <= 16; ++p)
        all.push_back(p);
    players.playPlayers(all);
    render(4800, 333);
    const int64_t first = firstSounding(0);
    EXPECT_GE(first, 1000);
    for (int b = 1; b <= 16; ++b) {
        EXPECT_EQ(firstSounding(2 * (b - 1)), first) << "bus " << b;
        EXPECT_EQ(firstSounding(2 * (b - 1) + 1), first) << "bus " << b;
    }
}

TEST_F(PlayerPlayTest, MarkersOfAFileAtAnotherRateCountItsOwnFrames)
{
    startBuses(1);
    PlayerEntry e = entry(sox("cd.wav", { "3", "sine", "440" }, 44100));
    e.endMarker = 44100; // one second of the file
    ASSERT_TRUE(prepare(1, e));
    EXPECT_EQ(state(1).sampleRate, 44100);
    // The end marker stays in file frames: 44100 is one second here, while read as 48 kHz frames
    // it would end the file after about 0.92 s.
    EXPECT_EQ(state(1).endFrames, 44100);
    players.playPlayer(state(1), 1);
    renderUntilIdle(1, 3 * kRate);
    EXPECT_EQ(state(1).playing, 0);
    // Resampled to the device: a second of output, give or take the resampler's edges.
    EXPECT_NEAR(double(firstSounding(0) + soundingFrames(0)), kRate, 200);
    EXPECT_EQ(peak(0, kRate + 200), 0.f);
}
