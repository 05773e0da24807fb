// The timecode clock fed by quarter frames, full frames, the internal timer on the
// virtual clock and a scripted time of day, firing the real cue list.
#include "triggers/timecode_clock.h"
#include "triggers/triggers_fixture.h"

namespace kvx::test {
namespace {

class TimecodeClockTest : public TriggersFixture
{
public:
    void SetUp() override
    {
        TriggersFixture::SetUp();
        list.hooks().cueMidi = [this] {
            fired.push_back(list.state().selectedCueIndex);
            firedAt.push_back(tc.timecodeText());
            return true;
        };
    }

    void trigger(int cue, int h, int m, int s, int f)
    {
        CueRecord &c = show.cueArray[size_t(cue)];
        c.triggerType = 3;
        c.triggerHours = int16_t(h);
        c.triggerMinutes = int16_t(m);
        c.triggerSeconds = int16_t(s);
        c.triggerFrames = int16_t(f);
    }

    // One full cycle of eight quarter frames describing the given time at 25 fps.
    void sendCycle(int h, int m, int s, int f, int rateCode = 1)
    {
        const int values[8] = { f & 15, f >> 4, s & 15, s >> 4,
                                m & 15, m >> 4, h & 15, (h >> 4) | (rateCode << 1) };
        for (int piece = 0; piece < 8; ++piece)
            tc.qframe(piece * 16 + values[piece]);
    }

    // Sends a quarter-frame stream as a sender running at `fps` does: one cycle every two
    // frames, from `fromFrame` to `toFrame` (frames counted from midnight).
    void sendStream(int fromFrame, int toFrame, int fps = 25)
    {
        for (int t = fromFrame; t < toFrame; t += 2)
            sendCycle(t / fps / 3600, t / fps / 60 % 60, t / fps % 60, t % fps);
    }

    static int frameOf(int s, int f, int fps = 25) { return s * fps + f; }

    TimecodeClock tc { &show, &listControl };
    QStringList firedAt;
};

TEST_F(TimecodeClockTest, QuarterFrameStreamFiresTheCueOnceWhenTheShownTimeReachesIt)
{
    trigger(3, 0, 0, 10, 15);
    tc.buildTable();
    sendStream(frameOf(9, 0), frameOf(11, 0));
    EXPECT_EQ(fired, std::vector<int>({ 3 }));
    EXPECT_EQ(firedAt, QStringList({ QStringLiteral("00:00:10:15") }));
    EXPECT_EQ(tc.frameRate(), 25);
}

TEST_F(TimecodeClockTest, StreamThatJumpsOverTheTimeFiresNothingAndRunningBackFiresAgain)
{
    trigger(3, 0, 0, 10, 15);
    tc.buildTable();
    sendStream(frameOf(9, 0), frameOf(10, 5));
    sendStream(frameOf(12, 0), frameOf(13, 0));
    EXPECT_TRUE(fired.empty());
    sendStream(frameOf(10, 0), frameOf(11, 0)); // a locate back runs through it again
    EXPECT_EQ(fired, std::vector<int>({ 3 }));
}

TEST_F(TimecodeClockTest, FullFrameSetsTheTimeAndARepeatFiresNothing)
{
    trigger(2, 1, 2, 3, 4);
    tc.buildTable();
    int redraws = 0;
    QObject::connect(&tc, &TimecodeClock::displayChanged, [&] { ++redraws; });
    // Hours byte 0x61: rate code 3 (30 fps) and hour 1; only the indicator follows it.
    tc.fframe(QStringLiteral("61"), QStringLiteral("02"), QStringLiteral("03"),
              QStringLiteral("04"));
    EXPECT_EQ(tc.timecodeText(), QStringLiteral("01:02:03:04"));
    EXPECT_EQ(tc.runningTime(), (TimecodeTime { 4, 3, 2, 1 }));
    EXPECT_EQ(tc.rateCode(), 3);
    EXPECT_EQ(tc.frameRate(), 25);
    EXPECT_EQ(fired, std::vector<int>({ 2 }));
    tc.fullFrame(0x61, 2, 3, 4);
    EXPECT_EQ(fired, std::vector<int>({ 2 }));
    EXPECT_EQ(redraws, 1);
}

TEST_F(TimecodeClockTest, FrameAdvanceCarriesAndWrapsAtMidnight)
{
    struct Case
    {
        TimecodeTime fullFrame; // frames, seconds, minutes, hours
        int rateCode;
        QString shownAfterOneFrame;
    };
    const Case cases[] = {
        // The shown time runs two frames ahead of the running time.
        // Past 23:59:59 the whole time wraps to zero, frames included.
        { { 23, 59, 59, 23 }, 1, QStringLiteral("00:00:00:00") },
        { { 24, 59, 59, 23 }, 1, QStringLiteral("00:00:00:02") },
        { { 23, 10, 0, 0 }, 1, QStringLiteral("00:00:11:01") },
        { { 28, 10, 0, 0 }, 3, QStringLiteral("00:00:11:01") },
        { { 40, 10, 0, 0 }, 1, QStringLiteral("00:00:11:02") }, // out of range carries one second
    };
    for (const Case &c : cases) {
        tc.reset();
        // A quarter-frame piece 7 sets the counting rate; then the full frame the time.
        tc.qframe(112 + (c.rateCode << 1));
        tc.fullFrame(c.fullFrame.hours, c.fullFrame.minutes, c.fullFrame.seconds,
                     c.fullFrame.frames);
        tc.qframe(0x00); // piece 0: one frame on
        EXPECT_EQ(tc.timecodeText(), c.shownAfterOneFrame) << c.fullFrame.frames;
    }
}

TEST_F(TimecodeClockTest, StreamJoinedMidSequenceOnlyAdvancesUntilACycleCompletes)
{
    // Pieces 4..7 of a cycle for 01:00:00:00, then a full cycle for 00:00:05:00.
    tc.qframe(0x40);
    tc.qframe(0x50);
    tc.qframe(0x61);
    tc.qframe(0x72);
    EXPECT_EQ(tc.timecodeText(), QStringLiteral("00:00:00:03")); // one advance + 2 ahead
    sendCycle(0, 0, 5, 0);
    EXPECT_EQ(tc.runningTime(), (TimecodeTime { 0, 5, 0, 0 }));
    tc.qframe(0x00);
    EXPECT_EQ(tc.timecodeText(), QStringLiteral("00:00:05:03"));
}

TEST_F(TimecodeClockTest, MtcIsIgnoredWhileAnotherSourceIsSelected)
{
    for (int source : { 1, 2 }) {
        tc.reset();
        tc.setSource(source);
        tc.qframe(0x00);
        tc.qframe(0x76); // 30 fps code
        tc.fullFrame(0x41, 1, 1, 1);
        EXPECT_EQ(tc.runningTime(), TimecodeTime {});
        EXPECT_EQ(tc.rateCode(), 1);
        EXPECT_EQ(tc.frameRate(), 25);
    }
}

TEST_F(TimecodeClockTest, InternalTimerFiresAtTheHundredthsOfItsKey)
{
    trigger(4, 0, 0, 10, 15);
    trigger(5, 0, 0, 0, 0); // equal to the start time: counts as passed
    tc.buildTable();
    tc.setSource(TimecodeClock::Internal);
    tc.startInternal();
    clock.advance(10140);
    EXPECT_TRUE(fired.empty());
    clock.advance(10);
    EXPECT_EQ(fired, std::vector<int>({ 4 }));
    EXPECT_EQ(clock.nowMs(), 10150);
    EXPECT_EQ(tc.nextKeyIndex(), -1);
    clock.advance(60000);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimecodeClockTest, SettingTheInternalTimeRepositionsTheNextKey)
{
    trigger(2, 0, 0, 1, 0);
    trigger(3, 0, 0, 1, 50);
    tc.buildTable();
    tc.setSource(TimecodeClock::Internal);
    tc.setInternal(0, 0, 2, 0); // both keys passed: nothing is left to fire
    tc.startInternal();
    clock.advance(1000);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(tc.nextKeyIndex(), -1);
    tc.stopInternal();
    tc.setInternal(0, 0, 0, 99);
    tc.startInternal();
    clock.advance(10);
    EXPECT_EQ(fired, std::vector<int>({ 2 }));
    tc.stopInternal(); // stopping and restarting keeps the position
    clock.advance(5000);
    tc.startInternal();
    clock.advance(500);
    EXPECT_EQ(fired, std::vector<int>({ 2, 3 }));
}

TEST_F(TimecodeClockTest, SetInternalClampsAndTheCounterDoesNotWrap)
{
    tc.setSource(TimecodeClock::Internal);
    tc.setInternal(25, 70, 70, 150);
    EXPECT_EQ(tc.internalMilliseconds(), 86399990);
    EXPECT_EQ(tc.timecodeText(), QStringLiteral("23:59:59:99"));
    tc.setInternal(-5, -1, 3, -2);
    EXPECT_EQ(tc.internalMilliseconds(), 3000);

    tc.setInternal(23, 59, 59, 99);
    tc.startInternal();
    clock.advance(60000); // the internal time is not wrapped at 24 hours
    EXPECT_EQ(tc.timecodeText(), QStringLiteral("24:00:59:99"));
}

TEST_F(TimecodeClockTest, StartAndStopOnlyActOnTheInternalSource)
{
    tc.startInternal();
    EXPECT_FALSE(tc.internalRunning());
    tc.setSource(TimecodeClock::Internal);
    tc.startInternal();
    EXPECT_TRUE(tc.internalRunning());
    tc.setSource(TimecodeClock::Mtc);
    EXPECT_FALSE(tc.internalRunning());
    tc.setSource(TimecodeClock::Internal);
    tc.startInternal();
    tc.setSource(7); // no such source: timers unchanged
    tc.stopInternal(); // only while the source is the internal timer
    EXPECT_TRUE(tc.internalRunning());
}

// The menu's "Start Internal Timer" under MTC says why nothing would run and offers to
// switch; under the internal timer it starts it without a question.
TEST_F(TimecodeClockTest, TheMenusStartUnderAnotherSourceOffersToSwitch)
{
    prompter.answers = { PromptAnswer::No };
    tc.startInternalFromMenu();
    EXPECT_FALSE(tc.internalRunning());
    EXPECT_EQ(tc.source(), TimecodeClock::Mtc);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Start Internal Timer"));
    EXPECT_TRUE(prompter.messages[0].text.startsWith(
        QStringLiteral("The timecode source is MIDI Time Code (MTC)")));

    prompter.answers = { PromptAnswer::Yes };
    tc.startInternalFromMenu();
    EXPECT_EQ(tc.source(), TimecodeClock::Internal);
    EXPECT_TRUE(tc.internalRunning());
    tc.stopInternal();
    tc.startInternalFromMenu();
    EXPECT_TRUE(tc.internalRunning());
    EXPECT_EQ(prompter.messages.size(), 2u);
}

TEST_F(TimecodeClockTest, ComputerClockFiresOnWholeSecondsOnly)
{
    trigger(2, 18, 0, 5, 0);
    trigger(3, 18, 0, 6, 12); // frames other than 00 never match the clock
    tc.buildTable();
    QTime now(18, 0, 4);
    tc.setTimeOfDay([&] { return now; });
    tc.setSource(TimecodeClock::ComputerClock);
    for (int i = 0; i < 20; ++i) { // 4 s of 200 ms ticks
        clock.advance(200);
        now = now.addMSecs(200);
    }
    EXPECT_EQ(fired, std::vector<int>({ 2 }));
    EXPECT_EQ(tc.shownTime().frames, 0);
}

TEST_F(TimecodeClockTest, TableRulesDuplicatesDataOnlyAndDisabledTriggers)
{
    trigger(5, 0, 0, 1, 0);
    trigger(2, 0, 0, 1, 0); // earlier in running order: keeps the key
    trigger(6, 0, 0, 2, 0);
    show.cueArray[6].dataOnly = -1;
    tc.buildTable();
    EXPECT_EQ(show.timecodeTable.value(QStringLiteral("00000100")), 2);

    bool disabled = true;
    tc.setTriggersDisabled([&] { return disabled; });
    tc.fullFrame(0, 0, 1, 0);
    EXPECT_TRUE(fired.empty());
    disabled = false;
    tc.fullFrame(0, 0, 1, 1);
    tc.fullFrame(0, 0, 1, 0);
    EXPECT_EQ(fired, std::vector<int>({ 2 }));
    const int current = list.state().currentCueIndex;
    tc.fullFrame(0, 0, 2, 0);
    EXPECT_EQ(fired, std::vector<int>({ 2, 6 }));
    EXPECT_EQ(list.state().currentCueIndex, current); // data only: GO pointer stays
    EXPECT_EQ(list.state().triggeredCue, 0);

    // The internal timer does not consult the switch.
    disabled = true;
    tc.setSource(TimecodeClock::Internal);
    tc.setInternal(0, 0, 0, 0);
    tc.startInternal();
    clock.advance(1000);
    EXPECT_EQ(fired, std::vector<int>({ 2, 6, 2 }));

    show.timecodeTable.clear();
    tc.orderKeys();
    tc.setInternal(0, 0, 0, 0);
    clock.advance(3000);
    EXPECT_EQ(fired.size(), 3u);
}

} // namespace
} // namespace kvx::test
