#pragma once
// The cue list windows' colours as Qt draws them, from 0xRRGGBB values and from the
// Windows colour values that settings and cues store. UI thread.
#include "cuelist/cue_list_colours.h"

#include <QColor>

namespace kvx {

inline QColor colourOfRgb(uint32_t rgb)
{
    return QColor(QRgb(rgb));
}

inline QColor colourOfStored(int32_t stored)
{
    return colourOfRgb(rgbOfStored(stored));
}

} // namespace kvx
