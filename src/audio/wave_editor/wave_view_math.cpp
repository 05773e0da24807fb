/*
 * Computes where an 800-point window stands over a file of n points, and converts between frames,
 * points and overview columns. Starts that would run past the end are pulled back to n - 800, or
 * to 0 in a shorter file.
 */
#include "audio/wave_editor/wave_view_math.h"

#include "platform/numeric/numeric.h"

#include <algorithm>

namespace kvx {

double WaveViewMath::overviewScale(int32_t n)
{
    return n < kViewWidth ? 1.0 : double(n) / kViewWidth;
}

int32_t WaveViewMath::scrollMaximum(int32_t n)
{
    return n < kViewWidth + 1 ? 0 : (n - kViewWidth) / 10;
}

int32_t WaveViewMath::scrollStep(int32_t maximum)
{
    return maximum >= 1 ? int32_t(numeric::roundHalfEven(maximum / 10.0)) : maximum;
}

int32_t WaveViewMath::scrolledViewStart(int32_t value, int32_t maximum, int32_t n)
{
    // Ten-point steps rarely end exactly on the last window. With n = 1234 the maximum is 43, and
    // value 43 gives 434 instead of 430, so the last points can be reached.
    if (value == maximum && n > kViewWidth)
        return n - kViewWidth;
    return value * 10;
}

int32_t WaveViewMath::overviewClickStart(double x, double scale, int32_t n)
{
    int32_t s = int32_t(numeric::roundHalfEven(x * scale - kViewWidth / 2));
    if (s + kViewWidth > n)
        s = n - kViewWidth;
    // In a file shorter than the view the step above leaves s negative.
    return std::max(s, 0);
}

int32_t WaveViewMath::jumpViewStart(int32_t t, int32_t n)
{
    if (t < kViewWidth / 2)
        return 0;
    if (t + kViewWidth >= n)
        return std::max(n - kViewWidth, 0);
    return t - kViewWidth / 2;
}

int32_t WaveViewMath::viewStartForMark(int32_t m, int32_t viewStart, int32_t n)
{
    // A mark exactly on the left edge fails this test, but the next one usually returns the same
    // start.
    if (viewStart < m && m < viewStart + kViewWidth)
        return viewStart;
    if (m + kViewWidth < n)
        return m;
    return n <= kViewWidth ? 0 : n - kViewWidth;
}

int32_t WaveViewMath::pageTurnStart(int32_t p, int32_t n)
{
    return p + kViewWidth <= n ? p : std::max(n - kViewWidth, 0);
}

int32_t WaveViewMath::overviewColumn(int32_t point, double scale)
{
    return scale > 0 ? int32_t(numeric::roundHalfEven(point / scale)) : point;
}

int32_t WaveViewMath::pointOfFrames(double frames, int32_t framesPerHundredth)
{
    return framesPerHundredth > 0 ? int32_t(numeric::roundHalfEven(frames / framesPerHundredth))
                                  : 0;
}

int32_t WaveViewMath::markOfFrames(double frames, int32_t sampleRate)
{
    return sampleRate > 0 ? int32_t(numeric::roundHalfEven(frames / sampleRate * 100.0)) : 0;
}

} // namespace kvx
