#pragma once
// How the clock display keeps its proportions: from the window's outer height (twips) it
// gives the height to snap to, the width to set and the size of the digits. Each setting
// raises a further resize, which applies the same rule to the new size. Pure; any thread.
#include <optional>

namespace kvx {

struct ClockResize
{
    std::optional<int> heightTwips; // outer height to set
    std::optional<int> widthTwips; // outer width to set
    std::optional<double> fontPoints; // size of the display's digits
};

// `titleBarTwips`: the outer minus the inner height, which the display does not cover.
ClockResize clockResizeRule(int outerHeightTwips, int titleBarTwips);

} // namespace kvx
