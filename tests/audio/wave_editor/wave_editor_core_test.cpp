// The waveform editor's core: texts and view arithmetic, the marker order rules and
// spinners, the timed events' slots and target lookup, and opening on an entry of a
// sox-made file (peak file made and remade, clamping, refusal, write-back).
#include "audio/control/player_entry.h"
#include "audio/engine/peak_file.h"
#include "audio/engine/peak_file_writer.h"
#include "audio/wave_editor/wave_editor.h"
#include "audio/wave_editor/wave_event_list.h"
#include "audio/wave_editor/wave_marker_set.h"
#include "audio/wave_editor/wave_time_text.h"
#include "audio/wave_editor/wave_view_math.h"
#include "cuelist/cue_record.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/run_program.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/mount.h>

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// Checks the editor from its smallest parts up to whole sessions on a real file. Text and view
// functions run through tables of cases, then WaveMarkerSet and the event rows are tested without
// opening a file. The WaveOpen tests follow one path: open() loads an entry into the working copy,
// repairs positions outside the file and finds or makes the peak file, and close() writes the copy
// back or refuses. Two units recur: frames, and points of one hundredth of a second, which are 441
// frames at 44.1 kHz. Messages are collected by a RecordingPrompter, so tests can check their
// number as well as their text.
TEST(WaveTimeText, FramesAndHundredthsReadAsMinutesSecondsHundredths)
{
    struct Case
    {
        double frames;
        // Frames to one hundredth of a second: 441 at 44100 Hz, 480 at 48000 Hz.
        int32_t fph;
        const char *text;
    };
    // Minutes are not limited to two digits, so 6000 s reads 100:00.00. The two halves, 0.5 and
    // 1.5 hundredths, go to 0 and 2.
    for (const Case &c : {
             Case { 0, 441, "00:00.00" },
             Case { 44100, 441, "00:01.00" },
             Case { 44100.0 * 60, 441, "01:00.00" },
             Case { 44100.0 * 6000, 441, "100:00.00" },
             Case { 240, 480, "00:00.00" }, // half a hundredth goes to the even neighbour
             Case { 720, 480, "00:00.02" },
             Case { 48000, 480, "00:01.00" },
         })
        EXPECT_EQ(WaveTimeText::formatFrameTime(c.frames, c.fph), QLatin1String(c.text))
            << c.frames << " at " << c.fph;
    // The argument is in hundredths and the label drops the fraction: 61.50 s reads 01:01, and
    // 119.96 s reads 01:59, not 02:00.
    EXPECT_EQ(WaveTimeText::formatSecondsLabel(6150), QStringLiteral("01:01"));
    EXPECT_EQ(WaveTimeText::formatSecondsLabel(11996), QStringLiteral("01:59"));
    // One point is a hundredth of the rate, so 615 * 441 = 271215. At 44150 Hz a point is 441.5
    // frames, and the text keeps the half.
    EXPECT_EQ(WaveTimeText::showMarkFrames(615, 44100), QStringLiteral("271215"));
    EXPECT_EQ(WaveTimeText::showMarkFrames(1, 44150), QStringLiteral("441.5"));
    // 59.5 s rounds to 60 (even), 58.5 s to 58.
    EXPECT_EQ(WaveTimeText::playSeconds(0, 44100 * 59 + 22050, 44100), 60);
    EXPECT_EQ(WaveTimeText::playSeconds(0, 44100 * 58 + 22050, 44100), 58);
    // Boxes may hold half frames while entries store whole ones. Text after the leading digits is
    // ignored, and an empty text counts as 0.
    EXPECT_EQ(WaveTimeText::wholeFrames(QStringLiteral("27121.5")), 27122);
    EXPECT_EQ(WaveTimeText::wholeFrames(QStringLiteral("12abc")), 12);
    EXPECT_EQ(WaveTimeText::wholeFrames(QString()), 0);
}

TEST(WaveViewMath, ScrollRangeScaleClicksAndJumps)
{
    struct Scroll
    {
        int32_t n, maximum, step;
    };
    // The maximum is (n - 800) / 10 with the fraction cut, so 801 to 809 points give no scrolling
    // and 810 gives one step. The page step is a tenth of the maximum: 300 gives 30, 1 gives 0.
    for (const Scroll &c : { Scroll { 800, 0, 0 }, Scroll { 801, 0, 0 }, Scroll { 810, 1, 0 },
                             Scroll { 3800, 300, 30 }, Scroll { 10000, 920, 92 } }) {
        EXPECT_EQ(WaveViewMath::scrollMaximum(c.n), c.maximum) << c.n;
        EXPECT_EQ(WaveViewMath::scrollStep(WaveViewMath::scrollMaximum(c.n)), c.step) << c.n;
    }
    // One bar unit is ten points, so the last position, 920, shows 9200 to the end of the file.
    EXPECT_EQ(WaveViewMath::scrolledViewStart(920, 920, 10000), 9200);
    EXPECT_EQ(WaveViewMath::scrolledViewStart(919, 920, 10000), 9190);
    // The scale is points per column, n / 800, and never drops below 1: a file of 799 points is
    // not stretched.
    for (auto [n, scale] : { std::pair { 799, 1.0 }, { 800, 1.0 }, { 1600, 2.0 }, { 1000, 1.25 } })
        EXPECT_DOUBLE_EQ(WaveViewMath::overviewScale(n), scale) << n;
    // Column 800 at scale 10 is point 8000, past the last full view, so the start is held at 8000
    // - 800 = 7200.
    EXPECT_EQ(WaveViewMath::overviewClickStart(800, 10.0, 8000), 7200);
    EXPECT_EQ(WaveViewMath::overviewClickStart(0, 10.0, 8000), 0);
    EXPECT_EQ(WaveViewMath::overviewClickStart(700, 1.0, 700), 0); // short file
    struct Jump
    {
        int32_t t, n, viewStart;
    };
    // A target is centred 400 points into the view where there is room: 9199 gives 8799. One point
    // later the target lies in the last 800 points and the view takes the file's end, 9200.
    for (const Jump &c : { Jump { 400, 10000, 0 }, Jump { 9200, 10000, 9200 },
                           Jump { 9199, 10000, 8799 }, Jump { 801, 801, 1 }, Jump { 700, 700, 0 } })
        EXPECT_EQ(WaveViewMath::jumpViewStart(c.t, c.n), c.viewStart) << c.t << "/" << c.n;
    // Bringing a mark into view: kept when inside, else to the mark or to the file's end.
    EXPECT_EQ(WaveViewMath::viewStartForMark(500, 100, 10000), 100);
    EXPECT_EQ(WaveViewMath::viewStartForMark(100, 100, 10000), 100 + 0); // first point: moves
    // A view starting at 9500 would have only 500 points left to show, so it is moved back to
    // 10000 - 800 = 9200. The page turn below ends in the same place.
    EXPECT_EQ(WaveViewMath::viewStartForMark(9500, 0, 10000), 9200);
    EXPECT_EQ(WaveViewMath::pageTurnStart(9500, 10000), 9200);
    EXPECT_EQ(WaveViewMath::overviewColumn(1234, 10.0), 123);
}

// A ten-second file at 44100 with the markers fresh from an entry.
class Markers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        entry.endMarker = kFrames;
        // The set works on the entry it is given, so the tests read results from entry itself. The
        // last argument is the number of frames in one hundredth.
        set.load(entry, 44100, kFrames, 441);
    }
    static constexpr int32_t kFrames = 441000;
    PlayerEntry entry;
    WaveMarkerSet set;
};

TEST_F(Markers, SetFromCursorKeepsTheThousandFrameOrderRules)
{
    struct Case
    {
        // Each row sets the loop type and the range, then tries one marker at the cursor; accepted
        // tells whether the entry may change.
        WaveMarker marker;
        int loopType;
        int32_t start, end, cursor;
        bool accepted;
    };
    const WaveMarker S = WaveMarker::Start, E = WaveMarker::End, I = WaveMarker::Loop1In,
                     O = WaveMarker::Loop1Out;
    // The start and the loop's in point must lie at least 1000 frames before the end, so with an
    // end at 50000, 49000 passes and 49001 does not. The end and the loop's out point need the
    // same distance from the start, but the out point may sit exactly on the end.
    for (const Case &c : {
             Case { E, 0, 0, kFrames, 999, false },
             Case { E, 0, 0, kFrames, 1000, true },
             Case { S, 0, 0, 50000, 49000, true }, // exactly 1000 before the end
             Case { S, 0, 0, 50000, 49001, false },
             Case { I, 0, 0, kFrames, 5000, false }, // "No Loop": refused inside the range
             Case { I, 1, 1000, kFrames, 999, false },
             Case { I, 1, 1000, kFrames, 1000, true },
             Case { I, 2, 0, 50000, 49001, false },
             Case { O, 1, 1000, kFrames, 1999, false },
             Case { O, 1, 1000, 50000, 50000, true },
             Case { O, 1, 1000, 50000, 50001, false },
         }) {
        entry = PlayerEntry {};
        entry.startMarker = c.start;
        entry.endMarker = c.end;
        entry.loop1Enabled = int16_t(c.loopType);
        // A value that differs from the default, so a refused call that reset the loop start would
        // show in the comparison with before.
        entry.loop1Start = 7;
        // The set has to be loaded again after the entry is replaced, because it also keeps texts
        // and marks of its own.
        set.load(entry, 44100, kFrames, 441);
        const PlayerEntry before = entry;
        // The cursor is passed twice, as frame text and as a point; the division drops the
        // fraction, so 49000 becomes point 111.
        const bool ok = set.setFromCursor(c.marker, QString::number(c.cursor), c.cursor / 441);
        EXPECT_EQ(ok, c.accepted) << int(c.marker) << " cursor " << c.cursor;
        if (!ok)
            EXPECT_EQ(entry, before);
        else
            EXPECT_EQ(set.value(c.marker), c.cursor);
    }
}

TEST_F(Markers, FractionsResetsLengthAndLoopOrder)
{
    ASSERT_TRUE(set.setFromCursor(WaveMarker::Start, QStringLiteral("27121.5"), 61));
    EXPECT_EQ(set.sampleText(WaveMarker::Start), QStringLiteral("27121.5"));
    // The box text keeps the half frame, the entry stores 27122, and the mark is the point that
    // was passed in, not one derived from the text.
    EXPECT_EQ(entry.startMarker, 27122);
    EXPECT_EQ(set.mark(WaveMarker::Start), 61);
    EXPECT_EQ(entry.trimmed, -1);
    set.resetStart();
    set.resetEnd();
    // With both ends reset the range is the whole file again, so the trimmed flag goes back to 0
    // and the length is 441000 / 44100 = 10 s.
    EXPECT_EQ(entry.trimmed, 0);
    EXPECT_EQ(entry.lengthMinutes * 60 + entry.lengthSeconds, 10);

    // Loop 2 copies the start even while it is off, and the loop order is judged at close.
    set.setLoopInFromStart(2);
    EXPECT_EQ(entry.loop2Start, 0);
    EXPECT_TRUE(set.chooseLoopType(1, 1));
    EXPECT_EQ(entry.loop1Count, 2); // raised to 2 by the choice
    // An in point equal to the out point is enough to make the order invalid; the out point need
    // not come first.
    entry.loop1Start = entry.loop1End = 5000;
    EXPECT_TRUE(set.loopOrderInvalid(1));
    EXPECT_FALSE(set.loopOrderInvalid(2)); // "No Loop" is never checked
    EXPECT_FALSE(set.chooseLoopType(1, 1));
    set.setPlayCountText(1, QStringLiteral("40000"));
    EXPECT_EQ(entry.loop1Count, 2); // does not fit 16 bits
    // Text that is not a number is replaced on leaving the box by the count that is still stored.
    EXPECT_EQ(set.playCountOnLeave(1, QStringLiteral("x")), QStringLiteral("2"));
}

TEST_F(Markers, SpinnersStepByAHundredthOrAFrameWithinTheirLimits)
{
    struct Case
    {
        WaveMarker marker;
        // True steps by a hundredth (441 frames), false by one frame.
        bool time;
        int direction;
        int32_t start, end, in, out;
        int32_t after; // the marker after the step
    };
    const int32_t H = 441;
    const WaveMarker S = WaveMarker::Start, E = WaveMarker::End, I = WaveMarker::Loop1In,
                     O = WaveMarker::Loop1Out;
    // Meeting points differ by marker and step. A time step may bring the start onto the end (8559
    // + 441 = 9000) but may not bring the end onto the start, while a frame step takes the end
    // from 101 to the start at 100. The in point may go below the start marker, as 100 to 99 with
    // a start of 2000 shows.
    for (const Case &c : {
             Case { S, true, -1, 0, 9000, 0, 0, 0 },
             Case { S, true, +1, 9000 - H, 9000, 0, 0, 9000 }, // meets the end
             Case { E, true, -1, 9000 - H, 9000, 0, 0, 9000 }, // never onto the start
             Case { E, true, +1, 0, kFrames, 0, 0, kFrames },
             Case { O, true, -1, 0, kFrames, 5000, 5000 + H, 5000 }, // in and out meet
             Case { I, false, -1, 2000, kFrames, 100, 6000, 99 }, // below the start: fine
             Case { S, false, +1, 100, 100, 0, 0, 100 },
             Case { E, false, -1, 100, 101, 0, 0, 100 },
         }) {
        entry.startMarker = c.start;
        entry.endMarker = c.end;
        entry.loop1Start = c.in;
        entry.loop1End = c.out;
        set.load(entry, 44100, kFrames, 441);
        set.spin(c.marker, c.time, c.direction);
        EXPECT_EQ(set.value(c.marker), c.after)
            << int(c.marker) << (c.time ? " time" : " frame") << " " << c.direction;
    }
    // A marker that lay outside the file is stored back inside it, and its box says so.
    entry.loop1Start = -500;
    entry.loop1End = kFrames + 7;
    set.load(entry, 44100, kFrames, 441);
    // One step would give -499 and 441006, both still outside. The result is held to the file
    // instead, so the markers land on 0 and 441000.
    set.spin(I, false, +1);
    set.spin(O, false, -1);
    EXPECT_EQ(entry.loop1Start, 0);
    EXPECT_EQ(set.sampleText(I), QStringLiteral("0"));
    EXPECT_EQ(entry.loop1End, kFrames);
    // A frame step inside one hundredth needs no repaint.
    entry.startMarker = 1000;
    entry.endMarker = kFrames;
    set.load(entry, 44100, kFrames, 441);
    // Frames 1000 and 1001 both fall in point 2 (1000 / 441 = 2.27), so the line on the picture
    // stays where it is although the entry changes.
    EXPECT_FALSE(set.spin(WaveMarker::Start, false, +1).repaint);
    EXPECT_EQ(entry.startMarker, 1001);
}

TEST(WaveEvents, SixteenRowsPackedSlotsTypesAndUntouchedHighSlots)
{
    RecordingPrompter prompter;
    ShowData show;
    Startup::initNewProgramShow(show, false);
    show.playerEntries.redim(kShowPlayers, 1);
    WaveEditor editor(show, kShowPlayers);
    // No entry is opened in this test. The editor's events land in entry (0, 0) of the table, its
    // working entry, so w shows each change directly.
    PlayerEntry &w = show.playerEntries.entry(0, 0);
    w.cueEvents[20].position = 77; // slots 16..32 keep what they held
    // Sixteen events at points 100 to 1600, that is at 1 s to 16 s, fill the editable slots.
    for (int i = 0; i < 16; ++i) {
        editor.cursorPos = 100 * (i + 1);
        EXPECT_TRUE(editor.addEventAtCursor());
    }
    // The seventeenth is refused with a single message and must not spill into slot 16.
    EXPECT_FALSE(editor.addEventAtCursor());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Maximum number of events for a player entry reached!"));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Wave Display"));

    // Rows are removed from the end, so the events at 1, 2, 3 and 4 s remain in order.
    while (editor.events().count() > 4)
        editor.deleteEvent(editor.events().count() - 1);
    editor.setEventType(0, 1);
    editor.setEventTarget(0, 3);
    editor.setEventType(3, 4);
    // The row index counts from 0, so this removes the event at 2 s. The two rows behind it move
    // up, and slot 3 has to be emptied or the last event would exist twice.
    editor.deleteEvent(1); // row 2 of 4
    ASSERT_EQ(editor.events().count(), 3);
    struct Slot
    {
        int slot;
        int16_t enabled, type, everyPass, value;
    };
    // The type decides everyPass: type 1 sets it to -1, type 4 leaves it 0. Type 4 was set on row
    // 3 and is now found in slot 2, so the fields moved with their row.
    for (const Slot &s : { Slot { 0, -1, 1, -1, 3 }, Slot { 1, -1, 0, 0, 0 },
                           Slot { 2, -1, 4, 0, 0 }, Slot { 3, 0, 0, 0, 0 } }) {
        const CueEvent &ev = w.cueEvents[size_t(s.slot)];
        EXPECT_EQ(ev.enabled, s.enabled) << s.slot;
        EXPECT_EQ(ev.eventType, s.type) << s.slot;
        EXPECT_EQ(ev.everyPass, s.everyPass) << s.slot;
        EXPECT_EQ(ev.value, s.value) << s.slot;
    }
    EXPECT_EQ(w.cueEvents[1].position, 0); // the row that was third moved into slot 1
    // The position is 0 for these events, so the time text is what tells the rows apart: point 300
    // reads 00:03.00.
    EXPECT_EQ(editor.events().row(1).time, QStringLiteral("00:03.00"));
    EXPECT_EQ(w.cueEvents[20].position, 77);
}

// The events grid's position spin buttons: one frame, or one hundredth (480 frames here), up
// or down inside a file of 48000 frames; a frame step stops at either end, a hundredth that
// would pass an end moves nothing.
TEST(WaveEvents, SpinStepsStayInsideTheFile)
{
    constexpr int32_t kFrames = 48000, kHundredth = 480;
    struct Case
    {
        // Positions are doubles because a cell can hold a half frame: 220.5 steps to 219.5, and
        // 0.5 stops at 0 instead of going to -0.5.
        double from;
        bool time;
        int direction;
        double to;
    };
    // The limits are inclusive: 47520 + 480 lands exactly on 48000 and is taken, 47521 + 480 would
    // be 48001 and is dropped. Likewise a hundredth down from 3 leaves 3 and does not fall to 0.
    const Case cases[] = {
        { 0, false, -1, 0 },         { 0, false, +1, 1 },         { 47999, false, +1, 48000 },
        { 48000, false, +1, 48000 }, { 48000, false, -1, 47999 }, { 220.5, false, -1, 219.5 },
        { 0.5, false, -1, 0 },       { 0, true, -1, 0 },          { 3, true, -1, 3 },
        { 480, true, -1, 0 },        { 1000, true, +1, 1480 },    { 47520, true, +1, 48000 },
        { 47521, true, +1, 47521 },  { 48000, true, +1, 48000 },  { 48000, true, -1, 47520 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(WaveEventList::stepPosition(c.from, c.time, c.direction, kHundredth, kFrames),
                  c.to)
            << c.from << (c.time ? " time " : " frame ") << c.direction;
}

TEST(WaveEvents, CueLookupIsExactAndStopsOnABrokenChain)
{
    std::vector<CueRecord> cues(4);
    // Record 0 is the head of the running order, which goes 0, 2, 1 and ends there. The order in
    // the vector therefore differs from the order of the cues, and record 3 is linked from
    // nowhere.
    cues[0].nextCue = 2;
    cues[2].cueNumber = QStringLiteral("5.50");
    cues[2].nextCue = 1;
    cues[1].cueNumber = QStringLiteral("5.5");
    cues[1].nextCue = NO_NEXT_CUE;
    cues[3].cueNumber = QStringLiteral("7");
    // Cue numbers are compared as text: 5.5 and 5.50 are two cues although their values are equal.
    EXPECT_EQ(WaveEventList::findCueEntry(cues, QStringLiteral("5.5")), 1);
    EXPECT_EQ(WaveEventList::findCueEntry(cues, QStringLiteral("5.50")), 2);
    // 0 means not found; it can serve for that because index 0 is the head of the chain, not a cue
    // to jump to.
    EXPECT_EQ(WaveEventList::findCueEntry(cues, QStringLiteral("7")), 0); // not in the order
    cues[1].nextCue = 2; // a loop in the chain
    // Records 2 and 1 now point at each other, so a walk that waited for NO_NEXT_CUE would never
    // return.
    EXPECT_EQ(WaveEventList::findCueEntry(cues, QStringLiteral("none")), 0);
    std::vector<int16_t> indexes;
    EXPECT_EQ(WaveEventList::targetTexts(cues, &indexes).size(), 5); // bounded walk
}

// A sox-made ten-second stereo file on player 2 of column 1.
class WaveOpen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        wav = dir.filePath(QStringLiteral("tone.wav"));
        ASSERT_TRUE(
            runProgram(QStringLiteral("sox"),
                       { QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                         QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"),
                         QStringLiteral("16"), wav, QStringLiteral("synth"), QStringLiteral("10"),
                         QStringLiteral("sine"), QStringLiteral("440") }));
        // The entry gets only its name, path and rate here. Markers and events stay at their
        // defaults, so each test sets those it is about.
        Startup::initNewProgramShow(show, false);
        show.playerEntries.redim(kShowPlayers, 1);
        PlayerEntry &e = show.playerEntries.entry(2, 1);
        e.fileName = QStringLiteral("tone.wav");
        e.filePath = wav;
        e.sampleRate = 44100;
    }
    QTemporaryDir dir;
    QString wav;
    ShowData show;
    RecordingPrompter prompter;
};

TEST_F(WaveOpen, MakesThePeakFileClampsMarkersAndSaysOnceThatEventsWereRemoved)
{
    PlayerEntry &e = show.playerEntries.entry(2, 1);
    // Both ends need repair: a start beyond the 441000 frames goes back to 0, and an end of 0
    // becomes the file's length.
    e.startMarker = 500000;
    e.endMarker = 0;
    e.loop1Enabled = 1;
    e.loop1Start = 1000;
    // One frame past the end is enough to clear the out point and switch the loop off. Loop 2 ends
    // exactly on the length and keeps both its end and its type.
    e.loop1End = 441001;
    e.loop2Enabled = 2;
    e.loop2Start = 0;
    e.loop2End = 441000; // equal to the length: stays
    // Events 0 to 2 lie at 441001 to 441003, outside the file; events 3 and 4 lie at 132300 and
    // 176400 and survive.
    for (int i = 0; i < 5; ++i) {
        e.cueEvents[size_t(i)].enabled = -1;
        e.cueEvents[size_t(i)].eventType = 1;
        e.cueEvents[size_t(i)].position = i < 3 ? 441001 + i : 44100 * i;
    }
    WaveEditor editor(show, kShowPlayers);
    ASSERT_TRUE(editor.open(2, 1, nullptr));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("tone.kpf"))));
    const PlayerEntry &w = editor.working();
    EXPECT_EQ(w.startMarker, 0);
    EXPECT_EQ(w.endMarker, 441000);
    EXPECT_EQ(w.loop1End, 0);
    EXPECT_EQ(w.loop1Enabled, 0);
    EXPECT_EQ(w.loop2End, 441000);
    EXPECT_EQ(w.loop2Enabled, 2);
    // Three events were dropped, but one message covers them all.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("File Changed"));
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Some event positions were outside of the region of the file. "
                             "These have been removed!"));
    EXPECT_EQ(editor.events().count(), 2);
    EXPECT_EQ(editor.peaks().pointCount(), 999); // the index of the last point
    // (999 - 800) / 10 = 19.9, cut to 19.
    EXPECT_EQ(editor.scrollMaximum(), 19);
    EXPECT_EQ(editor.fileInfoText(),
              wav + QStringLiteral("   Modified: ")
                  + QFileInfo(wav).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                  + QStringLiteral("   Samp/Sec: 44100   Bit Depth: 16   Channels: 2   "
                                   "Samples: 441000   Duration: 00:10.00"));
    // Nothing reaches the real entry before the close.
    EXPECT_EQ(show.playerEntries.at(2, 1).startMarker, 500000);
    ASSERT_TRUE(editor.close());
    EXPECT_EQ(show.playerEntries.at(2, 1).startMarker, 0);
    // The survivors are packed to the front: the event from slot 4 is now in slot 1, and slot 2 is
    // free.
    EXPECT_EQ(show.playerEntries.at(2, 1).cueEvents[1].position, 44100 * 4);
    EXPECT_EQ(show.playerEntries.at(2, 1).cueEvents[2].enabled, 0);
}

TEST_F(WaveOpen, PositionsBeforeTheFileAreTreatedAsThoseAfterIt)
{
    PlayerEntry &e = show.playerEntries.entry(2, 1);
    e.startMarker = -3;
    e.endMarker = -1;
    e.loop1Enabled = 1;
    e.loop1Start = -499;
    e.loop1End = 44100;
    // Frame -1 is the nearest position before the file, so this event must be removed and reported
    // like one past the end.
    e.cueEvents[0] = CueEvent { -1, 1, 0, 0, 0, -1, {}, -1 };
    WaveEditor editor(show, kShowPlayers);
    ASSERT_TRUE(editor.open(2, 1, nullptr));
    const PlayerEntry &w = editor.working();
    EXPECT_EQ(w.startMarker, 0);
    EXPECT_EQ(w.endMarker, 441000);
    EXPECT_EQ(w.loop1Start, 0);
    // A repaired in point switches the loop off, as a repaired out point does, while the other
    // point of the loop keeps its value.
    EXPECT_EQ(w.loop1Enabled, 0);
    EXPECT_EQ(w.loop1End, 44100);
    EXPECT_EQ(w.cueEvents[0].enabled, 0);
    EXPECT_EQ(prompter.messages.size(), 1u);
    // The close judges the trim from what it writes back, whatever a box shows.
    editor.working().startMarker = 500;
    ASSERT_TRUE(editor.close());
    // The field was changed directly, without the marker set, so the flag can only come from the
    // check made at the close.
    EXPECT_EQ(show.playerEntries.at(2, 1).trimmed, -1);
}

TEST_F(WaveOpen, AChangedAudioFileRemakesItsPeakFile)
{
    WaveEditor editor(show, kShowPlayers);
    // The first open makes the peak file that the following steps alter.
    ASSERT_TRUE(editor.open(2, 1, nullptr));
    const QString kpf = dir.filePath(QStringLiteral("tone.kpf"));
    // Stored date older than the file: the peak file is made again with the new date.
    PeakFileData data;
    ASSERT_TRUE(PeakFile::read(kpf, data));
    data.header.fileDate = QStringLiteral("01/01/2001 00:00:00");
    ASSERT_TRUE(PeakFile::write(kpf, data));
    ASSERT_TRUE(editor.open(2, 1, nullptr));
    EXPECT_FALSE(WavePeakData::outdated(editor.peaks().dateText(), wav));
    // A stored date that cannot be read counts as outdated, so such a peak file is remade and not
    // trusted.
    EXPECT_TRUE(WavePeakData::outdated(QStringLiteral("not a date"), wav));
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // This moves the audio file's date back, so it is now older than the date in the peak file.
    // That also has to count as outdated: a restored older recording needs new peaks as much as a
    // newer one.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime));
    f.close();
    EXPECT_TRUE(WavePeakData::outdated(editor.peaks().dateText(), wav));
    ASSERT_TRUE(editor.open(2, 1, nullptr));
    EXPECT_FALSE(WavePeakData::outdated(editor.peaks().dateText(), wav));
}

// A file of the peak file's name that does not read as one (empty, or anything else) is
// kept aside as ".damaged" and the peak file made again; the message says so. Where the
// folder takes no new file, the message says that too and the damaged file stays.
TEST_F(WaveOpen, ADamagedPeakFileIsSetAsideAndMadeAgain)
{
    const QString kpf = dir.filePath(QStringLiteral("tone.kpf"));
    // Sixteen bytes repeated 40 times make 640, which the reader reports as too short for a
    // header.
    const QByteArray random = QByteArray::fromHex("8f3a11c4d2e900ff7b6a5c4d3e2f1a0b").repeated(40);
    PeakFileData whole;
    whole.sizePoints(1000);
    // A proper file of 1000 points cut after 3000 bytes: its header can be read, but it promises
    // more points than follow.
    const QByteArray torn = PeakFile::encode(whole).left(3000);
    struct Case
    {
        const char *name;
        QByteArray content;
        const char *reason;
    };
    const Case cases[] = {
        { "empty", QByteArray(), "header cut short" },
        { "random", random, "header cut short" },
        { "torn", torn, "point count larger than the file" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        // The file set aside in the round before must go first, so that the comparison below reads
        // this round's file.
        QFile::remove(kpf + QStringLiteral(".damaged"));
        QFile bad(kpf);
        // From the second round on, the peak file made in the round before lies here; Truncate
        // removes all of it before the damaged content is written.
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write(c.content);
        bad.close();
        WaveEditor editor(show, kShowPlayers);
        ASSERT_TRUE(editor.open(2, 1, nullptr));
        EXPECT_EQ(editor.peaks().pointCount(), 999);
        PeakFileData remade;
        EXPECT_TRUE(PeakFile::read(kpf, remade));
        // The damaged file must be kept byte for byte, including the empty one.
        EXPECT_EQ(readFile(kpf + QStringLiteral(".damaged")), c.content);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(
            prompter.messages[0].text,
            QStringLiteral("The peak file %1 could not be read (%2). It was kept as %1.damaged "
                           "and a new one was made.")
                .arg(kpf, QLatin1String(c.reason)));
    }

    // On a read-only disk the damaged file stays, and the message says why.
    const QString mountPoint = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const QByteArray native = QFile::encodeName(mountPoint);
    // Mounting needs privileges a test run may lack. The skip comes after the three cases above,
    // so those have been checked by then.
    if (::mount("tmpfs", native.constData(), "tmpfs", 0, "size=8m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Runs on each way out of the test, a failed ASSERT included, and before the fixture removes
    // the temporary folder that holds the mount point.
    const auto unmount = qScopeGuard([&] { ::umount(native.constData()); });
    const QString roWav = mountPoint + QStringLiteral("/tone.wav");
    const QString roKpf = mountPoint + QStringLiteral("/tone.kpf");
    ASSERT_TRUE(QFile::copy(wav, roWav));
    QFile empty(roKpf);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The audio file and the empty peak file had to be written first; after this remount the disk
    // takes no more changes.
    ASSERT_EQ(::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    show.playerEntries.entry(2, 1).filePath = roWav;
    prompter.messages.clear();
    WaveEditor editor(show, kShowPlayers);
    // The peaks cannot be stored and the damaged file cannot be renamed, so the open fails and one
    // message carries both reasons.
    EXPECT_FALSE(editor.open(2, 1, nullptr));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(QStringLiteral("Error Creating Peakfile.")));
    EXPECT_TRUE(prompter.messages[0].text.endsWith(
        QStringLiteral("\r\n\r\nThe peak file %1 could not be read (header cut short) and could "
                       "not be set aside: The file system is read-only.")
            .arg(roKpf)))
        << prompter.messages[0].text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(roKpf));
}

TEST_F(WaveOpen, AGoneFileWithoutPeakFileIsRefusedAndNothingIsWrittenBack)
{
    ASSERT_TRUE(QFile::remove(wav));
    PlayerEntry &e = show.playerEntries.entry(2, 1);
    e.startMarker = 1234;
    // An event and a start marker are set so that a failed open that cleared or clamped the real
    // entry would be noticed.
    e.cueEvents[0].enabled = -1;
    e.cueEvents[0].position = 5000;
    const PlayerEntry before = e;
    WaveEditor editor(show, kShowPlayers);
    EXPECT_FALSE(editor.open(2, 1, nullptr));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(wav));
    EXPECT_TRUE(editor.close()); // nothing shown, nothing written
    EXPECT_EQ(show.playerEntries.at(2, 1), before);
}

// The scan's progress as the window shows it, with Cancel pressed from the start.
struct CancelledScan : PeakProgress
{
    QStringList captions;
    // Stays at -1 unless the scan reports its size.
    int maximum = -1;
    void setStatus(const QString &text) override { captions << text; }
    void setMaximum(int m) override { maximum = m; }
    void setValue(int) override { }
    void setBarVisible(bool) override { }
    bool cancelRequested() override { return true; }
};

TEST_F(WaveOpen, ACancelledScanOpensNothingAndLeavesNoPeakFile)
{
    CancelledScan scan;
    WaveEditor editor(show, kShowPlayers);
    EXPECT_FALSE(editor.open(2, 1, &scan));
    EXPECT_FALSE(editor.shown());
    EXPECT_EQ(scan.captions.value(0), QStringLiteral("Locating File...Please Wait"));
    // This is the number of points, 441000 / 441 = 1000, whereas pointCount() gives the last
    // index, 999.
    EXPECT_EQ(scan.maximum, 1000); // the points of ten seconds
    // A partly written peak file would be found by the next open, so a cancelled scan must leave
    // none behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("tone.kpf"))));
    EXPECT_TRUE(prompter.messages.empty()); // the operator's own choice needs no message
    EXPECT_TRUE(editor.close());
}

TEST_F(WaveOpen, LoopUntilExitWithInEqualToOutRefusesTheClose)
{
    WaveEditor editor(show, kShowPlayers);
    ASSERT_TRUE(editor.open(2, 1, nullptr));
    editor.markers().chooseLoopType(1, 1);
    editor.working().loop1Start = editor.working().loop1End = 22050;
    EXPECT_FALSE(editor.close());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Loop Markers"));
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("A Loop cannot be formed when the Loop 1 Out marker is before the "
                             "Loop 1 In marker! Please adjust to contine"));
    // The refused close wrote nothing: the loop type chosen in the working copy has not reached
    // the show.
    EXPECT_EQ(show.playerEntries.at(2, 1).loop1Enabled, 0);
    // After a refusal the editor remains open with its working copy, so correcting the out point
    // is enough for a second close to succeed.
    editor.working().loop1End = 44100;
    EXPECT_TRUE(editor.close());
    EXPECT_EQ(show.playerEntries.at(2, 1).loop1Enabled, 1);
}

TEST_F(WaveOpen, CopiesReachTheCuesOtherPlayingEntries)
{
    // Player 3 in the same column belongs to the same cue. This entry is never opened, so nothing
    // fills in its end marker and it is set by hand.
    PlayerEntry &other = show.playerEntries.entry(3, 1);
    other.fileName = QStringLiteral("tone.wav");
    other.filePath = wav;
    other.sampleRate = 44100;
    other.endMarker = 441000;
    WaveEditor editor(show, kShowPlayers);
    ASSERT_TRUE(editor.open(2, 1, nullptr));
    editor.cursorPos = 100;
    ASSERT_TRUE(editor.markers().setFromCursor(WaveMarker::Start, editor.cursorSamplesText(), 100));
    editor.copyStartMarkers();
    // The copy goes straight into the other player's entry without waiting for a close, and the
    // moved start (100 * 441 = 44100) marks that entry as trimmed too.
    EXPECT_EQ(show.playerEntries.at(3, 1).startMarker, 44100);
    EXPECT_EQ(show.playerEntries.at(3, 1).trimmed, -1);
}

} // namespace
} // namespace kvx::test
