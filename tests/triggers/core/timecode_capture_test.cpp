// Capturing GOs against the running timecode and copying the rows into cue triggers.
#include "triggers/timecode_capture.h"
#include "triggers/timecode_clock.h"
#include "triggers/triggers_fixture.h"

namespace kvx::test {
namespace {

// Runs GOs through the cue list while a timecode clock is set to chosen times, then copies the
// captured rows into cue triggers. The clock passes each time to the capture through its sink, and
// the list's hook reports the GO, so a row pairs the latest time with the cue. Copying writes the
// cue's trigger fields and the show's timecode table, which the clock later fires from. Capturing
// has to be switched on before the GOs that should leave rows.
class TimecodeCaptureTest : public TriggersFixture
{
public:
    void SetUp() override
    {
        TriggersFixture::SetUp();
        tc.setCaptureSink([this](const TimecodeTime &t) { capture.receiveTimeCode(t); });
        // The first callback sorts the clock's keys again, since copying changes the table behind
        // them; the second only counts.
        capture.setAfterCopy([this] { tc.orderKeys(); }, [this] { ++refreshes; });
        list.hooks().timecodeCaptureLoaded = [] {
            return true;
        };
        list.hooks().captureNow = [this](int cue) {
            capture.captureNow(cue);
            return true;
        };
    }

    // The captured time is three frames past the one given: the quarter frame advances the clock
    // by one and the shown time runs two ahead, so 0, 0, 2, 0 is captured as 00:00:02:03.
    void goAt(int cue, int h, int m, int s, int f)
    {
        tc.fullFrame(h, m, s, f);
        tc.qframe(0x00); // one frame on: the capture window is told of every advance
        goTo(cue);
    }

    const CueRecord &cue(int i) const { return show.cueArray[size_t(i)]; }

    TimecodeClock tc { &show, &listControl };
    TimecodeCapture capture { &show };
    int refreshes = 0;
};

TEST_F(TimecodeCaptureTest, CapturesGosOnlyWhileOnAndCopiesTickedRows)
{
    goAt(1, 0, 0, 1, 0); // capture off
    EXPECT_TRUE(capture.rows().empty());
    capture.setCapturing(true);
    goAt(2, 0, 0, 2, 0);
    goAt(3, 0, 0, 3, 0);
    ASSERT_EQ(capture.rows().size(), 2u);
    EXPECT_EQ(capture.rows()[0].timecode, QStringLiteral("00:00:02:03"));
    EXPECT_EQ(capture.rows()[0].cueNumber, QStringLiteral("2.00"));
    EXPECT_EQ(capture.rows()[0].description, QStringLiteral("Cue 2"));

    capture.rows()[1].checked = false;
    capture.copyToCues();
    ASSERT_EQ(capture.rows().size(), 1u); // the unticked row stays
    EXPECT_EQ(capture.rows()[0].cueIndex, 3);
    EXPECT_EQ(cue(2).triggerType, 3);
    EXPECT_EQ(cue(2).triggerFrames, 3);
    // The key is the captured time without its colons, and the value is the cue's index.
    EXPECT_EQ(show.timecodeTable.value(QStringLiteral("00000203")), 2);
    EXPECT_EQ(tc.sortedKeys(), QStringList({ QStringLiteral("00000203") }));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(TimecodeCaptureTest, SameCueTwiceAsksToOverwriteAndExistingTimesAreRefused)
{
    capture.setCapturing(true);
    goAt(4, 0, 0, 5, 0);
    goAt(4, 0, 0, 6, 0);
    prompter.answers = { PromptAnswer::No };
    capture.copyToCues();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Cue 4.00 already has a timecode value trigger. Do you wish to "
                             "overwrite it?"));
    EXPECT_EQ(capture.rows().size(), 1u);
    EXPECT_EQ(cue(4).triggerSeconds, 5); // the first row's time, kept

    prompter.answers = { PromptAnswer::Yes };
    // The row refused above is still waiting, so this second copy needs no new GO. Overwriting
    // also removes the key for 00:00:05:03, leaving one key for the cue.
    capture.copyToCues();
    EXPECT_TRUE(capture.rows().empty());
    EXPECT_EQ(cue(4).triggerSeconds, 6);
    EXPECT_EQ(show.timecodeTable.keys(), QStringList({ QStringLiteral("00000603") }));

    // The same time again, for its own cue: refused, the row stays.
    tc.setTriggersDisabled([] { return true; }); // or the trigger itself would GO too
    goAt(4, 0, 0, 6, 0);
    capture.copyToCues();
    EXPECT_EQ(prompter.messages.back().text,
              QStringLiteral("Time code value already exists: 00:00:06:03 in cue 4.00"));
    EXPECT_EQ(capture.rows().size(), 1u);
}

// Cues are checked when the rows are copied, not when they are captured. Only the note trigger
// brings up a message; the other two rows are passed over silently, and all three stay.
TEST_F(TimecodeCaptureTest, MidiTriggeredAndDeletedOrRenumberedCuesAreNotWritten)
{
    capture.setCapturing(true);
    goAt(5, 0, 0, 7, 0);
    goAt(6, 0, 0, 8, 0);
    goAt(7, 0, 0, 9, 0);
    show.cueArray[5].triggerType = 1; // a note trigger
    show.cueArray[6].cueNumber = QStringLiteral("997"); // deleted since the capture
    show.cueArray[7].cueNumber = QStringLiteral("7.50"); // renumbered
    capture.copyToCues();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Cue 5.00 already has a MIDI PC or Note trigger associated with it!"));
    EXPECT_EQ(capture.rows().size(), 3u);
    EXPECT_TRUE(show.timecodeTable.isEmpty());
    EXPECT_EQ(cue(6).triggerType, 0);
}

TEST_F(TimecodeCaptureTest, InternalTimerCapturesHundredthsThatThenFireAtThatTime)
{
    tc.setSource(TimecodeClock::Internal);
    tc.startInternal();
    capture.setCapturing(true);
    clock.advance(2370);
    goTo(8);
    capture.copyToCues();
    // 2370 ms is 2 s and 37 hundredths; the internal timer has no two-frame lead.
    EXPECT_EQ(cue(8).triggerFrames, 37);
    fired.clear();
    // Rewinding makes the new key next again while the timer keeps running, so it fires at 2370
    // ms, not at 2360.
    tc.setInternal(0, 0, 0, 0);
    clock.advance(2360);
    EXPECT_TRUE(fired.empty());
    clock.advance(10);
    EXPECT_EQ(fired, std::vector<int>({ 8 }));
}

} // namespace
} // namespace kvx::test
