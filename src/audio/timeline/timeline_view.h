#pragma once
// The visible part of the cue timeline: the horizontal view in pixels of 10 ms, the rows
// in view, the vertical zoom, the cursor and the ruler's arithmetic, and where each
// track's picture stands over the view. Plain data and arithmetic; UI thread.
#include "audio/timeline/timeline_track.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kvx {

class TimelineView
{
public:
    static constexpr int32_t kGridSpacing = 100; // one second
    static constexpr int kMinLevel = 2, kMaxLevel = 10, kNormalLevel = 5;
    static constexpr int32_t kRulerLabelStep = 100;

    int trackCount = 64;
    int32_t viewStartPx = 0;
    int32_t canvasWidth = 0;
    int32_t areaHeight = 0; // visible height of the track rows
    int32_t verticalValue = 0; // pixels the rows are moved up
    int trackHeightLevel = kNormalLevel;
    int trackHeight = 74;
    int32_t trackPitch = 77;
    int firstVisibleTrack = 1, lastVisibleTrack = 1, visibleTrackRows = 1;
    int extendedMinutes = 15; // timeline length

    int64_t cursorPositionMs = 0;
    int32_t cursorPixel = 0;
    bool followCursor = true;

    int32_t viewEndPx() const { return viewStartPx + canvasWidth; }
    // Timeline length choices (15 min .. 3 hours); anything else becomes 15.
    void setExtendedMinutes(int minutes);
    int32_t horizontalScrollMax() const { return extendedMinutes * 600; } // steps of 10 px
    int32_t horizontalLargeChange() const;

    // Clamps to 2..10 and derives height and pitch.
    void setTrackHeightLevel(int level);
    void setCanvas(int32_t width, int32_t height);
    void setVerticalValue(int32_t value);
    int32_t verticalMax() const { return trackCount * trackPitch - areaHeight; }
    // The track at y pixels below the top of the visible rows; 0 outside every track.
    int trackAt(int32_t y) const;
    int32_t trackTop(int track) const { return (track - 1) * trackPitch - verticalValue; }

    void scrollTo(int32_t startPx) { viewStartPx = std::max<int32_t>(0, startPx); }

    // A click at x pixels from the left of the visible rows.
    void setCursorFromPixel(double x);
    // Moves the cursor to `ms`; in follow mode while playing a cursor that left the view on
    // the right gives the new view start (a page, in steps of 10 px).
    std::optional<int32_t> moveCursorTo(int64_t ms, bool playing);
    int32_t cursorViewPixel() const { return cursorPixel - viewStartPx; }

    // A ruler label of `hundredths` (one per pixel): "mm:ss".
    static QString rulerLabel(int64_t hundredths);
    QString cursorText() const;

    // Places the picture of `track` over the view; `fadeOutSeconds` from its entry.
    void placeTrackImage(TimelineTrack &track, float fadeOutSeconds) const;

private:
    void updateVisibleRows();
};

} // namespace kvx
