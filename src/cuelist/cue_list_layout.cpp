/*
 * Computes the sizes of the cue list window and its columns from a window size, a font size and a
 * row count, in one pass and without touching a window.
 */
#include "cuelist/cue_list_layout.h"

#include "show/settings/appearance_settings.h"

#include <algorithm>

namespace kvx {

CueListLayout CueListLayout::compute(int outerWidth, int outerHeight, int innerWidth, int fontSize,
                                     int rowCount, const AppearanceSettings &a)
{
    CueListLayout l;
    const int frame = outerWidth - innerWidth;
    l.outerHeight = std::max(outerHeight, kChrome + 100 * fontSize);
    // The frame keeps its width when the window is raised to the minimum: 7600 outside and 7000
    // inside give a frame of 600, so 8085 outside.
    if (innerWidth <= kMinInnerWidth) {
        innerWidth = kMinInnerWidth;
        outerWidth = frame + kMinInnerWidth;
    }
    l.outerWidth = outerWidth;
    l.listWidth = innerWidth;
    l.listHeight = l.outerHeight - 2000;
    l.progressWidth = innerWidth - 15;

    using M = CueListModel;
    const int s = fontSize;
    l.columns[M::Marker] = 22 * s;
    l.columns[M::Cue] = 87 * s * (a.colCue != 0 ? 1 : 0);
    l.columns[M::Link] = 87 * s * (a.colLink != 0 ? 1 : 0);
    l.columns[M::ArrayPos] = 0;
    l.columns[M::Time] = 65 * s * (a.colTime != 0 ? 1 : 0);
    l.columns[M::Page] = 65 * s * (a.colPage != 0 ? 1 : 0);
    l.columns[M::Mem] = 65 * s * (a.colMem != 0 ? 1 : 0);
    // A vertical scroll bar takes room from the description when the rows overflow.
    const int margin = kChrome + 25 * s * rowCount > l.outerHeight ? 350 : 80;
    int others = 0;
    for (int c = 0; c < M::ColumnCount; ++c)
        if (c != M::Description)
            others += l.columns[size_t(c)];
    // The description takes what is left. At font size 10 with all columns shown the others need
    // 3910, so a list of 7485 leaves 3495 with the small margin.
    l.columns[M::Description] = std::max(l.listWidth - others - margin, 0);
    return l;
}

} // namespace kvx
