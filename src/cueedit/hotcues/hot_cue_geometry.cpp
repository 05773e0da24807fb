/*
 * Divides the client area into four columns and five rows and works out a place for each button of
 * the main and static grids. With the static grid shown, each grid gets half the area: side by
 * side when vertical is set, otherwise one above the other.
 */
#include "cueedit/hotcues/hot_cue_geometry.h"

#include <algorithm>
#include <cmath>

namespace kvx {

int16_t layoutField(long long value)
{
    return int16_t(std::clamp<long long>(value, -32768, 32767));
}

namespace {

// Rounds halves to the even neighbour, as the layout always has.
int halfEven(double v)
{
    return int(std::nearbyint(v));
}

} // namespace

HotGridPlaces fitHotButtons(HotButtonLayout &l, int gridWidth, int gridHeight, bool staticShown,
                            bool vertical)
{
    const auto floorDiv = [](double v) {
        return int(std::floor(v));
    };
    int rowPitch = floorDiv(gridHeight / 5.0);
    int columnPitch = floorDiv(gridWidth / 4.0);
    // For a width of 403 the pitch is 400 / 4 / 2 = 50: main columns start at 0, 50, 100 and 150,
    // and the static ones at 204 (204.5 rounded to even).
    if (staticShown && vertical)
        columnPitch = floorDiv((gridWidth - 3) / 4.0 / 2.0);
    else if (staticShown)
        rowPitch = floorDiv((gridHeight - 3) / 5.0 / 2.0);

    HotGridPlaces g;
    g.buttonWidth = columnPitch + 1; // neighbours overlap by one twip
    g.buttonHeight = rowPitch + 1;
    const int staticLeft = halfEven(gridWidth / 2.0 + 3);
    const int staticTop = halfEven(gridHeight / 2.0 + 3);
    for (int b = 0; b < 20; ++b) {
        const int column = b % 4;
        const int row = b / 4;
        g.main[size_t(b)] = { column * columnPitch, row * rowPitch };
        if (vertical)
            g.statics[size_t(b)] = { staticLeft + column * columnPitch, row * rowPitch };
        else
            g.statics[size_t(b)] = { column * columnPitch, staticTop + row * rowPitch };
    }
    l.rowPitch = layoutField(rowPitch);
    l.columnPitch = layoutField(columnPitch);
    l.buttonHeight = layoutField(g.buttonHeight);
    l.buttonWidth = layoutField(g.buttonWidth);
    // The first column and row start at 0 and have no field. The 2LL factors widen the product
    // before layoutField clamps it, so it cannot overflow int.
    l.column1Left = layoutField(columnPitch);
    l.column2Left = layoutField(2LL * columnPitch);
    l.column3Left = layoutField(3LL * columnPitch);
    l.row1Top = layoutField(rowPitch);
    l.row2Top = layoutField(2LL * rowPitch);
    l.row3Top = layoutField(3LL * rowPitch);
    l.row4Top = layoutField(4LL * rowPitch);
    return g;
}

} // namespace kvx
