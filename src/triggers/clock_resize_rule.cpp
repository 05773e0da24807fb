#include "triggers/clock_resize_rule.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// Digits smaller than this cannot be read and make no valid font.
constexpr double kMinimumPoints = 1.0;

int twips(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

ClockResize clockResizeRule(int outerHeightTwips, int titleBarTwips)
{
    ClockResize r;
    int h = outerHeightTwips;
    // Heights that would make a cramped two-line look snap to one that fits the digits.
    if (h > 1000 && h < 1400) {
        h = 1230;
        r.heightTwips = h;
    }
    const auto font = [&r](double points) {
        r.fontPoints = std::max(kMinimumPoints, points);
    };
    if (h > 1000 && h < 1600) {
        r.widthTwips = twips(h * 2.5);
        font(double(std::max(0, h - titleBarTwips)) / 21.0);
    } else if (h > 1600) {
        r.widthTwips = twips(h * 2.7);
        font(h / 30.0);
    } else if (h < 1000) {
        r.widthTwips = twips(h * 2.2);
        font(h / 50.0);
    }
    return r;
}

} // namespace kvx
