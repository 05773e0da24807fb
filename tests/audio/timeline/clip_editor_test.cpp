// Mouse editing of clips on the model: press zones, moves, trims and fade drags given as
// picture and screen positions, the fade re-fit after a trim, auto-scroll on the virtual
// clock and the restart of playback at the release.
#include "timeline_editing_fixture.h"

using namespace kvx;
using namespace kvx::test;

namespace {

// Plays a mouse on one clip of the timeline model: press chooses a kind of drag from where the
// clip is hit, move changes the track and its player entry, and release ends the drag. Two
// positions are passed along: the place in the clip's picture, which steers a move, and the place
// on the screen, which steers trims and fades. The virtual clock and the pretended button state
// drive the timers.
struct ClipEditorTest : TimelineEditingFixture
{
    // Half of this is 37, so the tests press at y 60 for the lower half, at 30 for the upper, and
    // at 3 for the strip with the fade handles.
    static constexpr int kH = 74; // a clip picture at the normal zoom
    int pressScreen = 500;

    ClipEditor::Press pressAt(int x, int y, int shift = 0)
    {
        const TimelineTrack &t = track(1);
        return editor.press(1, 1, shift, x, y, t.imageWidth, kH, pressScreen);
    }
    // The pointer moved to `areaX` of the visible area, `screenDx` right of the press.
    void dragTo(int areaX, int screenDx = 0, int y = 60)
    {
        // The clip's picture shifts as it is dragged, so the position inside it is worked out
        // again from the track's present left edge at each call.
        editor.move(1, areaX - track(1).imageLeft, y, pressScreen + screenDx);
    }
};

} // namespace

TEST_F(ClipEditorTest, PressZones)
{
    put(1, 1000, 0, kRate * 10).fadeTime() = 3.0f;
    entry(1).fadeOutTime = 2.0f;
    show();
    TimelineTrack &t = track(1);
    t.fadeInMarkShown = t.fadeOutMarkShown = true; // as the painter leaves them
    // Ten seconds at 100 pixels a second. The fade-in of 3 s covers 300 pixels, so its mark is at
    // 299; the fade-out of 2 s starts 200 before the end, so its mark is at 799.
    ASSERT_EQ(t.imageWidth, 1000);
    ASSERT_EQ(t.fadeInMarkX, 299);
    ASSERT_EQ(t.fadeOutMarkX, 799);
    using D = ClipEditor::Drag;
    struct Case
    {
        const char *what;
        int x, y;
        D drag;
    };
    const Case cases[] = {
        { "left edge", 2, 40, D::TrimStart },
        { "left edge at y 8 is the upper body", 2, 8, D::None },
        { "right edge", 998, 40, D::TrimEnd },
        { "lower half", 500, 60, D::Move },
        { "upper half", 500, 30, D::None },
        { "fade-in handle", 302, 3, D::FadeIn },
        { "fade-in handle's own end excluded", 299, 3, D::None },
        { "fade-out handle", 796, 3, D::FadeOut },
        { "top strip between handles", 500, 3, D::None },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Reset each time, so that a cursor left by an earlier case cannot satisfy this one.
        model.view.setCursorFromPixel(0);
        const auto result = pressAt(c.x, c.y);
        EXPECT_EQ(editor.drag(), c.drag);
        EXPECT_EQ(result, c.drag == D::None ? ClipEditor::Press::Cursor : ClipEditor::Press::Drag);
        // A press that starts no drag sets the cursor instead. The clip starts 100 pixels into the
        // view (1000 ms of pre-wait), so picture x 500 is cursor pixel 600.
        if (c.drag == D::None)
            EXPECT_EQ(model.view.cursorPixel, c.x + 100);
        editor.release(1, 1);
    }
    t.fadeInMarkShown = t.fadeOutMarkShown = false;
    pressAt(500, 3); // no handle: the half decides
    EXPECT_EQ(editor.drag(), D::None);
}

TEST_F(ClipEditorTest, MoveWritesThePreWaitAndStopsAtZero)
{
    put(1, 1000);
    show();
    ASSERT_EQ(pressAt(50, 60), ClipEditor::Press::Drag);
    // The press at picture x 50 was at 150 in the area. Moving to 300 is 150 pixels further: the
    // start goes from 100 to 250, and each pixel is 10 ms.
    dragTo(300);
    EXPECT_EQ(track(1).clipStart, 250);
    EXPECT_FLOAT_EQ(entry(1).waitTime, 2500); // raised by 1500 ms
    dragTo(300); // the picture followed the clip: no further step
    EXPECT_EQ(track(1).clipStart, 250);
    // This would put the start far below 0; clip and pre-wait both stop at 0 instead.
    dragTo(-400);
    EXPECT_EQ(track(1).clipStart, 0);
    EXPECT_FLOAT_EQ(entry(1).waitTime, 0);
    EXPECT_EQ(track(1).clipEnd, track(1).drawWidth);
    editor.release(1, 1);
    // After the release a move has no drag to serve and must be ignored.
    dragTo(600);
    EXPECT_EQ(track(1).clipStart, 0);
}

// Each case presses near an edge, moves the pointer and checks the pixels, the stored markers and
// the pre-wait together, since a trim has to keep all three in step.
TEST_F(ClipEditorTest, TrimSteps)
{
    struct Case
    {
        const char *what;
        int pressX;
        std::vector<int> screenDx;
        int32_t frames;
        int32_t startPx, endPx, clipStart, clipEnd, startMarker, endMarker;
        int16_t trimmed;
    };
    const int32_t half = kFileFrames + 200; // the last pixel is less than half a pixel
    const Case cases[] = {
        { "start in by 1 s",
          2,
          { 100 },
          kFileFrames,
          100,
          1000,
          200,
          1100,
          100 * kSpp,
          1000 * kSpp,
          -1 },
        { "start leaving under 50 px keeps the last accepted",
          2,
          { 100, 960 },
          kFileFrames,
          100,
          1000,
          200,
          1100,
          100 * kSpp,
          1000 * kSpp,
          -1 },
        { "start before time 0 ignored",
          2,
          { -200 },
          kFileFrames,
          0,
          1000,
          100,
          1100,
          0,
          1000 * kSpp,
          -1 },
        { "end in by 3 s", 998, { -300 }, kFileFrames, 0, 700, 100, 800, 0, 700 * kSpp, -1 },
        { "end leaving under 50 px",
          998,
          { -960 },
          kFileFrames,
          0,
          1000,
          100,
          1100,
          0,
          1000 * kSpp,
          -1 },
        { "end past the file's end",
          998,
          { 1001 },
          kFileFrames,
          0,
          1000,
          100,
          1100,
          0,
          1000 * kSpp,
          -1 },
        { "end to the file's end", 998, { 1000 }, half, 0, 2000, 100, 2100, 0, half, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the clip is put and shown, so the length is in place when the trim is limited
        // by it.
        fileFrames = c.frames;
        put(1, 1000, 0, kRate * 10);
        show();
        ASSERT_EQ(track(1).imageWidth, 1000);
        ASSERT_EQ(pressAt(c.pressX, 40), ClipEditor::Press::Drag);
        // Distances are measured from the press, not from the previous move. With 100 and then
        // 960, the second would leave 40 pixels, under the least width of 50, so the trim by 100
        // stands.
        for (const int dx : c.screenDx)
            dragTo(0, dx, 40);
        editor.release(1, 1);
        const TimelineTrack &t = track(1);
        EXPECT_EQ(t.startMarkerPx, c.startPx);
        EXPECT_EQ(t.endMarkerPx, c.endPx);
        EXPECT_EQ(t.clipStart, c.clipStart);
        EXPECT_EQ(t.clipEnd, c.clipEnd);
        EXPECT_EQ(t.drawWidth, c.clipEnd - c.clipStart);
        EXPECT_EQ(entry(1).startMarker, c.startMarker);
        // At the very end of the file the marker takes the exact frame count, and the clip no
        // longer counts as trimmed.
        EXPECT_EQ(entry(1).endMarker, c.endMarker);
        // A trim at the start delays the clip by the part cut off: 100 pixels off moves the start
        // from 100 to 200 and the pre-wait to 2000 ms, so the remaining sound keeps its place in
        // time.
        EXPECT_FLOAT_EQ(entry(1).waitTime, float(c.clipStart * 10));
        // A refused trim leaves the markers at 0 and 1000 and proves nothing about the flag, so it
        // is not checked then.
        if (c.startPx != 0 || c.endPx != 1000)
            EXPECT_EQ(entry(1).trimmed, c.trimmed);
    }
}

TEST_F(ClipEditorTest, FadesFollowATrimAndTheirHandles)
{
    struct Case
    {
        const char *what;
        int pressX, pressY, screenDx;
        float fadeIn, fadeOut;
    };
    // The fades must stay 20 pixels apart, at 100 pixels a second. Cut to 500 pixels with a
    // fade-in of 300, the clip leaves 500 - 300 - 20 = 180, or 1.8 s, for the fade-out. At 150
    // pixels neither fade may exceed 150 - 20 = 130, or 1.3 s.
    const Case cases[] = {
        { "end trim: the fade-out keeps clear of the fade-in", 998, 40, -500, 3.0f, 1.8f },
        { "start trim: the fade-in ends before the fade-out", 2, 40, 600, 1.8f, 2.0f },
        { "start trim to 150 px: both pulled in", 2, 40, 850, 1.3f, 1.3f },
        { "fade-in handle stops 20 px before the fade-out", 302, 3, 1000, 7.8f, 2.0f },
        { "fade-out handle stops 20 px after the fade-in", 796, 3, -2000, 3.0f, 6.8f },
        { "fade-in handle never below 0", 302, 3, -1000, 0.0f, 2.0f },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        put(1, 1000, 0, kRate * 10).fadeTime() = 3.0f;
        entry(1).fadeOutTime = 2.0f;
        show();
        // A handle can be taken only while its mark is shown, and no painter runs here to set
        // these.
        track(1).fadeInMarkShown = track(1).fadeOutMarkShown = true;
        ASSERT_EQ(pressAt(c.pressX, c.pressY), ClipEditor::Press::Drag);
        dragTo(0, c.screenDx, c.pressY);
        editor.release(1, 1);
        EXPECT_NEAR(entry(1).fadeTime(), c.fadeIn, 1e-5);
        EXPECT_NEAR(entry(1).fadeOutTime, c.fadeOut, 1e-5);
    }
}

TEST_F(ClipEditorTest, AutoScrollCarriesTheClipUntilTheButtonIsUp)
{
    put(1, 1000);
    model.view.setCanvas(1000, 600);
    show();
    pressAt(50, 60);
    dragTo(985); // within 30 px of the right edge
    // The pointer at 985 less the 50 pixels at which the clip is held.
    EXPECT_EQ(track(1).clipStart, 935);
    EXPECT_EQ(editor.autoScrollDirection(), 2);
    clock.advance(20);
    clock.advance(20);
    // Each 20 ms step scrolls by 100 pixels and carries the clip along, so two steps take it from
    // 935 to 1135 while the pointer stands still.
    EXPECT_EQ(model.view.viewStartPx, 200);
    EXPECT_EQ(track(1).clipStart, 1135);
    EXPECT_FLOAT_EQ(entry(1).waitTime, 11350);
    dragTo(985); // still at the edge: only the stop test runs
    EXPECT_EQ(editor.autoScrollDirection(), 2);
    // The scroll timer looks at the button itself, so the scroll ends on its next step even
    // without a release.
    mouse.down = false;
    clock.advance(20);
    EXPECT_EQ(editor.autoScrollDirection(), 0);
    EXPECT_FALSE(editor.autoScrollRunning());
    EXPECT_EQ(track(1).clipStart, 1135);

    // Left: from position 5 the view jumps to 0 and the clip stays.
    editor.release(1, 1);
    model.view.scrollTo(50);
    model.placeAll();
    // The button must read as down again before the scroll starts, or the first step would stop
    // it.
    mouse.down = true;
    editor.startAutoScroll(1);
    clock.advance(20);
    EXPECT_EQ(model.view.viewStartPx, 0);
    // The drag was released above, so the view scrolls without taking the clip with it.
    EXPECT_EQ(track(1).clipStart, 1135);
    EXPECT_EQ(editor.autoScrollDirection(), 0);
    // Reaching the start of the view clears the direction at once, but the timer stops only on the
    // step after.
    clock.advance(20);
    EXPECT_FALSE(editor.autoScrollRunning());
}

TEST_F(ClipEditorTest, ReleaseRestartsPlaybackOnlyAfterAChange)
{
    put(1, 1000);
    int starts = 0;
    model.services.playFromCursor = [this, &starts](int, int64_t, int) {
        ++starts;
        // Reports back that playback is running; the release has something to restart only in that
        // state.
        model.playbackStarted();
    };
    show();
    model.commandStartPlayback();
    ASSERT_EQ(starts, 1);
    pressAt(50, 60);
    editor.release(1, 1);
    // A press and release without a move changes nothing, so playback must not be interrupted.
    EXPECT_EQ(starts, 1);
    pressAt(50, 60);
    // From 150 to 200 in the area is a real move of 50 pixels, which calls for a restart.
    dragTo(200);
    editor.release(1, 1);
    EXPECT_EQ(starts, 2);
}

TEST_F(ClipEditorTest, PlayerDragMarksOccupiedTracksUntilItEnds)
{
    put(1, 0);
    put(3, 0);
    show();
    int dragged = 0;
    editor.startPlayerDrag = [&dragged](int n) {
        dragged = n;
    };
    EXPECT_EQ(pressAt(50, 60, ClipEditor::kShift), ClipEditor::Press::DragPlayer);
    EXPECT_EQ(dragged, 1);
    EXPECT_EQ(editor.trackDragMode(), 1);
    // Tracks 1 and 3 hold clips and are marked, the dragged one included; track 2 is empty and is
    // not.
    EXPECT_TRUE(editor.trackMarked(1));
    EXPECT_FALSE(editor.trackMarked(2));
    EXPECT_TRUE(editor.trackMarked(3));
    // However the drag ends, the marks go.
    editor.playerDragFinished();
    EXPECT_FALSE(editor.trackMarked(1));
    EXPECT_FALSE(editor.trackMarked(3));
    EXPECT_EQ(editor.trackDragMode(), 0);
    // The button found up by the mark timer clears them as well.
    pressAt(50, 60, ClipEditor::kAlt);
    mouse.down = false;
    // No finish call is made this time; the clock only has to advance far enough for the mark
    // timer to notice the button is up.
    clock.advance(100);
    EXPECT_FALSE(editor.trackMarked(3));
}
