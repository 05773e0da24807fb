// The media player's rules over fake devices: time texts, event indexes and the free
// list, send and GO, preloading into alternate devices, the end of a file, and files that
// cannot be played.
#include "media_player_fixture.h"

namespace kvx::test {
namespace {

// Rounding to whole seconds comes before the split into minutes: 59500 ms is 59.5 s, goes to the
// even 60 and reads 01:00, while 58500 goes down to 58. There is no hour field, so 3725 s reads
// 62:05.
TEST(MediaPlayerTimeText, RoundsHalvesToEvenAndLetsMinutesGrow)
{
    const std::pair<double, const char *> cases[] = {
        { 59500, "01:00" }, { 58500, "00:58" }, { 3725000, "62:05" }, { 0, "00:00" },
        { 499, "00:00" },   { 1500, "00:02" },  { 2500, "00:02" },    { 65000, "01:05" },
    };
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(MediaPlayer::timeText(ms), QLatin1String(text)) << ms;
}

using MediaPlayerTest = MediaPlayerFixture;

// Record 0 is a placeholder and index 0 in a cue means no event, so real indexes start at 1. The
// free list works as a stack: the index released last is handed out first.
TEST_F(MediaPlayerTest, AttachTakesNewIndexesAndReusesTheLastReleased)
{
    ASSERT_EQ(show.mediaEvents.size(), 1u);
    EXPECT_EQ(show.mediaEvents[0].fileName, QStringLiteral("x"));
    attach(1, QStringLiteral("/m/one.wav"));
    attach(2, QStringLiteral("/m/two.wav"));
    attach(3, QStringLiteral("/m/three.mid"));
    EXPECT_EQ((std::vector<int> { indexOf(1), indexOf(2), indexOf(3) }),
              (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(show.mediaEvents[2].filePath, QStringLiteral("/m/two.wav"));
    EXPECT_EQ(show.mediaEvents[2].length, 5000.0);
    EXPECT_EQ(show.mediaEvents[2].autoplay, -1);

    attach(2, QStringLiteral("/m/one.wav")); // a replacement keeps its index
    EXPECT_EQ(indexOf(2), 2);
    // Three events and the placeholder; the replacement added no record.
    EXPECT_EQ(show.mediaEvents.size(), 4u);

    // Cue 1 is cleared before cue 2, so index 2 ends up last in the free list and cue 4 gets it
    // rather than 1.
    select(1);
    player->clearClick();
    select(2);
    player->clearClick();
    EXPECT_EQ(indexOf(1), 0);
    EXPECT_EQ(show.mediaEventFreeList, (std::vector<int16_t> { 0, 1, 2 }));
    // The released record stays in the table, emptied, so the indexes held by other cues keep
    // their meaning.
    EXPECT_TRUE(show.mediaEvents[1].filePath.isEmpty());
    attach(4, QStringLiteral("/m/two.wav"));
    EXPECT_EQ(indexOf(4), 2);
    EXPECT_EQ(show.mediaEventFreeList, (std::vector<int16_t> { 0, 1 }));
}

// One attach leaves two records, so 1 is the only index a cue can use; 9 and -4 lie on either side
// of the range. Indexes from cues and from the free list both have to be checked against the table
// before use.
TEST_F(MediaPlayerTest, IndexesOutsideTheEventsAreNeverUsed)
{
    attach(1, QStringLiteral("/m/one.wav"));
    show.cueArray[2].mediaPlayerEvent = 9; // as a damaged show may hold them
    show.cueArray[3].mediaPlayerEvent = -4;
    show.mediaEventFreeList = { 0, 1, 40, -2 };
    EXPECT_EQ(player->eventOf(2), nullptr);
    EXPECT_EQ(player->eventOf(3), nullptr);
    select(2);
    EXPECT_EQ(player->display().dispfname, QStringLiteral("<No File Selected>"));
    player->clearClick(); // drops the reference, releases nothing
    EXPECT_EQ(indexOf(2), 0);
    EXPECT_EQ(show.mediaEventFreeList.size(), 4u);
    // Set without select(), so that cueWave() is the call that meets the index -4.
    cues.state().selectedCueIndex = 3;
    player->cueWave();
    EXPECT_FALSE(devA->playing() || devB->playing());

    // Entries are taken from the end, and those passed over are removed as well, so only the 0 is
    // left of four.
    EXPECT_EQ(player->takeIndex(), 1); // -2 and 40 are passed over
    EXPECT_EQ(show.mediaEventFreeList, (std::vector<int16_t> { 0 }));
}

// The refusal comes before the file dialog, so the path queued by attach() is not asked for.
TEST_F(MediaPlayerTest, TheHeaderCueGetsNoEvent)
{
    attach(0, QStringLiteral("/m/one.wav"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Cannot add data to default header cue!"));
    EXPECT_TRUE(prompts.fileDialogs.empty());
    EXPECT_EQ(show.mediaEvents.size(), 1u);
}

TEST_F(MediaPlayerTest, SendPlaysTheFileAndGoNeverDoes)
{
    attach(2, QStringLiteral("/m/two.wav"));
    attach(3, QStringLiteral("/m/one.wav"));
    // attach() stored -1, which is on; 0 turns Autoplay off, so sending cue 3 must only display
    // it.
    show.mediaEvents[std::size_t(indexOf(3))].autoplay = 0;
    player->closeDevices();
    log.clear();

    cues.cueadvance(); // cue 1
    cues.cueadvance(); // cue 2: has an event, GO passes it over
    EXPECT_EQ(cues.state().currentCueIndex, 2);
    EXPECT_FALSE(devA->playing() || devB->playing());

    cues.sendOnly(2);
    EXPECT_TRUE(player->playflag1() || player->playflag2());
    // Which device takes the file is the player's choice, so the test picks the one that plays.
    FakeMediaDevice *playing = devA->playing() ? devA : devB;
    EXPECT_EQ(playing->fileName(), QStringLiteral("/m/two.wav"));
    EXPECT_EQ(player->display().fileplay, QStringLiteral("two.wav"));
    EXPECT_FALSE(player->display().plyEnabled);

    cues.sendOnly(3); // Autoplay off: shown, not played; the other file plays on
    EXPECT_TRUE(playing->playing());
    EXPECT_EQ(player->display().dispfname, QStringLiteral("one.wav"));
    EXPECT_FALSE(player->display().autoTicked);
}

// preload() prepares the cue after the current one: with cue 1 current, cue 2's file goes into A,
// and with cue 2 current, cue 3's goes into B. inControl1 records the device, -1 for A and 0 for
// B.
TEST_F(MediaPlayerTest, PreloadsAlternateAndAPreloadedFileStartsFromItsBeginning)
{
    attach(2, QStringLiteral("/m/two.wav"));
    attach(3, QStringLiteral("/m/three.mid"));
    player->closeDevices();
    cues.state().currentCueIndex = 1;
    player->preload();
    EXPECT_EQ(devA->fileName(), QStringLiteral("/m/two.wav"));
    EXPECT_EQ(show.mediaEvents[std::size_t(indexOf(2))].inControl1, -1);
    cues.state().currentCueIndex = 2;
    player->preload();
    EXPECT_EQ(devB->fileName(), QStringLiteral("/m/three.mid"));
    EXPECT_EQ(show.mediaEvents[std::size_t(indexOf(3))].inControl1, 0);

    devA->m_pos = 1200; // left somewhere by an earlier play
    cues.state().currentCueIndex = 1;
    player->preload(); // already in A: only marked for a rewind
    log.clear();
    cues.state().selectedCueIndex = 2;
    player->cueWave();
    EXPECT_EQ(log, QStringList { QStringLiteral("A play") }); // nothing opened again
    EXPECT_TRUE(devA->playing());
    // The fake's play() keeps the position when given a negative start, so the 1200 would survive
    // if the player neither rewound nor started from 0.
    EXPECT_EQ(devA->position(), 0.0);
    EXPECT_TRUE(prompts.messages.empty());
}

// The file is 5000 ms long. At 4999 it plays on, at 5000 and 5200 the position ends it, and at
// 3000 only the decoder's own end can.
TEST_F(MediaPlayerTest, TheEndOfAFileStopsAtOrPastItsLengthOrAtTheDecodersEnd)
{
    attach(2, QStringLiteral("/m/two.wav"));
    struct Case
    {
        double pos;
        bool decoderEnded;
        bool stops;
    };
    const Case cases[] = {
        { 4999, false, false }, { 5000, false, true }, { 5200, false, true }, { 3000, true, true }
    };
    for (const Case &c : cases) {
        cues.state().selectedCueIndex = 2;
        player->cueWave();
        // Looked up in each pass, because the player may use the other device next time.
        FakeMediaDevice *d = player->playflag1() ? devA : devB;
        ASSERT_TRUE(d->playing());
        d->m_pos = c.pos;
        d->m_ended = c.decoderEnded;
        player->postimerTimer();
        EXPECT_EQ(!d->playing(), c.stops) << c.pos;
        if (c.stops) {
            EXPECT_EQ(d->position(), 0.0);
            EXPECT_EQ(player->display().fileplay, QStringLiteral("<No File Playing>"));
            EXPECT_EQ(player->display().posit, QStringLiteral("00:00 / 00:05"));
        }
        // The fake keeps m_ended until it is cleared, which would end the next case at once.
        // stopwave() then stops the case that was meant to play on.
        d->m_ended = false;
        player->stopwave();
    }
}

TEST_F(MediaPlayerTest, AFileThatCannotBePlayedSaysSoAndStopsNothing)
{
    attach(2, QStringLiteral("/m/two.wav"));
    attach(3, QStringLiteral("/m/three.mid"));
    cues.state().selectedCueIndex = 2;
    player->cueWave();
    FakeMediaDevice *playing = devA->playing() ? devA : devB;
    ASSERT_TRUE(playing->playing());

    lengths.remove(QStringLiteral("/m/three.mid")); // gone, or its sound font is
    // Attaching may have left the removed file open in a device. Closing both makes cueWave() open
    // it again and fail; two.wav is then restarted directly on its device, past the player.
    player->closeDevices();
    playing->open(QStringLiteral("/m/two.wav"));
    playing->play(-1);
    cues.state().selectedCueIndex = 3;
    player->cueWave();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Media Player"));
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("/m/three.mid")));
    EXPECT_TRUE(playing->playing());

    select(4); // attaching a missing file: reported, nothing stored, nothing stopped
    prompts.paths.push_back(QStringLiteral("/m/missing.wav"));
    player->openWavClick();
    EXPECT_EQ(indexOf(4), 0);
    EXPECT_TRUE(playing->playing());
    // One message for each of the two failures, the play and the attach.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(prompts.messages[1].text.contains(QStringLiteral("/m/missing.wav")));
}

TEST_F(MediaPlayerTest, PauseResumesOnTheSameDeviceAndSeekingStaysInsideTheFile)
{
    attach(2, QStringLiteral("/m/two.wav"));
    cues.state().selectedCueIndex = 2;
    player->cueWave();
    FakeMediaDevice *d = player->playflag1() ? devA : devB;
    player->pauseClick();
    EXPECT_FALSE(d->playing());
    EXPECT_TRUE(player->display().plyEnabled);
    player->plyClick();
    EXPECT_TRUE(d->playing());

    // The tick makes the player take up the new position. 4500 + 1000 would be 5500, beyond the
    // 5000 of the file. Without the move the read-out would be 00:04, since 4.5 rounds to the even
    // 4.
    d->m_pos = 4500;
    player->postimerTimer();
    player->forwardMouseDown(); // 1 s on, held at the length
    EXPECT_EQ(player->display().posit, QStringLiteral("00:05 / 00:05"));
    player->forwardMouseUp();
    EXPECT_EQ(d->position(), 5000.0);
    // Moved away from 5000 before the tick, which would otherwise see the end of the file and stop
    // it.
    d->m_pos = 300;
    player->postimerTimer();
    player->rewindMouseDown();
    // This step is 5000 / 50 = 100 ms and alone would only bring 300 down to 200, so the press
    // itself must already have moved back.
    player->searchTimerTimer(); // a fiftieth of 5 s per step, never below 0
    player->rewindMouseUp();
    EXPECT_EQ(d->position(), 0.0);
    EXPECT_TRUE(d->playing());
}

} // namespace
} // namespace kvx::test
