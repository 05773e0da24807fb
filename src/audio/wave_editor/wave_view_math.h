#pragma once
// Where the eight-second wave view stands in a file of n points (one per hundredth):
// the scroll range and step, the overview scale, the view after a scroll, an overview
// click, a jump or a page turn. Pure functions; any thread.
#include <cstdint>

namespace kvx {

class WaveViewMath
{
public:
    static constexpr int32_t kViewWidth = 800; // points shown, one per pixel column

    // Points per overview column: 1 below 800 points, else n / 800 (not rounded).
    static double overviewScale(int32_t n);
    // The scroll maximum (one step is ten points) and the control's step setting.
    static int32_t scrollMaximum(int32_t n);
    static int32_t scrollStep(int32_t maximum);
    // The view start for a scroll value; the last value shows the last 800 points.
    static int32_t scrolledViewStart(int32_t value, int32_t maximum, int32_t n);
    // The view start that centres an overview click at column x.
    static int32_t overviewClickStart(double x, double scale, int32_t n);
    // The view start of a jump to point t: t centred, kept inside the file.
    static int32_t jumpViewStart(int32_t t, int32_t n);
    // The view start that brings mark m into view, keeping it when it shows already.
    static int32_t viewStartForMark(int32_t m, int32_t viewStart, int32_t n);
    // The view start after playback ran past the right edge at point p.
    static int32_t pageTurnStart(int32_t p, int32_t n);
    // The overview column of a point.
    static int32_t overviewColumn(int32_t point, double scale);
    // A position in hundredths of `frames`, halves to even.
    static int32_t pointOfFrames(double frames, int32_t framesPerHundredth);
    // A marker's mark: frames / rate x 100, halves to even.
    static int32_t markOfFrames(double frames, int32_t sampleRate);
};

} // namespace kvx
