/*
 * Keeps the scroll, zoom and cursor state of the timeline and converts between view pixels,
 * timeline pixels, rows and milliseconds. Changes to the row height, canvas or vertical scroll
 * recompute the range of visible rows, so those setters should be used instead of writing the
 * fields directly. Placing a track reads the horizontal view and writes the result into the track
 * itself.
 */
#include "audio/timeline/timeline_view.h"

#include "show/conversions.h"

#include <algorithm>
#include <array>

namespace kvx {

using TimelineGeometry::kMsPerPixel;
using TimelineGeometry::nearest;

void TimelineView::setExtendedMinutes(int minutes)
{
    static constexpr std::array<int, 5> kChoices { 15, 30, 60, 120, 180 };
    extendedMinutes
        = std::find(kChoices.begin(), kChoices.end(), minutes) != kChoices.end() ? minutes : 15;
}

int32_t TimelineView::horizontalLargeChange() const
{
    // Three percent of the range: 15 minutes are 9000 steps, which gives 270.
    return nearest(horizontalScrollMax() * 0.03);
}

void TimelineView::setTrackHeightLevel(int level)
{
    trackHeightLevel = std::clamp(level, kMinLevel, kMaxLevel);
    // A higher level means lower rows: level 5 gives 74 px and a pitch of 77, level 2 gives 182
    // and 185.
    trackHeight = nearest(360.0 / trackHeightLevel + 2);
    trackPitch = trackHeight + 3;
    updateVisibleRows();
}

void TimelineView::setCanvas(int32_t width, int32_t height)
{
    canvasWidth = std::max<int32_t>(0, width);
    areaHeight = std::max<int32_t>(0, height);
    updateVisibleRows();
}

void TimelineView::setVerticalValue(int32_t value)
{
    // When all rows fit, verticalMax() is negative; without the inner max the upper bound would
    // lie below the lower one, which std::clamp does not allow.
    verticalValue = std::clamp<int32_t>(value, 0, std::max<int32_t>(0, verticalMax()));
    updateVisibleRows();
}

void TimelineView::updateVisibleRows()
{
    if (trackPitch <= 0)
        return;
    visibleTrackRows = areaHeight / trackPitch + 1;
    firstVisibleTrack = 1 + verticalValue / trackPitch;
    lastVisibleTrack = std::min(firstVisibleTrack + visibleTrackRows, trackCount);
}

int TimelineView::trackAt(int32_t y) const
{
    if (trackPitch <= 0 || y < 0)
        return 0;
    // With a pitch of 77 and the rows moved up by 100, y = 60 gives 160 / 77 + 1 = track 3. The
    // gap below a row counts as part of that row.
    const int t = int((y + verticalValue) / trackPitch) + 1;
    return t <= trackCount ? t : 0;
}

void TimelineView::setCursorFromPixel(double x)
{
    cursorPixel = nearest(x + viewStartPx);
    // Computed from the unrounded x, so a fractional position keeps its milliseconds.
    cursorPositionMs = nearest((x + viewStartPx) * kMsPerPixel);
}

std::optional<int32_t> TimelineView::moveCursorTo(int64_t ms, bool playing)
{
    cursorPositionMs = ms;
    cursorPixel = nearest(double(cursorPositionMs) / kMsPerPixel);
    if (cursorPixel <= viewEndPx() || !followCursor || !playing)
        return std::nullopt;
    return cursorPixel / 10 * 10;
}

QString TimelineView::rulerLabel(int64_t hundredths)
{
    const double seconds = hundredths / 100.0;
    const int64_t minutes = int64_t(seconds / 60.0);
    const int64_t secs = int64_t(nearest(seconds)) % 60;
    return QStringLiteral("%1:%2")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

QString TimelineView::cursorText() const
{
    return conversions::formatMsTime(double(cursorPositionMs));
}

void TimelineView::placeTrackImage(TimelineTrack &t, float fadeOutSeconds) const
{
    const int32_t viewEnd = viewEndPx();
    // A loop-all clip has no right end, so it is hidden only while its start lies beyond the view.
    const bool hidden
        = !t.hasData || (t.clipEnd < viewStartPx && !t.loopAll) || t.clipStart > viewEnd;
    if (hidden) {
        t.imageVisible = false;
        return;
    }
    t.imageVisible = true;
    t.imageLeft = t.clipStart - viewStartPx;
    if (t.imageLeft < 0) {
        // A width of 0 cannot repeat: the picture then starts at the start marker.
        const int32_t into = viewStartPx - t.clipStart;
        // The modulo folds the hidden part into one repeat: clip start 200, view start 1700 and
        // width 600 give 1500 % 600 = 300, to which the start marker is added.
        t.firstPeakIndex = (t.drawWidth > 0 ? into % t.drawWidth : into) + t.startMarkerPx;
        t.imageLeft = 0;
    } else {
        t.firstPeakIndex = t.startMarkerPx;
    }
    const int32_t emptyLeft = std::max(0, t.clipStart - viewStartPx);
    const int32_t emptyRight = t.loopAll ? 0 : std::max(0, viewEnd - t.clipEnd);
    t.imageWidth = std::max(0, canvasWidth - emptyLeft - emptyRight);
    t.hiddenLeftPx = std::max(0, viewStartPx - t.clipStart);
    t.fadeInMarkX = t.clipStart < viewStartPx ? t.fadeInEnd - 1 - (viewStartPx - t.clipStart)
                                              : t.fadeInEnd - 1;
    const double fadeOutPx = double(fadeOutSeconds) * 100.0;
    // The fade marks count from the picture's left edge. A clip from 100 to 1500 in a view from 0
    // to 1000 has a 900 px picture and 500 px hidden, so a 2 s fade-out is marked at 1199, outside
    // the picture.
    if (t.clipEnd > viewEnd) {
        const int32_t hiddenRight = t.clipEnd - viewEnd;
        t.clipEndX = t.imageWidth + hiddenRight;
        t.fadeOutMarkX = nearest(t.imageWidth + hiddenRight - fadeOutPx - 1);
    } else {
        t.fadeOutMarkX = nearest(t.imageWidth - fadeOutPx - 1);
        t.clipEndX = t.imageLeft + t.imageWidth;
    }
}

} // namespace kvx
