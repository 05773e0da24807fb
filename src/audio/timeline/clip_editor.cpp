/*
 * Turns mouse events on a clip picture into changes of the timeline model. press() picks a drag
 * from the zone hit and records the starting values, move() sends each movement to the step for
 * that drag, and release() ends it. A step updates the track's pixel and sample fields, redraws
 * the track and marks the clip as changed, which makes release() restart a running playback. Two
 * timers work beside this: one scrolls the view while a moved clip is held near its edge, the
 * other clears the track marks once the left button is up.
 */
#include "audio/timeline/clip_editor.h"

#include "audio/control/player_entry.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/timeline_mouse.h"
#include "audio/timeline/track_commands.h"
#include "platform/call_hook.h"
#include "platform/timer/periodic_timer.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr int32_t kGap = TimelineGeometry::kFadeGapPx;

float secondsOf(int64_t px)
{
    return float(px * TimelineGeometry::kMsPerPixel) / 1000.0f;
}

} // namespace

// m_marks has one slot more than there are tracks, so track n uses index n directly. Both timers
// get their handlers here but start later, in startAutoScroll() and markOccupiedTracks().
ClipEditor::ClipEditor(TimelineModel &model, TrackCommands &commands, TimelineMouse &mouse,
                       TimerService *timers)
    : m_model(model)
    , m_commands(commands)
    , m_mouse(mouse)
    , m_scrollTimer(std::make_unique<PeriodicTimer>(timers))
    , m_markTimer(std::make_unique<PeriodicTimer>(timers))
    , m_marks(size_t(model.trackCount()) + 1, false)
{
    m_scrollTimer->setTimeoutHandler([this] { autoScrollTick(); });
    m_markTimer->setIntervalMs(kMarkIntervalMs);
    m_markTimer->setTimeoutHandler([this] { markTick(); });
}

// Defined here because the header only forward-declares PeriodicTimer, and unique_ptr needs the
// complete type to delete it.
ClipEditor::~ClipEditor() = default;

TimelineTrack *ClipEditor::track(int n) const
{
    return m_model.track(n);
}

// The track is selected before any test, so a right press or a press without a shown cue still
// selects it.
ClipEditor::Press ClipEditor::press(int n, int button, int shift, int x, int y, int w, int h,
                                    int screenX)
{
    m_model.selectTrack(n);
    TimelineTrack *t = track(n);
    if (!t || button != 1 || !m_model.cueShown())
        return Press::Nothing;
    // The flags are compared as a whole: Shift (1) or Alt (4) alone starts a player drag, while
    // both together (5) or Ctrl (2) end in Nothing below.
    if (shift == kShift || shift == kAlt) {
        m_trackDragMode = shift;
        markOccupiedTracks();
        callHook(startPlayerDrag, n);
        return Press::DragPlayer;
    }
    if (shift != 0)
        return Press::Nothing;

    const bool handleShown = t->fadeInMarkShown || t->fadeOutMarkShown;
    // The zones are tested in order, so the edges win over the lower half. In a picture 200 wide,
    // x below 5 trims the start and x above 195 trims the end, both only below the top strip. A
    // clip with loopAll set has no end trim.
    Drag drag = Drag::None;
    if (x < kEdgePx && y > kHandleStripPx)
        drag = Drag::TrimStart;
    else if (x > w - kEdgePx && y > kHandleStripPx && !t->loopAll)
        drag = Drag::TrimEnd;
    else if (y < kHandleStripPx && handleShown) {
        // The fade-in handle lies to the right of its mark and the fade-out handle to the left.
        // With marks at 40 and 150, x from 41 to 47 takes the first and 143 to 149 the second.
        if (x > t->fadeInMarkX && x < t->fadeInMarkX + kHandlePx)
            drag = Drag::FadeIn;
        else if (x > t->fadeOutMarkX - kHandlePx && x < t->fadeOutMarkX)
            drag = Drag::FadeOut;
    } else if (y * 2 > h) {
        drag = Drag::Move;
    }
    if (drag == Drag::None) {
        // x counts from the picture's left edge; adding imageLeft gives the position the cursor
        // needs.
        m_model.placeCursor(double(x + t->imageLeft));
        return Press::Cursor;
    }

    m_drag = drag;
    m_dragTrack = n;
    // Trims and fades keep the values from the press and later add the whole distance to them, so
    // a refused step leaves no error behind. A move works from m_lastX instead.
    switch (drag) {
    case Drag::TrimStart:
        m_pressScreenX = screenX;
        m_pressClipStart = t->clipStart;
        m_pressStartPx = t->startMarkerPx;
        break;
    case Drag::TrimEnd:
        m_pressScreenX = screenX;
        m_pressClipEnd = t->clipEnd;
        m_pressEndPx = t->endMarkerPx;
        break;
    case Drag::FadeIn:
        m_pressScreenX = screenX;
        m_pressFadeInEnd = t->fadeInEnd;
        break;
    case Drag::FadeOut:
        m_pressScreenX = screenX;
        m_pressFadeOutStart = t->fadeOutStart;
        break;
    default:
        m_lastX = x;
        break;
    }
    // The trims and fades measure from the press; the first move compares with it.
    if (drag != Drag::Move)
        m_lastX = screenX;
    m_clipDragActive = true;
    m_clipChanged = false;
    return Press::Drag;
}

// Mirrors the zones of press(). Later tests override earlier ones, so the lower half shows a hand
// except at a trim edge. Changes to the zones belong in both methods.
ClipEditor::Pointer ClipEditor::pointerAt(int n, int x, int y, int w, int h) const
{
    const TimelineTrack *t = track(n);
    if (!t)
        return Pointer::Default;
    Pointer p = Pointer::Default;
    if (y * 2 > h)
        p = Pointer::Hand;
    if (x < kEdgePx && y > kHandleStripPx)
        p = Pointer::SizeWE;
    if (x > w - kEdgePx && y > kHandleStripPx && !t->loopAll)
        p = Pointer::SizeWE;
    if (y < kHandleStripPx && t->fadeInMarkShown && x > t->fadeInMarkX
        && x < t->fadeInMarkX + kHandlePx)
        p = Pointer::SizeWE;
    if (y < kHandleStripPx && t->fadeOutMarkShown && x > t->fadeOutMarkX - kHandlePx
        && x < t->fadeOutMarkX)
        p = Pointer::SizeWE;
    return p;
}

void ClipEditor::move(int n, int x, int y, int screenX)
{
    Q_UNUSED(y);
    TimelineTrack *t = track(n);
    if (!t)
        return;
    // While the view scrolls, the timer moves the clip and pointer moves only decide whether to
    // stop. With a canvas 800 wide, scrolling stops for positions 31 to 769.
    if (m_scrollDirection != 0) {
        const int cx = x + t->imageLeft;
        if (cx > kScrollMarginPx && cx < m_model.view.canvasWidth - kScrollMarginPx)
            stopAutoScroll();
        return;
    }
    // A move is ignored while an earlier step is still waiting for its redraw, or when it comes
    // from a track other than the one pressed.
    if (m_stepPending || n != m_dragTrack)
        return;
    switch (m_drag) {
    case Drag::Move:
        moveStep(n, *t, x);
        break;
    case Drag::TrimStart:
        trimStartStep(n, *t, screenX);
        break;
    case Drag::TrimEnd:
        trimEndStep(n, *t, screenX);
        break;
    case Drag::FadeIn:
        fadeInStep(n, *t, screenX);
        break;
    case Drag::FadeOut:
        fadeOutStep(n, *t, screenX);
        break;
    case Drag::None:
        break;
    }
}

// Clearing the pending flag after the redraw lets move() accept the next step.
void ClipEditor::redrawDraggedTrack(int n)
{
    m_commands.redrawDraggedTrack(n);
    m_stepPending = false;
}

void ClipEditor::stepDone()
{
    m_commands.scheduleEditorRefresh();
    m_clipChanged = true;
}

void ClipEditor::moveStep(int n, TimelineTrack &t, int x)
{
    // The pointer in the visible area, from where the picture stood when it was reported.
    const int cx = x + t.imageLeft;
    m_stepPending = true;
    // m_lastX is the point of the picture being held, and it normally stays fixed because the
    // picture follows the clip. Held at 20 and now reported at 27, the clip moves 7 pixels later.
    t.clipStart += x - m_lastX;
    // Left of the view the picture stays at the view's edge: the hold point moves along.
    if (t.clipStart < m_model.view.viewStartPx)
        m_lastX = x;
    // The start is limited to 0 first and the end derived from it, so the clip keeps its length at
    // the left limit.
    t.clipStart = std::max(0, t.clipStart);
    t.clipEnd = t.clipStart + t.drawWidth;
    redrawDraggedTrack(n);
    stepDone();
    // The scrolling timer has no track of its own and uses this one. With a canvas 800 wide, a
    // position above 770 scrolls right and one below 30 scrolls left.
    m_scrollTrack = n;
    if (cx + kScrollMarginPx > m_model.view.canvasWidth)
        startAutoScroll(2);
    else if (cx < kScrollMarginPx)
        startAutoScroll(1);
}

// Also stores the new position, so it must be called once per step.
bool ClipEditor::screenXUnchanged(int screenX)
{
    if (screenX == m_lastX)
        return true;
    m_lastX = screenX;
    return false;
}

void ClipEditor::trimStartStep(int n, TimelineTrack &t, int screenX)
{
    if (screenXUnchanged(screenX))
        return;
    // Clip start and start marker move by the same distance, which keeps the remaining audio at
    // its place in time. From 300 and 40, a drag of 15 gives 315 and 55; the file's own start
    // stays at 260 in both cases.
    const int32_t dx = screenX - m_pressScreenX;
    const int32_t clipStart = m_pressClipStart + dx;
    const int32_t startPx = m_pressStartPx + dx;
    if (clipStart < 0)
        return;
    // At least 50 pixels must remain: with the end marker at 200, 149 is accepted and 150 refused.
    // A looped clip's start must also stay before its loop.
    if (startPx + kMinClipPx >= t.endMarkerPx || startPx < 0
        || (t.loopType != 0 && startPx >= t.loopStartPx)) {
        m_clipChanged = true;
        return;
    }
    m_stepPending = true;
    t.startMarkerPx = startPx;
    t.clipStart = clipStart;
    t.startMarker = t.startMarkerPx * t.samplesPerPixel;
    // The picture covers the trimmed span plus the extra loop passes: markers 55 and 255 with two
    // passes of 30 give 200 + 60 = 260. refitFadesAfterTrim() needs this new width.
    t.drawWidth = (t.endMarkerPx - t.startMarkerPx) + t.extraLoopPasses * t.loopLengthPx;
    t.lengthSamples
        = int64_t(t.endMarker - t.startMarker) + int64_t(t.extraLoopPasses) * t.loopLengthSamples;
    refitFadesAfterTrim(n, t, false);
    m_model.shownEntry(n).startMarker = t.startMarker;
    redrawDraggedTrack(n);
    m_commands.updateEntryLength(n);
    stepDone();
}

void ClipEditor::trimEndStep(int n, TimelineTrack &t, int screenX)
{
    if (screenXUnchanged(screenX))
        return;
    // The end may not pass the file's end or the view's end, come closer than 50 pixels to the
    // start marker, or reach back to the loop's end. A refused step changes nothing on the track.
    const int32_t dx = screenX - m_pressScreenX;
    const int32_t clipEnd = m_pressClipEnd + dx;
    const int32_t endPx = m_pressEndPx + dx;
    if (endPx > t.fileLengthPx || clipEnd > m_model.view.viewEndPx()
        || endPx - kMinClipPx < t.startMarkerPx || (t.loopType != 0 && t.loopEndPx >= endPx))
        return;
    m_stepPending = true;
    t.endMarkerPx = endPx;
    t.clipEnd = clipEnd;
    int64_t end = int64_t(t.endMarkerPx) * t.samplesPerPixel;
    if (end > t.fileLengthSamples)
        end = t.fileLengthSamples;
    // An end within half a pixel of the file's end snaps to it, so no short tail is lost to
    // rounding. With 441 samples per pixel and 99800 samples, pixel 226 gives 99666; adding 220
    // passes the end, so the marker becomes 99800.
    if (end + t.samplesPerPixel / 2 > t.fileLengthSamples)
        end = t.fileLengthSamples;
    t.endMarker = int32_t(end);
    t.drawWidth = (t.endMarkerPx - t.startMarkerPx) + t.extraLoopPasses * t.loopLengthPx;
    t.lengthSamples
        = int64_t(t.endMarker - t.startMarker) + int64_t(t.extraLoopPasses) * t.loopLengthSamples;
    refitFadesAfterTrim(n, t, true);
    m_model.shownEntry(n).endMarker = t.endMarker;
    redrawDraggedTrack(n);
    m_commands.updateEntryLength(n);
    stepDone();
}

// Keeps the track's pixel position and the entry's time in step; a negative position gives a time
// of 0.
void ClipEditor::setFadeIn(int n, int32_t px)
{
    TimelineTrack &t = *track(n);
    t.fadeInEnd = px;
    m_model.shownEntry(n).fadeTime() = std::max(0.0f, secondsOf(px));
}

// The fade-out's time runs from startPx to the clip's end, so drawWidth must already be current.
// The caller sets t.fadeOutStart itself.
void ClipEditor::setFadeOut(int n, const TimelineTrack &t, int32_t startPx)
{
    m_model.shownEntry(n).fadeOutTime = std::max(0.0f, secondsOf(int64_t(t.drawWidth) - startPx));
}

void ClipEditor::refitFadesAfterTrim(int n, TimelineTrack &t, bool end)
{
    // The fade-out keeps its length in time and moves with the clip's end.
    const float fadeOut = m_model.shownEntry(n).fadeOutTime;
    // The position is worked out again from the stored seconds, so repeated trims do not add up
    // pixel rounding.
    t.fadeOutStart = TimelineGeometry::nearest(
        t.drawWidth - double(fadeOut) * 1000.0 / TimelineGeometry::kMsPerPixel);
    // When the fades meet, the trimmed side decides which gives way: an end trim shortens the
    // fade-out, a start trim shortens the fade-in. The entry's times are rewritten only where a
    // limit applies.
    if (t.fadeOutStart < kGap) {
        t.fadeOutStart = kGap;
        setFadeOut(n, t, t.fadeOutStart);
    } else if (end && t.fadeOutStart < t.fadeInEnd + kGap) {
        t.fadeOutStart = t.fadeInEnd + kGap;
        setFadeOut(n, t, t.fadeOutStart);
    }
    if (t.drawWidth - kGap < t.fadeInEnd)
        setFadeIn(n, t.drawWidth - kGap);
    else if (!end && t.fadeOutStart - kGap < t.fadeInEnd)
        setFadeIn(n, t.fadeOutStart - kGap);
}

void ClipEditor::fadeInStep(int n, TimelineTrack &t, int screenX)
{
    if (screenXUnchanged(screenX))
        return;
    // The fade-in stops one gap before the fade-out, except on a clip with loopAll set.
    int32_t end = std::max(0, m_pressFadeInEnd + (screenX - m_pressScreenX));
    if (!t.loopAll && end > t.fadeOutStart - kGap)
        end = t.fadeOutStart - kGap;
    setFadeIn(n, end);
    redrawDraggedTrack(n);
    stepDone();
}

void ClipEditor::fadeOutStep(int n, TimelineTrack &t, int screenX)
{
    if (screenXUnchanged(screenX))
        return;
    int32_t start = std::max(0, m_pressFadeOutStart + (screenX - m_pressScreenX));
    // The order of the limits matters: the clip's width is applied last, so it wins if the gap
    // after the fade-in would reach past the clip's end.
    start = std::max(start, t.fadeInEnd + kGap);
    start = std::min(start, t.drawWidth);
    t.fadeOutStart = start;
    setFadeOut(n, t, start);
    redrawDraggedTrack(n);
    stepDone();
}

void ClipEditor::release(int n, int button)
{
    if (button == 1) {
        if (n == m_dragTrack)
            m_drag = Drag::None;
        // The drag mode stays set here; markTick() needs it above 0 to stop its timer.
        if (m_trackDragMode > 0)
            clearTrackMarks();
        m_clipDragActive = false;
        // Playback restarts only after a drag that changed something, so a plain click does not
        // interrupt it.
        if (m_model.playing() && m_clipChanged)
            m_model.commandStartPlayback();
        m_clipChanged = false;
    } else if (button == 2 && !m_model.playing() && m_model.cueShown()) {
        callHook(showTrackMenu, m_model.selectedTrack());
    }
}

// Here x is used as it comes, without the imageLeft that press() adds. Only highlighted tracks get
// their normal colours back and are reported as changed.
void ClipEditor::rowPress(int x)
{
    m_model.placeCursor(double(x));
    for (int n = 1; n <= m_model.trackCount(); ++n) {
        TimelineTrack &t = *track(n);
        if (!t.highlighted)
            continue;
        t.highlighted = false;
        t.waveColour = t.normalWaveColour;
        t.clipColour = t.normalClipColour;
        callHook(m_model.services.trackChanged, n);
    }
}

void ClipEditor::rowMove(int x, int rowWidth)
{
    if (m_scrollDirection != 0 && x > kScrollMarginPx && x < rowWidth)
        stopAutoScroll();
}

void ClipEditor::startAutoScroll(int direction)
{
    m_scrollTimer->setIntervalMs(kScrollIntervalMs);
    m_scrollTimer->setEnabled(true);
    m_scrollDirection = direction;
}

bool ClipEditor::autoScrollRunning() const
{
    return m_scrollTimer->isEnabled();
}

// The direction is cleared so that move() takes drag steps again.
void ClipEditor::stopAutoScroll()
{
    m_scrollTimer->stop();
    m_scrollDirection = 0;
    if (track(m_scrollTrack))
        redrawDraggedTrack(m_scrollTrack);
}

// Scroll positions are in units of 10 pixels: a view starting at 1234 reports 123, and setting 123
// puts it at 1230.
int32_t ClipEditor::scrollPosition() const
{
    return m_model.view.viewStartPx / 10;
}

void ClipEditor::setScrollPosition(int32_t position)
{
    m_model.view.scrollTo(position * 10);
    m_model.placeAll();
    callHook(m_model.services.viewScrolled);
}

void ClipEditor::autoScrollTick()
{
    // The button is polled on each tick, so scrolling also ends when no release reaches this
    // class.
    if (!m_mouse.leftButtonDown()) {
        stopAutoScroll();
        return;
    }
    TimelineTrack *t = track(m_scrollTrack);
    const int32_t p = scrollPosition();
    const int32_t max = m_model.view.horizontalScrollMax();
    const auto shiftClip = [t](int32_t dx) {
        if (!t)
            return;
        t->clipStart = std::max(0, t->clipStart + dx);
        t->clipEnd = t->clipStart + t->drawWidth;
    };
    if (m_scrollDirection == 0) {
        m_scrollTimer->stop();
    } else if (m_scrollDirection == 2) {
        // At the end of the range the view is set to the limit and the direction cleared; the next
        // tick then stops the timer. With p at 95 and a maximum of 100, the view goes straight to
        // 100.
        if (p + kScrollStep >= max) {
            setScrollPosition(max);
            m_scrollDirection = 0;
        } else {
            shiftClip(kScrollStep * TimelineGeometry::kMsPerPixel);
            setScrollPosition(p + kScrollStep);
        }
    } else {
        if (p - kScrollStep < 1) {
            setScrollPosition(0);
            m_scrollDirection = 0;
        } else {
            shiftClip(-kScrollStep * TimelineGeometry::kMsPerPixel);
            setScrollPosition(p - kScrollStep);
        }
    }
    if (t)
        redrawDraggedTrack(m_scrollTrack);
    stepDone();
}

// Overwrites each track's mark, so none is left from an earlier drag, and starts the timer that
// watches for the button's release.
void ClipEditor::markOccupiedTracks()
{
    for (int n = 1; n <= m_model.trackCount(); ++n) {
        m_marks[size_t(n)] = track(n)->hasData;
        if (m_marks[size_t(n)])
            callHook(m_model.services.trackChanged, n);
    }
    m_markTimer->setEnabled(true);
}

void ClipEditor::clearTrackMarks()
{
    for (int n = 1; n <= m_model.trackCount(); ++n) {
        if (!m_marks[size_t(n)])
            continue;
        m_marks[size_t(n)] = false;
        callHook(m_model.services.trackChanged, n);
    }
}

// Accepts any number: 0, negative and too large values report false.
bool ClipEditor::trackMarked(int n) const
{
    return n >= 1 && size_t(n) < m_marks.size() && m_marks[size_t(n)];
}

void ClipEditor::markTick()
{
    if (!m_mouse.leftButtonDown() && m_trackDragMode > 0) {
        clearTrackMarks();
        m_markTimer->stop();
    }
}

void ClipEditor::playerDragFinished()
{
    clearTrackMarks();
    m_markTimer->stop();
    m_trackDragMode = 0;
    m_clipDragActive = false;
}

} // namespace kvx
