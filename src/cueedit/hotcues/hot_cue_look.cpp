/*
 * Chooses a button's back and caption colours from its assignment, the theme and the brightness of
 * its own colour.
 */
#include "cueedit/hotcues/hot_cue_look.h"

namespace kvx {

int32_t fontColor(int32_t colour)
{
    const int r = colour & 0xFF;
    const int g = (colour >> 8) & 0xFF;
    const int b = (colour >> 16) & 0xFF;
    // Pure green sums to 255 but gets black through the g test; pure red gets light grey.
    return (r + g + b >= 400 || g >= 200) ? 0 : kHotDarkEmptyCaption;
}

HotButtonColours hotButtonColours(const HotButton &button, bool darkTheme)
{
    if (!button.cueRef.isEmpty())
        return { button.backColour, fontColor(button.backColour) };
    if (darkTheme)
        return { kHotDarkEmptyBack, kHotDarkEmptyCaption };
    return { kHotLightEmptyBack, kHotLightEmptyCaption };
}

} // namespace kvx
