/*
 * Draws into 32-bit images from the peaks, markers and view start of the WaveEditor, which it only
 * reads. A full drawing works in layers, background, bars, centre lines, then marker and event
 * lines, and a later layer covers an earlier one. The overview uses a fifth of the wave view's
 * heights: centre rows 90 and 270 become 18 and 54, and mono's 180 becomes 36. The cursor is a
 * separate last step; repainting its column takes it off again. Coordinates may fall outside the
 * image, since pixel drops those.
 */
#include "audio/wave_editor/ui/wave_painter.h"

#include "audio/wave_editor/wave_editor.h"
#include "audio/wave_editor/wave_view_math.h"
#include "platform/numeric/numeric.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvx {

namespace {

// The centre rows of the channel bands: `mono`'s alone, or the left's and the right's. A
// vector, as a braced list in a range-for would die before the loop runs.
std::vector<int> channelRows(int channels, int mono, int left, int right)
{
    return channels == 1 ? std::vector<int> { mono } : std::vector<int> { left, right };
}

constexpr QRgb kBackground = qRgb(64, 64, 64);
constexpr QRgb kChannel1 = qRgb(128, 128, 255);
constexpr QRgb kChannel2 = qRgb(255, 128, 128);
constexpr QRgb kOutsideGrey = qRgb(128, 128, 128);
constexpr QRgb kEnd1 = qRgb(0, 0, 255);
constexpr QRgb kEnd2 = qRgb(255, 0, 0);
constexpr QRgb kStart = qRgb(0, 255, 0);
constexpr QRgb kEndMarker = qRgb(255, 0, 0);
constexpr QRgb kLoopIn = qRgb(128, 255, 255);
constexpr QRgb kLoopOut = qRgb(255, 128, 255);
constexpr QRgb kEvent = qRgb(251, 157, 57);
constexpr QRgb kCursor = qRgb(255, 255, 0);
constexpr QRgb kLoopRegion = qRgb(255, 255, 255);

void pixel(QImage &img, int x, int y, QRgb c)
{
    // The cast treats a row as 32-bit pixels, so the image must have such a format, as filled
    // gives it. The bounds test is what lets the callers pass columns off either side.
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
        reinterpret_cast<QRgb *>(img.scanLine(y))[x] = c;
}

// From (x, y0) towards (x, y1), without the last pixel.
void vline(QImage &img, int x, int y0, int y1, QRgb c)
{
    // Runs either way and leaves out y1: 3 to 6 sets 3, 4, 5, and 6 to 3 sets 6, 5, 4. Equal ends
    // set nothing.
    const int step = y1 >= y0 ? 1 : -1;
    for (int y = y0; y != y1; y += step)
        pixel(img, x, y, c);
}

void hline(QImage &img, int x0, int x1, int y, QRgb c)
{
    const int step = x1 >= x0 ? 1 : -1;
    for (int x = x0; x != x1; x += step)
        pixel(img, x, y, c);
}

int roundedPx(double v)
{
    return int(numeric::roundHalfEven(v));
}

QImage filled(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

// Holds a reference, so the editor must outlive the painter; each drawing reads its state as it is
// at that moment.
WavePainter::WavePainter(const WaveEditor &editor)
    : m_editor(editor)
{
}

QImage WavePainter::emptyWaveView()
{
    QImage img = filled(kWaveWidth, kWaveHeight, kBackground);
    hline(img, 0, 800, 90, kEnd1);
    hline(img, 0, 800, 270, kEnd2);
    return img;
}

QImage WavePainter::emptyOverview()
{
    QImage img = filled(kOverviewWidth, kOverviewHeight, kBackground);
    hline(img, 0, 800, 18, kEnd1);
    hline(img, 0, 800, 54, kEnd2);
    return img;
}

QImage WavePainter::overviewTimeScale()
{
    QImage strip = filled(kOverviewWidth, 17, kTimeStripBack);
    QPainter p(&strip);
    p.setPen(QColor(kTimeStripInk));
    for (int i = 0; i <= 9; ++i) {
        p.drawLine(80 * i, 0, 80 * i, 16);
        for (int j = 1; j <= 9; ++j)
            p.drawLine(80 * i + 10 * j, 10, 80 * i + 10 * j, 16);
    }
    return strip;
}

void WavePainter::waveBar(QImage &img, int x, int32_t p) const
{
    const WavePeakData &pk = m_editor.peaks();
    const WaveMarkerSet &m = m_editor.markers();
    // Both ends belong to the range, so the bars at the Start and End points are coloured.
    const bool inRange = m.mark(WaveMarker::Start) <= p && p <= m.mark(WaveMarker::End);
    const int traces = pk.channels() == 1 ? 1 : 2;
    for (int t = 1; t <= traces; ++t) {
        const QRgb colour = inRange ? (t == 1 ? kChannel1 : kChannel2) : kOutsideGrey;
        const QRgb ends = inRange ? (t == 1 ? kEnd1 : kEnd2) : kOutsideGrey;
        vline(img, x, pk.top(t, p), pk.bottom(t, p), colour);
        // The tips go on after the body, which would cover the top one. The bottom one also fills
        // the pixel vline leaves out, so a point whose top equals its bottom still shows a dot.
        pixel(img, x, pk.top(t, p), ends);
        pixel(img, x, pk.bottom(t, p), ends);
    }
}

void WavePainter::drawWaveView(QImage &img) const
{
    img.fill(kBackground);
    const WavePeakData &pk = m_editor.peaks();
    const WaveMarkerSet &m = m_editor.markers();
    const int32_t n = pk.pointCount();
    const int32_t v = m_editor.viewStart;
    // Bars end at point n when the data is shorter than the view. Otherwise the loop reaches x =
    // 800, which pixel drops in an image of kWaveWidth.
    const int last = n < kWaveWidth ? n : kWaveWidth;
    for (int x = 0; x <= last; ++x)
        waveBar(img, x, v + x);
    const bool mono = pk.channels() == 1;
    const std::initializer_list<int> monoCentres { 180 }, stereoCentres { 90, 270 };
    for (int y : mono ? monoCentres : stereoCentres) {
        hline(img, 0, 800, y, y == 270 ? kChannel2 : kChannel1);
        const int32_t start = m.mark(WaveMarker::Start), end = m.mark(WaveMarker::End);
        // With viewStart 100 and Start 250, columns 0 to 149 turn grey.
        if (v < start)
            hline(img, 0, std::min(start - v, 800), y, kOutsideGrey);
        // End may lie left of the view; hline then starts at a negative column and pixel drops
        // that stretch.
        if (end < v + 800)
            hline(img, end - v, 800, y, kOutsideGrey);
        if (n < 800) {
            hline(img, n, 800, y, kOutsideGrey);
            vline(img, n, 0, 361, kOutsideGrey);
        }
    }
    if (!mono)
        hline(img, 0, 800, 180, kOutsideGrey);
    drawWaveMarkers(img);
}

void WavePainter::waveMarkerAt(QImage &img, int32_t mark, QRgb colour, bool leftOpen) const
{
    const int32_t v = m_editor.viewStart;
    // leftOpen decides about a mark right at the view start: with viewStart 100, a mark at 100 is
    // drawn in column 0 if leftOpen is false and not at all if it is true.
    const bool inside = leftOpen ? v < mark && mark <= v + 800 : v <= mark && mark < v + 800;
    if (inside)
        vline(img, mark - v, 0, 361, colour);
}

void WavePainter::drawWaveMarkers(QImage &img) const
{
    const WaveMarkerSet &m = m_editor.markers();
    // Where marks share a column the last one drawn shows: events over loops, loops over End, End
    // over Start.
    waveMarkerAt(img, m.mark(WaveMarker::Start), kStart, false);
    waveMarkerAt(img, m.mark(WaveMarker::End), kEndMarker, true);
    for (int loop : { 1, 2 }) {
        if (m.loopType(loop) == 0)
            continue;
        waveMarkerAt(img, m.mark(WaveMarkerSet::loopIn(loop)), kLoopIn, false);
        waveMarkerAt(img, m.mark(WaveMarkerSet::loopOut(loop)), kLoopOut, false);
    }
    // The first mark below 1 ends the list: marks {120, 300, 0, 50} give two lines.
    for (int i = 0; i < 16 && m_editor.eventMarks()[size_t(i)] >= 1; ++i)
        waveMarkerAt(img, m_editor.eventMarks()[size_t(i)], kEvent, false);
}

void WavePainter::drawWaveCursor(QImage &img, int x) const
{
    vline(img, x, 0, kWaveHeight, kCursor);
}

void WavePainter::repaintWaveColumn(QImage &img, int32_t point, int x, bool redrawMarkers) const
{
    const WavePeakData &pk = m_editor.peaks();
    const WaveMarkerSet &m = m_editor.markers();
    const int32_t n = pk.pointCount();
    // A point past the data counts as the last one, n, for its bar and for the marker test below.
    point = std::min(point, n);
    vline(img, x, 0, 361, kBackground);
    waveBar(img, x, point);
    const bool inRange = m.mark(WaveMarker::Start) <= point && point <= m.mark(WaveMarker::End);
    if (pk.channels() == 1) {
        // Erasing the column took the centre line with it, so its pixel is put back in the colour
        // of the range.
        pixel(img, x, 180, inRange ? kChannel1 : kOutsideGrey);
    } else {
        pixel(img, x, 90, inRange ? kChannel1 : kOutsideGrey);
        pixel(img, x, 270, inRange ? kChannel2 : kOutsideGrey);
        hline(img, 0, 800, 180, kOutsideGrey);
    }
    if (n < 800) {
        for (int y : channelRows(pk.channels(), 180, 90, 270))
            hline(img, n, 800, y, kOutsideGrey);
    }
    // A marker line in this column stays erased if redrawMarkers is false.
    if (!redrawMarkers)
        return;
    const auto at = [&](int32_t mark, QRgb c) {
        if (point == mark)
            vline(img, x, 0, 361, c);
    };
    at(m.mark(WaveMarker::Start), kStart);
    at(m.mark(WaveMarker::End), kEndMarker);
    for (int loop : { 1, 2 }) {
        if (m.loopType(loop) == 0)
            continue;
        at(m.mark(WaveMarkerSet::loopIn(loop)), kLoopIn);
        at(m.mark(WaveMarkerSet::loopOut(loop)), kLoopOut);
    }
    for (int i = 0; i < 16 && m_editor.eventMarks()[size_t(i)] >= 1; ++i)
        at(m_editor.eventMarks()[size_t(i)], kEvent);
}

QRgb WavePainter::overviewColour(int trace, double pos, bool byPoint) const
{
    // By column (full drawing) the marks are turned into columns first; by point (column
    // repaint) the point is compared with the marks themselves.
    const WaveMarkerSet &m = m_editor.markers();
    const double scale = m_editor.peaks().overviewScale();
    const auto at = [&](WaveMarker w) {
        return byPoint ? double(m.mark(w)) : double(WaveViewMath::overviewColumn(m.mark(w), scale));
    };
    if (pos < at(WaveMarker::Start) || pos > at(WaveMarker::End))
        return kOutsideGrey;
    // Loop ends are left out: by point, with loop in 200 and out 500, point 200 keeps the channel
    // colour and 201 turns white.
    for (int loop : { 1, 2 }) {
        if (m.loopType(loop) != 0 && at(WaveMarkerSet::loopIn(loop)) < pos
            && pos < at(WaveMarkerSet::loopOut(loop)))
            return kLoopRegion;
    }
    return trace == 2 ? kChannel2 : kChannel1;
}

void WavePainter::overviewBars(QImage &img, int x, int32_t q, int32_t colourPos, bool byPoint) const
{
    const WavePeakData &pk = m_editor.peaks();
    const int traces = pk.channels() == 1 ? 1 : 2;
    for (int t = 1; t <= traces; ++t) {
        const QRgb c = overviewColour(t, colourPos, byPoint);
        vline(img, x, roundedPx(pk.top(t, q) / 5.0), roundedPx(pk.bottom(t, q) / 5.0), c);
        // The full drawing adds its centre lines afterwards; a column repaint has no such step and
        // needs the pixel here.
        if (byPoint)
            pixel(img, x, traces == 1 ? 36 : (t == 1 ? 18 : 54), c);
    }
}

void WavePainter::drawOverview(QImage &img) const
{
    img.fill(kBackground);
    const WavePeakData &pk = m_editor.peaks();
    const WaveMarkerSet &m = m_editor.markers();
    const int32_t n = pk.pointCount();
    const double scale = pk.overviewScale();
    const int last = n < 800 ? n : 800;
    // Each column stands for one point, not the peak of its span: at a scale of 12.5, column 3
    // shows point 37.
    for (int x = 0; x <= last; ++x)
        overviewBars(img, x, int32_t(std::floor(x * scale)), x, false);
    const auto col = [&](WaveMarker w) {
        return WaveViewMath::overviewColumn(m.mark(w), scale);
    };
    const bool mono = pk.channels() == 1;
    for (int y : channelRows(pk.channels(), 36, 18, 54)) {
        hline(img, 0, 799, y, y == 54 ? kChannel2 : kChannel1);
        // Order matters: grey covers the channel colour outside the range, and the loop's white
        // goes over both.
        hline(img, 0, col(WaveMarker::Start), y, kOutsideGrey);
        hline(img, col(WaveMarker::End), 799, y, kOutsideGrey);
        for (int loop : { 1, 2 }) {
            const int out = col(WaveMarkerSet::loopOut(loop));
            if (m.loopType(loop) != 0 && (mono || out >= 1))
                hline(img, col(WaveMarkerSet::loopIn(loop)), out, y, kLoopRegion);
        }
        if (n < 800)
            hline(img, n, 799, y, kOutsideGrey);
    }
    if (n < 800)
        vline(img, n, 0, 73, kOutsideGrey);
    drawOverviewMarkers(img);
}

void WavePainter::drawOverviewMarkers(QImage &img) const
{
    const WaveMarkerSet &m = m_editor.markers();
    const double scale = m_editor.peaks().overviewScale();
    const auto line = [&](int32_t mark, QRgb c) {
        vline(img, WaveViewMath::overviewColumn(mark, scale), 0, 73, c);
    };
    line(m.mark(WaveMarker::Start), kStart);
    line(m.mark(WaveMarker::End), kEndMarker);
    for (int loop : { 1, 2 }) {
        if (m.loopType(loop) == 0)
            continue;
        line(m.mark(WaveMarkerSet::loopIn(loop)), kLoopIn);
        line(m.mark(WaveMarkerSet::loopOut(loop)), kLoopOut);
    }
    for (int i = 0; i < 16 && m_editor.eventMarks()[size_t(i)] >= 1; ++i)
        line(m_editor.eventMarks()[size_t(i)], kEvent);
}

void WavePainter::drawOverviewCursor(QImage &img, int x) const
{
    vline(img, x, 0, kOverviewHeight, kCursor);
}

void WavePainter::repaintOverviewColumn(QImage &img, int32_t point, int x) const
{
    const int32_t n = m_editor.peaks().pointCount();
    point = std::min(point, n);
    vline(img, x, 0, 73, kBackground);
    overviewBars(img, x, point, point, true);
    if (n < 800) {
        for (int y : channelRows(m_editor.peaks().channels(), 36, 18, 54))
            hline(img, n, 799, y, kOutsideGrey);
        vline(img, n, 0, 73, kOutsideGrey);
    }
    // Many points can share an overview column, so a marker here need not sit at `point`; drawing
    // all of them restores any that was erased.
    drawOverviewMarkers(img);
}

void WavePainter::drawWaveTimeStrip(QImage &strip) const
{
    strip.fill(kTimeStripBack);
    const int32_t n = m_editor.peaks().pointCount();
    const int last = n < 800 ? n : 800;
    for (int x = 0; x <= last; ++x) {
        const int32_t p = m_editor.viewStart + x;
        // Points are hundredths of a second, so 100 is a full second. With viewStart 250, column
        // 50 is point 300 and gets the long tick, column 10 is point 260 and gets the short one.
        // The lines run upwards from row 25 and stop short of rows 3 and 13.
        if (p % 100 == 0)
            vline(strip, x, 25, 3, kTimeStripInk);
        else if (p % 10 == 0)
            vline(strip, x, 25, 13, kTimeStripInk);
    }
    if (n < 800)
        vline(strip, n, 0, 25, kTimeStripInk);
}

} // namespace kvx
