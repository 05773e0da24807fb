#pragma once
// How a hot button is painted: its back and caption colours by the theme, and the caption
// colour that stands out on a chosen back colour. Pure functions; any thread.
#include "cueedit/hot_button.h"

#include <cstdint>

namespace kvx {

// Colours are &H00BBGGRR (red in the low byte).
inline constexpr int32_t hotRgb(int r, int g, int b)
{
    return int32_t(r | (g << 8) | (b << 16));
}
inline constexpr int32_t kHotDarkEmptyBack = hotRgb(60, 60, 60);
inline constexpr int32_t kHotDarkEmptyCaption = hotRgb(200, 200, 200);
inline constexpr int32_t kHotLightEmptyBack = 0xE1D6D5;
inline constexpr int32_t kHotLightEmptyCaption = 0;
inline constexpr int32_t kHotDarkHighlight = hotRgb(192, 0, 0);
inline constexpr int32_t kHotLightHighlight = hotRgb(255, 128, 128);

// Black on bright or green-heavy backs, light grey on the rest.
int32_t fontColor(int32_t colour);

struct HotButtonColours
{
    int32_t back = 0;
    int32_t caption = 0; // also the caption colour under the mouse
};

// A button with a cue shows its own colour; an empty one the theme's.
HotButtonColours hotButtonColours(const HotButton &button, bool darkTheme);

} // namespace kvx
