#pragma once
// Where the hot-cue buttons stand: pitches from the window's client area and the place of
// each button of the main and the static grid, in twips. Computed in full integers and
// stored in the show's 16-bit layout record clamped, so a huge window cannot wrap the
// record. Pure functions; UI thread.
#include "cueedit/hot_button_layout.h"

#include <array>
#include <cstdint>

namespace kvx {

// A value for the 16-bit layout record: beyond its range it stays at the limit.
int16_t layoutField(long long value);

struct HotButtonPlace
{
    int left = 0;
    int top = 0;
};

struct HotGridPlaces
{
    int buttonWidth = 0;
    int buttonHeight = 0;
    std::array<HotButtonPlace, 20> main {};
    std::array<HotButtonPlace, 20> statics {};
};

// The smallest window the layout accepts (twips).
inline constexpr int kHotMinWindowHeight = 1500;
inline constexpr int kHotMinWindowWidth = 80;

// Lays the grids out over a client area of gridWidth by gridHeight (the status bar taken
// off) and writes the pitches, lefts and tops into `layout`.
HotGridPlaces fitHotButtons(HotButtonLayout &layout, int gridWidth, int gridHeight,
                            bool staticShown, bool vertical);

} // namespace kvx
