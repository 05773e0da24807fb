#pragma once
// Where the cue list window puts its list, columns and auto-link bar for a window size and
// list font, in twips. Pure arithmetic, so the window and its tests share one rule.
#include "cuelist/cue_list_model.h"

#include <array>

namespace kvx {

struct AppearanceSettings;

struct CueListLayout
{
    static constexpr int kMinInnerWidth = 7485;
    static constexpr int kChrome = 2505; // the window's height that is not list rows

    int outerWidth = 0; // the window, raised to its minimum
    int outerHeight = 0;
    int listWidth = 0;
    int listHeight = 0;
    int progressWidth = 0;
    std::array<int, CueListModel::ColumnCount> columns {};

    // `fontSize` is the list font's size in points (the setting cuelistsize).
    static CueListLayout compute(int outerWidth, int outerHeight, int innerWidth, int fontSize,
                                 int rowCount, const AppearanceSettings &appearance);
};

} // namespace kvx
