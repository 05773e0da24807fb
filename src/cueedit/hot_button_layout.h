#pragma once
// Geometry of the hot-cue window, kept with the show (twips). Plain data; UI thread.
#include <cstdint>

namespace kvx {

struct HotButtonLayout
{
    int16_t buttonHeight = 0;
    int16_t buttonWidth = 0;
    int16_t windowHeight = 0;
    int16_t windowWidth = 0;
    int16_t column1Left = 0;
    int16_t column2Left = 0;
    int16_t column3Left = 0;
    int16_t row1Top = 0;
    int16_t row2Top = 0;
    int16_t row3Top = 0;
    int16_t row4Top = 0;
    int16_t reserved = 0;
    int16_t columnPitch = 0;
    int16_t rowPitch = 0;

    bool operator==(const HotButtonLayout &) const = default;
};

} // namespace kvx
