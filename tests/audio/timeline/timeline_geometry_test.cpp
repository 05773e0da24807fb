// The cue timeline's arithmetic: a clip's geometry from its player entry, the ruler and
// cursor, the rows in view at each zoom level, and where a clip's picture stands over
// the view. Worked values of a 44.1 kHz file at 10 ms per pixel.
#include "audio/control/player_entry.h"
#include "audio/timeline/timeline_model.h"
#include "show/player_entry_table.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <chrono>

using namespace kvx;

namespace {

// 882000 frames at 441 a pixel make the 2000 px of the last figure.
const TrackFileFigures k441 { true, 44100, 44100 * 20, 2000 };

// The units differ: markers are in frames, the wait in milliseconds and the fades in seconds.
PlayerEntry playEntry(int32_t start, int32_t end, float waitMs, float fadeIn = 0, float fadeOut = 0)
{
    PlayerEntry e;
    e.fileName = QStringLiteral("a.wav");
    e.filePath = QStringLiteral("/tmp/a.wav");
    e.startMarker = start;
    e.endMarker = end;
    e.waitTime = waitMs;
    e.fadeTime() = fadeIn;
    e.fadeOutTime = fadeOut;
    return e;
}

} // namespace

TEST(TimelineGeometry, ClipFromEntryTable)
{
    struct Case
    {
        const char *what;
        PlayerEntry entry;
        int32_t startPx, endPx, width, clipStart, clipEnd, fadeInEnd, fadeOutStart;
        float storedFadeIn, storedFadeOut;
    };
    // Markers divide by 441 and waits by 10 ms: in the first row 44100 and 441000 give 100 and
    // 1000, and 2500 ms gives 250, so the clip ends at 250 + 900 = 1150. Fade positions count from
    // the clip's own left edge, which is why the fade-out stands at 900. The waits of 15 and 25 ms
    // are 1.5 and 2.5 px, and both round to 2. The 10 px clip gets a fade-in end of 10 - 20 = -10,
    // but its stored time stops at 0.
    const Case cases[] = {
        { "markers and wait", playEntry(44100, 441000, 2500), 100, 1000, 900, 250, 1150, 0, 900, 0,
          0 },
        // 12 s fade-in on a 10 s clip is cut 20 px short; the fade-out then has no room.
        { "fade-in longer than the clip", playEntry(0, 441000, 0, 12.0f, 0.5f), 0, 1000, 1000, 0,
          1000, 980, 1000, 9.8f, 0 },
        { "wait 15 ms rounds to even", playEntry(0, 44100, 15), 0, 100, 100, 2, 102, 0, 100, 0, 0 },
        { "wait 25 ms rounds to even", playEntry(0, 44100, 25), 0, 100, 100, 2, 102, 0, 100, 0, 0 },
        // A clip narrower than the gap: nothing negative is stored.
        { "10 px clip with a fade-in", playEntry(0, 4410, 0, 1.0f, 1.0f), 0, 10, 10, 0, 10, -10, 10,
          0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because fill() writes the shortened fade times back into the entry.
        PlayerEntry e = c.entry;
        TimelineTrack t;
        TimelineGeometry::fill(t, e, k441, 40);
        EXPECT_TRUE(t.hasData);
        EXPECT_EQ(t.samplesPerPixel, 441);
        EXPECT_EQ(t.startMarkerPx, c.startPx);
        EXPECT_EQ(t.endMarkerPx, c.endPx);
        EXPECT_EQ(t.drawWidth, c.width);
        EXPECT_EQ(t.clipStart, c.clipStart);
        EXPECT_EQ(t.clipEnd, c.clipEnd);
        EXPECT_EQ(t.fadeInEnd, c.fadeInEnd);
        EXPECT_EQ(t.fadeOutStart, c.fadeOutStart);
        EXPECT_FLOAT_EQ(e.fadeTime(), c.storedFadeIn);
        EXPECT_FLOAT_EQ(e.fadeOutTime, c.storedFadeOut);
        EXPECT_EQ(t.peakFilePath, QStringLiteral("/tmp/a.kpf"));
    }
}

TEST(TimelineGeometry, LoopsEndMarkerAndEmptyTracks)
{
    // A 1000 px clip whose loop spans pixels 300 to 500. Three passes add two more of 200 px, so
    // the width is 1400 and the last pass ends at 500 + 400 = 900.
    PlayerEntry e = playEntry(0, 441000, 0);
    // The value 2 makes the loop follow loop1Count; with 1, further down, the count is ignored.
    e.loop1Enabled = 2;
    e.loop1Count = 3;
    e.loop1Start = 300 * 441;
    e.loop1End = 500 * 441;
    TimelineTrack t;
    TimelineGeometry::fill(t, e, k441, 0);
    EXPECT_EQ(t.extraLoopPasses, 2);
    EXPECT_EQ(t.drawWidth, 1000 + 400);
    EXPECT_EQ(t.loopsEndPx, 900);
    EXPECT_EQ(t.lengthSamples, 441000 + 2 * 200 * 441);

    e.loop1Enabled = 1; // until exit: five passes whatever the count
    TimelineGeometry::fill(t, e, k441, 0);
    EXPECT_EQ(t.loopPasses, 5);
    // Five passes are four extra ones, since the clip's own width already holds the first.
    EXPECT_EQ(t.drawWidth, 1000 + 4 * 200);

    PlayerEntry open = playEntry(0, 0, 0);
    TimelineGeometry::fill(t, open, k441, 0);
    // An end marker of 0 means the end of the file, and fill() stores the resolved frame in the
    // entry.
    EXPECT_EQ(open.endMarker, 44100 * 20);
    EXPECT_EQ(t.drawWidth, 2000);

    // A stop entry empties the track but leaves its geometry; a file that does not open and
    // a rate of 0 divide by nothing.
    PlayerEntry stop = playEntry(0, 44100, 0);
    stop.action = 1;
    TimelineGeometry::fill(t, stop, k441, 0);
    EXPECT_FALSE(t.hasData);
    EXPECT_EQ(t.drawWidth, 2000);
    // A new track, so that the zeros below come from this call and not from geometry left by the
    // earlier ones.
    TimelineTrack fresh;
    PlayerEntry missing = playEntry(100, 200, 0);
    TimelineGeometry::fill(fresh, missing, TrackFileFigures {}, 0);
    EXPECT_TRUE(fresh.hasData);
    EXPECT_EQ(fresh.samplesPerPixel, 0);
    EXPECT_EQ(fresh.drawWidth, 0);
    EXPECT_EQ(TimelineGeometry::fileLengthMs(fresh), 0);
}

TEST(TimelineView, RulerCursorAndRows)
{
    TimelineView v;
    v.setTrackHeightLevel(5);
    v.setCanvas(1000, 400);
    v.viewStartPx = 600;
    // The pixel counts from the view's left edge: (600 + 37) * 10 ms = 6370 ms.
    v.setCursorFromPixel(37);
    EXPECT_EQ(v.cursorPositionMs, 6370);
    EXPECT_EQ(v.cursorText(), QStringLiteral("00:06.37"));
    EXPECT_EQ(TimelineView::rulerLabel(0), QStringLiteral("00:00"));
    // Labels take pixels: 6000 of them are 60 s. Minutes run on past 59 instead of turning into
    // hours.
    EXPECT_EQ(TimelineView::rulerLabel(6000), QStringLiteral("01:00"));
    EXPECT_EQ(TimelineView::rulerLabel(600000), QStringLiteral("100:00"));

    struct Row
    {
        int level, value, first, height, pitch;
    };
    // The first track in view is the scroll value divided by the pitch, plus one: 76 / 77 gives
    // track 1 and 77 / 77 gives track 2. The pitch is the height plus 3 px in each row.
    const Row rows[] = { { 5, 76, 1, 74, 77 },
                         { 5, 77, 2, 74, 77 },
                         { 1, 0, 1, 182, 185 },
                         { 11, 0, 1, 38, 41 },
                         { 4, 0, 1, 92, 95 } };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.level * 1000 + r.value);
        // The level goes first, since the scroll value is turned into a track with the pitch that
        // the level sets.
        v.setTrackHeightLevel(r.level);
        v.setVerticalValue(r.value);
        EXPECT_EQ(v.firstVisibleTrack, r.first);
        EXPECT_EQ(v.trackHeight, r.height);
        EXPECT_EQ(v.trackPitch, r.pitch);
    }
    v.setTrackHeightLevel(5);
    // 64 tracks of 77 px.
    EXPECT_EQ(v.trackCount * v.trackPitch, 4928);

    // 45 is not an accepted length, so the value stays at 15, while 180 is taken. The scroll
    // maximum is then 600 for each minute, and the large change 3 hundredths of it.
    v.setExtendedMinutes(45);
    EXPECT_EQ(v.extendedMinutes, 15);
    v.setExtendedMinutes(180);
    EXPECT_EQ(v.horizontalScrollMax(), 108000);
    EXPECT_EQ(v.horizontalLargeChange(), 3240);
}

TEST(TimelineView, FollowModePagesOnlyWhilePlaying)
{
    TimelineView v;
    v.setCanvas(500, 300);
    v.cursorPositionMs = 4990; // pixel 499
    // Pixel 503 is already past the 500 px canvas, but without playback the view stays put.
    EXPECT_FALSE(v.moveCursorTo(5030, false).has_value());
    // The result is the new left edge of the view, one canvas width further on.
    EXPECT_EQ(v.moveCursorTo(5070, true), std::optional<int32_t>(500)); // pixel 507
    v.followCursor = false;
    EXPECT_FALSE(v.moveCursorTo(5110, true).has_value());
}

TEST(TimelineView, PicturePlacement)
{
    TimelineView v;
    v.setCanvas(1000, 300);
    struct Case
    {
        const char *what;
        int32_t viewStart, clipStart, width, startPx;
        bool loopAll, visible;
        int32_t left, imageWidth, firstPeak, hiddenLeft;
    };
    // In the first row 250 px lie left of the view, so 750 remain and the first peak is 40 + 250 =
    // 290. A clip that ends exactly at the view's edge still counts as visible, with width 0. A
    // loop-all clip fills the canvas and wraps its peak index: 5250 modulo 1000 is 250, plus 10
    // gives 260, while the hidden width stays unwrapped. With a width of 0 there is nothing to
    // divide by, so the index stays at 5000.
    const Case cases[] = {
        { "starts 250 px before the view", 1000, 750, 1000, 40, false, true, 0, 750, 290, 250 },
        { "inside the view", 0, 200, 300, 0, false, true, 200, 300, 0, 0 },
        { "ends exactly at the view", 1000, 500, 500, 0, false, true, 0, 0, 0, 500 },
        { "ends one pixel before", 1001, 500, 500, 0, false, false, 0, 0, 0, 0 },
        { "loop-all long gone wraps", 5250, 0, 1000, 10, true, true, 0, 1000, 260, 5250 },
        { "zero width loop-all", 5000, 0, 0, 0, true, true, 0, 1000, 5000, 5000 },
        { "starts after the view", 0, 1001, 10, 0, false, false, 0, 0, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        v.viewStartPx = c.viewStart;
        TimelineTrack t;
        t.hasData = true;
        t.loopAll = c.loopAll;
        t.clipStart = c.clipStart;
        t.drawWidth = c.width;
        // fill() is not run here, so the end has to be kept consistent with start and width by
        // hand.
        t.clipEnd = c.clipStart + c.width;
        t.startMarkerPx = c.startPx;
        v.placeTrackImage(t, 0);
        EXPECT_EQ(t.imageVisible, c.visible);
        // For a track out of view the placement fields are left unchecked; the zeros in those rows
        // are no expectation.
        if (!c.visible)
            continue;
        EXPECT_EQ(t.imageLeft, c.left);
        EXPECT_EQ(t.imageWidth, c.imageWidth);
        EXPECT_EQ(t.firstPeakIndex, c.firstPeak);
        EXPECT_EQ(t.hiddenLeftPx, c.hiddenLeft);
    }
}

TEST(TimelineModel, QueriesAreRangeChecked)
{
    PlayerEntryTable entries;
    entries.redim(64, 2);
    TimelineModel m(entries, 64);
    // Tracks count from 1 to 64, so these are the values just outside and a negative one. The rate
    // falls back to 44100 rather than 0.
    for (int n : { -1, 0, 65 }) {
        EXPECT_EQ(m.returnTrackSampleRate(n), 44100);
        EXPECT_EQ(m.returnTrackFileLengthMs(n), 0);
        EXPECT_EQ(m.returnTrackDrawWidth(n), 0);
        EXPECT_FALSE(m.updateTrack(n));
    }
    // No cue shown: starting does nothing.
    int starts = 0;
    // Counts the request but does not report a start, so the model stays in its preparing state
    // until playbackStarted() is called below.
    m.services.playFromCursor = [&](int, int64_t, int) {
        ++starts;
    };
    m.togglePlayback();
    EXPECT_EQ(starts, 0);
    m.showCue(3, 1);
    m.togglePlayback();
    m.togglePlayback(); // a second start while the first is being prepared
    EXPECT_EQ(starts, 1);
    m.playbackStarted();
    EXPECT_TRUE(m.playing());
    m.cueDeleted();
    EXPECT_FALSE(m.playing());
    // Deleting the cue also clears what is shown, so this toggle has nothing to start.
    m.togglePlayback();
    EXPECT_EQ(starts, 1);
}

TEST(TimelineModel, ThemeColoursAndSelection)
{
    PlayerEntryTable entries;
    entries.redim(64, 1);
    TimelineModel m(entries, 64);
    // Red is in the low byte and blue in the third: rgb(0, 0, 32) is 0x200000.
    constexpr auto rgb = [](int r, int g, int b) {
        return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
    };
    m.applyTrackTheme(0);
    // Colours repeat every eight tracks: 1, 9 and 57 each begin a group, 8 and 64 each end one.
    for (int n : { 1, 9, 57 })
        EXPECT_EQ(m.track(n)->clipColour, rgb(192, 192, 255)) << n;
    for (int n : { 8, 64 })
        EXPECT_EQ(m.track(n)->clipColour, rgb(192, 255, 255)) << n;
    m.selectTrack(9);
    EXPECT_EQ(m.track(9)->clipColour, rgb(0, 0, 32));
    EXPECT_EQ(m.track(9)->waveColour, rgb(192, 192, 255)); // light wave on a dark back
    // Selecting another track has to give track 9 its theme colours back, not just drop the flag.
    m.selectTrack(2);
    EXPECT_FALSE(m.track(9)->highlighted);
    EXPECT_EQ(m.track(9)->clipColour, rgb(192, 192, 255));

    m.applyTrackTheme(1);
    m.selectTrack(3);
    EXPECT_EQ(m.track(3)->waveColour, rgb(255, 255, 255));
    EXPECT_EQ(m.track(4)->waveColour, rgb(0, 192, 0));
    m.applyTrackTheme(2);
    m.selectTrack(3);
    EXPECT_EQ(m.track(3)->clipColour, rgb(255, 255, 128));
    EXPECT_EQ(m.track(3)->waveColour, 0u);
    m.applyTrackTheme(7); // no such theme: nothing is set
    EXPECT_EQ(m.track(1)->clipColour, 0u);
    // Out of range, so the selection becomes 0 instead of staying on track 3.
    m.selectTrack(65);
    EXPECT_EQ(m.selectedTrack(), 0);
}

TEST(TimelineModel, RestartAndCursorPlacementWhilePlaying)
{
    PlayerEntryTable entries;
    entries.redim(64, 1);
    TimelineModel m(entries, 64);
    std::vector<int64_t> startsAt;
    int stops = 0;
    // Reports the start at once, so the model is playing as soon as a start command returns.
    m.services.playFromCursor = [&](int, int64_t ms, int) {
        startsAt.push_back(ms);
        m.playbackStarted();
    };
    m.services.stopAllPlayers = [&] {
        ++stops;
    };
    m.view.setCanvas(1000, 400);
    m.showCue(1, 1);
    // With the view at 3000, the clicks at 250 and 100 stand for 32500 and 31000 ms.
    m.view.scrollTo(3000);
    m.placeCursor(250); // stopped: only the cursor moves
    EXPECT_EQ(m.view.cursorPositionMs, 32500);
    EXPECT_TRUE(startsAt.empty());
    m.commandStartPlayback();
    m.placeCursor(100); // playing: stops and plays again from the new place
    EXPECT_EQ(startsAt, (std::vector<int64_t> { 32500, 31000 }));
    EXPECT_EQ(stops, 1);
    m.commandRestart();
    EXPECT_EQ(m.view.cursorPositionMs, 0);
    EXPECT_EQ(m.view.viewStartPx, 0);
    EXPECT_EQ(startsAt.back(), 0);
    EXPECT_TRUE(m.playing());
    m.commandStopPlayback();
    m.commandRestart(); // stopped: back to 0 without playing
    // The starts so far were at 32500, 31000 and 0; the restart while stopped adds none.
    EXPECT_EQ(startsAt.size(), 3u);
    EXPECT_FALSE(m.playing());
    // Closing the window stops the cursor but leaves the players alone.
    m.commandStartPlayback();
    // Earlier commands have already stopped the players, so the count is compared with its value
    // just before closing.
    const int stopsBefore = stops;
    m.windowClosed();
    EXPECT_FALSE(m.playing());
    EXPECT_EQ(stops, stopsBefore);
}

TEST(TimelineModel, TheCursorKeepsTimeWithTheClock)
{
    // The one test on the real steady clock, since that is what it checks: over three
    // seconds of play the cursor moves as far as the clock. Each tick is compared with the
    // clock as it runs, so a tick the machine made late changes nothing.
    using Clock = std::chrono::steady_clock;
    PlayerEntryTable entries;
    entries.redim(4, 1);
    TimelineModel m(entries, 4);
    // 100000 px are 1000 s, far more than the test plays, so the cursor never reaches the edge of
    // the view.
    m.view.setCanvas(100000, 300);
    m.showCue(1, 1);
    m.view.cursorPositionMs = 1230;
    m.services.playFromCursor = [&m](int, int64_t, int) {
        m.playbackStarted();
    };
    std::vector<std::pair<Clock::time_point, int64_t>> ticks;
    // Clock and cursor are sampled together in the same callback, so each pair belongs to one
    // moment.
    m.services.cursorMoved = [&](int32_t, bool) {
        ticks.emplace_back(Clock::now(), m.view.cursorPositionMs);
    };
    m.commandStartPlayback();
    // The quit timer fires only while an event loop runs, so the test cannot simply sleep here.
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    m.commandStopPlayback();
    ASSERT_GE(ticks.size(), 2u);
    const double clockMs
        = std::chrono::duration<double, std::milli>(ticks.back().first - ticks.front().first)
              .count();
    // The tolerance is a thousandth of the measured span, about 3 ms for 3 s. Cursor positions are
    // whole milliseconds, so on a much shorter span rounding alone could exceed it.
    ASSERT_GT(clockMs, 1000.0);
    const double cursorMs = double(ticks.back().second - ticks.front().second);
    EXPECT_LT(std::abs(cursorMs - clockMs), clockMs * 0.001)
        << "cursor " << cursorMs << " ms against the clock's " << clockMs << " ms";
    EXPECT_EQ(m.view.cursorPositionMs, ticks.back().second); // a stop leaves it where it was
}
