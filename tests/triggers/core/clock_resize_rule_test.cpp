// The clock display's proportions: snapped heights, widths and digit sizes by height.
#include "triggers/clock_resize_rule.h"

#include <gtest/gtest.h>

namespace kvx {
namespace {

TEST(ClockResizeRule, HeightBandsGiveTheirWidthAndDigits)
{
    constexpr int kTitle = 300; // twips of title bar above the display
    struct Case
    {
        int height;
        std::optional<int> snapTo, width;
        std::optional<double> points;
    };
    const Case cases[] = {
        { 800, {}, 1760, 16.0 }, // below 1000: 2.2 wide, height / 50
        { 1000, {}, {}, {} }, // the band edges change nothing
        { 1001, 1230, 3075, (1230 - kTitle) / 21.0 }, // snapped, then the 2.5 band
        { 1399, 1230, 3075, (1230 - kTitle) / 21.0 },
        { 1230, 1230, 3075, (1230 - kTitle) / 21.0 }, // the same height: no further resize
        { 1500, {}, 3750, (1500 - kTitle) / 21.0 }, // digits follow the display's height
        { 1600, {}, {}, {} },
        { 2000, {}, 5400, 2000 / 30.0 }, // about 66.7 points
        { 20, {}, 44, 1.0 }, // digits never shrink below one point
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        const ClockResize r = clockResizeRule(c.height, kTitle);
        EXPECT_EQ(r.heightTwips, c.snapTo);
        EXPECT_EQ(r.widthTwips, c.width);
        ASSERT_EQ(r.fontPoints.has_value(), c.points.has_value());
        if (c.points) {
            EXPECT_NEAR(*r.fontPoints, *c.points, 1e-9);
        }
    }
}

} // namespace
} // namespace kvx
