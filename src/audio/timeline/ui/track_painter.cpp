#include "audio/timeline/ui/track_painter.h"

#include <cmath>

namespace kvx {

namespace {

using TimelineGeometry::nearest;

int16_t rowAt(const std::vector<int16_t> &rows, int64_t k, bool &ok)
{
    if (k < 0 || k >= int64_t(rows.size())) {
        ok = false;
        return 0;
    }
    return rows[size_t(k)];
}

} // namespace

uint32_t TrackPainter::backColour(const TimelineTrack &t)
{
    return t.disabled && !t.highlighted ? kDisabledClip : t.clipColour;
}

void TrackPainter::drawColumn(GdiSurface &s, const TimelineTrack &t, const TrackPeaks &peaks,
                              const TimelineView &view, int x, int32_t p, int64_t k,
                              uint32_t colour, bool shaped)
{
    // The fade zones shrink each band towards its centre line by the fade's ratio.
    double ratio = 1.0;
    if (shaped && p < t.fadeInEnd && t.fadeInEnd > 0)
        ratio = double(p) / double(t.fadeInEnd);
    else if (shaped && p >= t.fadeOutStart && !t.loopAll && t.drawWidth != t.fadeOutStart)
        ratio = float(t.drawWidth - p) / float(t.drawWidth - t.fadeOutStart);
    const int level = view.trackHeightLevel;
    auto row = [&](int16_t v, int centre) {
        const float shaped = float(centre + ratio * (v - centre));
        return nearest(double(shaped) / level);
    };
    auto band
        = [&](const std::vector<int16_t> &upper, const std::vector<int16_t> &lower, int centre) {
              bool ok = true;
              const int16_t u = rowAt(upper, k, ok);
              const int16_t l = rowAt(lower, k, ok);
              if (ok)
                  s.line(x, row(u, centre), x, row(l, centre), colour);
          };
    if (peaks.channels == 2) {
        band(peaks.upper1, peaks.lower1, 90);
        band(peaks.upper2, peaks.lower2, 270);
    } else {
        band(peaks.upper1, peaks.lower1, 180);
    }
}

GdiSurface TrackPainter::paint(TimelineTrack &t, const TrackPeaks &peaks, const TimelineView &view)
{
    if (!t.imageVisible || t.imageWidth <= 0)
        return GdiSurface();
    GdiSurface s(t.imageWidth, view.trackHeight);
    s.fill(backColour(t));
    if (!t.peaksLoaded)
        return s;
    const uint32_t colour = t.disabled ? kDisabledWave : t.waveColour;
    // A loop whose first pass ends inside or before the view shows its passes.
    const bool looped = t.loopType != 0 && t.loopPasses > 1 && t.loopLengthPx > 0
        && t.clipStart + (t.loopEndPx - t.startMarkerPx) < view.viewEndPx();
    if (looped) {
        drawLoopedClip(s, t, peaks, view, colour);
    } else {
        int64_t k = t.firstPeakIndex;
        for (int x = 0; x < t.imageWidth; ++x) {
            drawColumn(s, t, peaks, view, x, t.hiddenLeftPx + x, k, colour);
            ++k;
            if (k == t.endMarkerPx) {
                k = t.startMarkerPx;
                s.line(x, 0, x, view.trackHeight, t.waveColour);
            }
        }
    }
    const int level = view.trackHeightLevel;
    const auto centres
        = peaks.channels == 2 ? std::vector<int> { 90, 270 } : std::vector<int> { 180 };
    for (int c : centres) {
        const int y = nearest(double(c) / level);
        s.line(0, y, t.imageWidth, y, colour);
    }
    drawFadeOverlay(s, t, view, colour);
    drawLoopLines(s, t, view);
    return s;
}

void TrackPainter::drawLoopedClip(GdiSurface &s, const TimelineTrack &t, const TrackPeaks &peaks,
                                  const TimelineView &view, uint32_t colour)
{
    const int32_t headPx = t.loopEndPx - t.startMarkerPx; // clip pixels to the first pass's end
    const int32_t passesEndPx = headPx + t.extraLoopsPx;
    for (int x = 0; x < t.imageWidth; ++x) {
        const int32_t p = t.hiddenLeftPx + x;
        int64_t k;
        if (p < headPx)
            k = int64_t(t.startMarkerPx) + p;
        else if (p < passesEndPx)
            k = t.loopStartPx + (p - headPx) % t.loopLengthPx;
        else
            k = int64_t(p) + t.startMarkerPx - t.extraLoopsPx;
        drawColumn(s, t, peaks, view, x, p, k, colour, false);
    }
    for (int n = 1; n <= t.loopPasses; ++n) {
        const int64_t c
            = int64_t(n) * t.loopLengthPx + t.loopStartPx - t.startMarkerPx - t.hiddenLeftPx;
        if (c > 0 && c < t.imageWidth)
            s.line(int(c) - 1, 0, int(c) - 1, view.trackHeight, 0);
    }
}

void TrackPainter::drawLoopLines(GdiSurface &s, const TimelineTrack &t, const TimelineView &view)
{
    if (t.loopType == 0 || t.loopPasses < 2)
        return;
    for (int n = 1; n <= t.loopPasses; ++n) {
        const int64_t c
            = int64_t(n) * t.loopLengthPx + t.loopStartPx - t.startMarkerPx - t.hiddenLeftPx;
        if (c >= 0 && c < t.imageWidth)
            s.line(int(c), 0, int(c), view.trackHeight, t.waveColour);
    }
}

void TrackPainter::repairColumn(GdiSurface &s, TimelineTrack &t, const TrackPeaks &peaks,
                                const TimelineView &view, int x)
{
    if (!t.peaksLoaded || x < 0 || x >= s.width())
        return;
    s.line(x, 0, x, view.trackHeight, backColour(t));
    const uint32_t colour = t.disabled ? kDisabledWave : t.waveColour;
    const int64_t into = int64_t(view.viewStartPx) + x + t.imageLeft - t.clipStart;
    const int64_t k = (t.drawWidth > 0 ? into % t.drawWidth : into) + t.startMarkerPx;
    drawColumn(s, t, peaks, view, x, t.hiddenLeftPx + x, k, colour);
    for (int c : peaks.channels == 2 ? std::vector<int> { 90, 270 } : std::vector<int> { 180 })
        s.setPixel(x, nearest(double(c) / view.trackHeightLevel), colour);
    if (t.fadeInMarkShown || t.fadeOutMarkShown)
        drawFadeOverlay(s, t, view, colour);
}

void TrackPainter::drawFadeOverlay(GdiSurface &s, TimelineTrack &t, const TimelineView &view,
                                   uint32_t colour)
{
    const int h = view.trackHeight;
    t.fadeInMarkShown = false;
    t.fadeOutMarkShown = false;
    if (t.clipStart + t.fadeInEnd >= view.viewStartPx && t.clipStart < view.viewEndPx()) {
        const int x = t.fadeInMarkX;
        s.line(x, 0, x, h, colour);
        const int toX = t.clipStart < view.viewStartPx ? x - t.fadeInEnd + 1 : -1;
        s.line(x, 0, toX, h - 2, colour);
        s.fillRect({ x, 0, x + 9, 9 }, colour);
        t.fadeInMarkShown = true;
    }
    if (t.clipStart + t.fadeOutStart < view.viewEndPx() && view.viewStartPx < t.clipEnd
        && !t.loopAll) {
        const int x = t.fadeOutMarkX;
        s.line(x, 0, x, h, colour);
        const int toX = t.clipEnd > view.viewEndPx() ? t.clipEndX : t.imageWidth;
        s.line(x, 0, toX, h - 2, colour);
        s.fillRect({ x - 9, 0, x, 9 }, colour);
        t.fadeOutMarkShown = true;
    }
}

} // namespace kvx
