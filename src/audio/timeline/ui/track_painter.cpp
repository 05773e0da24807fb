/*
 * Turns a clip's peak rows into a picture, one pixel column at a time. Each column has a position
 * p in clip pixels, which sets the fade shaping, and an index k into the peak rows, which wraps or
 * jumps where the clip repeats. paint lays the back colour, the bands, the centre lines, the fade
 * overlay and the loop lines in that order, later ones covering earlier ones. paintColumns runs
 * the same steps on a shifted copy of the track, and repairColumn rebuilds a single column in
 * place.
 */
#include "audio/timeline/ui/track_painter.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

using TimelineGeometry::nearest;

int16_t rowAt(const std::vector<int16_t> &rows, int64_t k, bool &ok)
{
    // Clears ok but never sets it, so one flag can cover several lookups. The returned 0 is itself
    // a possible row, so callers must test the flag.
    if (k < 0 || k >= int64_t(rows.size())) {
        ok = false;
        return 0;
    }
    return rows[size_t(k)];
}

} // namespace

// Holds a raw pointer into the surface's image, so it must not outlive that image.
struct TrackPainter::Pixels
{
    explicit Pixels(GdiSurface &s)
        : bits(s.image().bits())
        , stride(s.image().bytesPerLine())
        , width(s.width())
        , height(s.height())
    {
    }

    // The pixels GdiSurface::line(x, y1, x, y2) sets (y2 left out): the waveform is
    // thousands of such columns.
    void column(int x, int y1, int y2, uint32_t colour) const
    {
        if (x < 0 || x >= width || y1 == y2)
            return;
        // The start row is drawn and the end row left out in both directions: 2 to 5 sets rows 2,
        // 3, 4, while 5 to 2 sets rows 5, 4, 3. Clamping to the height keeps the writes inside the
        // image.
        const int from = std::max(0, y1 < y2 ? y1 : y2 + 1);
        const int to = std::min(height, y1 < y2 ? y2 : y1 + 1);
        const QRgb q = toQRgb(colour) | 0xFF000000u;
        for (int y = from; y < to; ++y)
            reinterpret_cast<QRgb *>(bits + y * stride)[x] = q;
    }

    uchar *bits;
    // In bytes, so the row offset is added before the cast to QRgb.
    qsizetype stride;
    int width, height;
};

uint32_t TrackPainter::backColour(const TimelineTrack &t)
{
    // Selection affects the back only: a disabled clip that is highlighted keeps its own colour
    // here but still gets the grey wave.
    return t.disabled && !t.highlighted ? kDisabledClip : t.clipColour;
}

void TrackPainter::drawColumn(const Pixels &s, const TimelineTrack &t, const TrackPeaks &peaks,
                              const TimelineView &view, int x, int32_t p, int64_t k,
                              uint32_t colour, bool shaped)
{
    // The fade zones shrink each band towards its centre line by the fade's ratio.
    double ratio = 1.0;
    // With fadeInEnd 100, p = 25 gives 0.25. At p = 0 both ends of the band fall on the centre row
    // and column() draws nothing. Where the zones overlap, the fade-in wins.
    if (shaped && p < t.fadeInEnd && t.fadeInEnd > 0)
        ratio = double(p) / double(t.fadeInEnd);
    else if (shaped && p >= t.fadeOutStart && !t.loopAll && t.drawWidth != t.fadeOutStart)
        ratio = float(t.drawWidth - p) / float(t.drawWidth - t.fadeOutStart);
    const int level = view.trackHeightLevel;
    const bool whole = ratio == 1.0 && level > 0;
    auto row = [&](int16_t v, int centre) {
        // Integer division truncates towards zero, so negative rows take the general path below.
        // The level test in whole keeps this division from dividing by zero.
        if (whole && v >= 0) {
            // v / level rounded halves to even, in integers: this runs for every column.
            const int q = v / level, twice = 2 * (v - q * level);
            // At level 2, v = 5 gives q = 2 with an exact half and stays 2; v = 7 gives q = 3,
            // odd, and becomes 4.
            return twice > level || (twice == level && (q & 1)) ? q + 1 : q;
        }
        // With centre 90 and ratio 0.5, row 30 moves to 60 before the level scales it down.
        const float shaped = float(centre + ratio * (v - centre));
        return nearest(double(shaped) / level);
    };
    auto band
        = [&](const std::vector<int16_t> &upper, const std::vector<int16_t> &lower, int centre) {
              bool ok = true;
              const int16_t u = rowAt(upper, k, ok);
              const int16_t l = rowAt(lower, k, ok);
              // A column lacking either of its rows is left in the back colour.
              if (ok)
                  s.column(x, row(u, centre), row(l, centre), colour);
          };
    // Centres are in the unscaled rows of the peak data; dividing by the level brings both to
    // picture rows.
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
    // Without peaks the picture is the plain back, with no centre lines or handles.
    if (!t.peaksLoaded)
        return s;
    const uint32_t colour = t.disabled ? kDisabledWave : t.waveColour;
    if (drawsLoopPasses(t, view)) {
        drawLoopedClip(s, t, peaks, view, colour);
    } else {
        const Pixels pixels(s);
        int64_t k = t.firstPeakIndex;
        for (int x = 0; x < t.imageWidth; ++x) {
            drawColumn(pixels, t, peaks, view, x, t.hiddenLeftPx + x, k, colour);
            ++k;
            // The column just drawn was the last before the end marker; the repeat line covers it
            // and the next column starts again at the start marker.
            if (k == t.endMarkerPx) {
                k = t.startMarkerPx;
                s.line(x, 0, x, view.trackHeight, t.waveColour);
            }
        }
    }
    const int level = view.trackHeightLevel;
    const auto centres
        = peaks.channels == 2 ? std::vector<int> { 90, 270 } : std::vector<int> { 180 };
    // Drawn after the bands, so columns whose band is empty still show a line.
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
    // With start marker 10, loop 20 to 50 (length 30) and 60 extra pixels, the head is p 0 to 39,
    // reading k 10 to 49. The passes are p 40 to 99, reading 20 to 49 twice, and the tail resumes
    // at k = 50 for p = 100. The modulo needs a positive loop length, which drawsLoopPasses has
    // checked.
    const int32_t headPx = t.loopEndPx - t.startMarkerPx; // clip pixels to the first pass's end
    const int32_t passesEndPx = headPx + t.extraLoopsPx;
    const Pixels pixels(s);
    for (int x = 0; x < t.imageWidth; ++x) {
        const int32_t p = t.hiddenLeftPx + x;
        int64_t k;
        if (p < headPx)
            k = int64_t(t.startMarkerPx) + p;
        else if (p < passesEndPx)
            k = t.loopStartPx + (p - headPx) % t.loopLengthPx;
        else
            k = int64_t(p) + t.startMarkerPx - t.extraLoopsPx;
        drawColumn(pixels, t, peaks, view, x, p, k, colour, false);
    }
    for (int n = 1; n <= t.loopPasses; ++n) {
        // Widened before multiplying, so many passes of a long loop cannot overflow 32 bits.
        const int64_t c
            = int64_t(n) * t.loopLengthPx + t.loopStartPx - t.startMarkerPx - t.hiddenLeftPx;
        // The black line takes the last column of the ending pass; drawLoopLines later marks the
        // column after it.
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
    // Wipes the full height first, so everything that crosses this column has to be put back
    // below.
    s.line(x, 0, x, view.trackHeight, backColour(t));
    const uint32_t colour = t.disabled ? kDisabledWave : t.waveColour;
    const int64_t into = int64_t(view.viewStartPx) + x + t.imageLeft - t.clipStart;
    // A repeating clip wraps by its drawn width: 430 pixels into a clip 200 wide with start marker
    // 10 reads k = 40. The zero test guards the modulo.
    const int64_t k = (t.drawWidth > 0 ? into % t.drawWidth : into) + t.startMarkerPx;
    drawColumn(Pixels(s), t, peaks, view, x, t.hiddenLeftPx + x, k, colour);
    for (int c : peaks.channels == 2 ? std::vector<int> { 90, 270 } : std::vector<int> { 180 })
        s.setPixel(x, nearest(double(c) / view.trackHeightLevel), colour);
    // The wipe may have cut a slope or handle, so the whole overlay is drawn again.
    if (t.fadeInMarkShown || t.fadeOutMarkShown)
        drawFadeOverlay(s, t, view, colour);
}

bool TrackPainter::drawsLoopPasses(const TimelineTrack &t, const TimelineView &view)
{
    // A loop whose first pass ends inside or before the view shows its passes.
    return t.loopType != 0 && t.loopPasses > 1 && t.loopLengthPx > 0
        && t.clipStart + (t.loopEndPx - t.startMarkerPx) < view.viewEndPx();
}

bool TrackPainter::fadeInShown(const TimelineTrack &t, const TimelineView &view)
{
    // Tests the fade zone against the view, not the handle's own column. TrackPictures keys its
    // kept pictures on this result too.
    return t.clipStart + t.fadeInEnd >= view.viewStartPx && t.clipStart < view.viewEndPx();
}

bool TrackPainter::fadeOutShown(const TimelineTrack &t, const TimelineView &view)
{
    return t.clipStart + t.fadeOutStart < view.viewEndPx() && view.viewStartPx < t.clipEnd
        && !t.loopAll;
}

void TrackPainter::drawFadeOverlay(GdiSurface &s, TimelineTrack &t, const TimelineView &view,
                                   uint32_t colour)
{
    const int h = view.trackHeight;
    // Records what is drawn on the track itself, for repairColumn to read later.
    t.fadeInMarkShown = fadeInShown(t, view);
    t.fadeOutMarkShown = fadeOutShown(t, view);
    // The far ends of the slopes in picture columns from the clip's own columns (the clip
    // starts at column -hiddenLeftPx), so that a part of the picture drawn alone
    // (paintColumns) draws the same lines.
    if (t.fadeInMarkShown) {
        const int x = t.fadeInMarkX;
        s.line(x, 0, x, h, colour);
        // The slope's end shifts by one column when the clip starts left of the view, which is why
        // the picture key includes that same test.
        const int toX = t.clipStart < view.viewStartPx ? -t.hiddenLeftPx : -1 - t.hiddenLeftPx;
        s.line(x, 0, toX, h - 2, colour);
        s.fillRect({ x, 0, x + 9, 9 }, colour);
    }
    if (t.fadeOutMarkShown) {
        const int x = t.fadeOutMarkX;
        s.line(x, 0, x, h, colour);
        const int toX = t.drawWidth - t.hiddenLeftPx; // the clip's end, in view or not
        s.line(x, 0, toX, h - 2, colour);
        // Both squares lie on the inner side of their line: this one to its left, the fade-in's to
        // its right.
        s.fillRect({ x - 9, 0, x, 9 }, colour);
    }
}

GdiSurface TrackPainter::paintColumns(const TimelineTrack &t, const TrackPeaks &peaks,
                                      const TimelineView &view, int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, t.imageWidth);
    // TrackPictures asks for empty ranges when a scroll uncovers columns on one side only.
    if (from >= to)
        return GdiSurface();
    // The same picture with its left edge moved to `from`: every drawing step is written in
    // placement fields, so shifting them shifts the drawing and nothing else.
    TimelineTrack part = t;
    // The flags paint sets land on this copy, so the caller's track stays unchanged. The clip's
    // start and fade positions are not shifted, so the visibility tests give the same answers as
    // for the whole picture.
    part.imageLeft += from;
    part.imageWidth = to - from;
    part.hiddenLeftPx += from;
    // A clip that loops all wraps back to its start marker.
    part.firstPeakIndex = t.loopAll && t.drawWidth > 0
        ? t.startMarkerPx + (t.firstPeakIndex - t.startMarkerPx + from) % t.drawWidth
        : t.firstPeakIndex + from;
    part.fadeInMarkX -= from;
    part.fadeOutMarkX -= from;
    part.clipEndX -= from;
    return paint(part, peaks, view);
}

} // namespace kvx
