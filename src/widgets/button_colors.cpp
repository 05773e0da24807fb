#include "widgets/button_colors.h"

#include <array>
#include <cmath>

namespace kvx {

namespace {

// The classic ("Windows Standard") desktop scheme, indexes 0 to 30.
constexpr std::array<ColorRef, 31> kClassicColors = {
    rgbColor(212, 208, 200), // 0 scroll bar
    rgbColor(58, 110, 165), // 1 background (desktop)
    rgbColor(10, 36, 106), // 2 active caption
    rgbColor(128, 128, 128), // 3 inactive caption
    rgbColor(212, 208, 200), // 4 menu
    rgbColor(255, 255, 255), // 5 window
    rgbColor(0, 0, 0), // 6 window frame
    rgbColor(0, 0, 0), // 7 menu text
    rgbColor(0, 0, 0), // 8 window text
    rgbColor(255, 255, 255), // 9 caption text
    rgbColor(212, 208, 200), // 10 active border
    rgbColor(212, 208, 200), // 11 inactive border
    rgbColor(128, 128, 128), // 12 application workspace
    rgbColor(10, 36, 106), // 13 highlight
    rgbColor(255, 255, 255), // 14 highlight text
    rgbColor(212, 208, 200), // 15 button face
    rgbColor(128, 128, 128), // 16 button shadow
    rgbColor(128, 128, 128), // 17 grey text
    rgbColor(0, 0, 0), // 18 button text
    rgbColor(212, 208, 200), // 19 inactive caption text
    rgbColor(255, 255, 255), // 20 button highlight
    rgbColor(64, 64, 64), // 21 3D dark shadow
    rgbColor(212, 208, 200), // 22 3D light
    rgbColor(0, 0, 0), // 23 info text
    rgbColor(255, 255, 225), // 24 info background
    rgbColor(181, 181, 181), // 25 (unused slot)
    rgbColor(0, 0, 128), // 26 hot-tracking
    rgbColor(166, 202, 240), // 27 gradient active caption
    rgbColor(192, 192, 192), // 28 gradient inactive caption
    rgbColor(49, 106, 197), // 29 menu highlight
    rgbColor(236, 233, 216), // 30 menu bar
};

int clampChannel(double v, bool up)
{
    const double r = std::nearbyint(v);
    if (up && r > 255)
        return 255;
    if (!up && r < 0)
        return 0;
    return int(r);
}

} // namespace

ColorRef sysColor(int index)
{
    if (index < 0 || index >= int(kClassicColors.size()))
        return 0;
    return kClassicColors[size_t(index)];
}

ColorRef translateColor(ColorRef c)
{
    switch (c >> 24) {
    case 0x00:
        return c;
    case 0x02: // palette-relative colour: with no palette the RGB part stands
        return c & 0x00FFFFFFu;
    case 0x80:
        if ((c & 0x00FFFF00u) == 0 && (c & 0xFF) < kClassicColors.size())
            return kClassicColors[c & 0xFF];
        return kInvalidColor;
    default:
        return kInvalidColor;
    }
}

ColorRef shiftColor(ColorRef c, float amount)
{
    const double delta = double(amount) * 255.0;
    const bool up = amount > 0;
    return rgbColor(clampChannel(redOf(c) + delta, up), clampChannel(greenOf(c) + delta, up),
                    clampChannel(blueOf(c) + delta, up));
}

ColorRef averageColors(ColorRef a, ColorRef b)
{
    auto avg = [](int x, int y) {
        return int(std::nearbyint((x + y) / 2.0));
    };
    return rgbColor(avg(redOf(a), redOf(b)), avg(greenOf(a), greenOf(b)),
                    avg(blueOf(a), blueOf(b)));
}

} // namespace kvx
