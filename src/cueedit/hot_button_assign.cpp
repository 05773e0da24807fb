#include "cueedit/hot_button_assign.h"

namespace kvx {

int deleteHotButtonCueAssign(Array2D<HotButton> &buttons, int cueIndex)
{
    const QString ref = QString::number(cueIndex);
    int cleared = 0;
    for (int page = 1; page <= 5; ++page) {
        for (int b = 0; b <= 19; ++b) {
            if (!buttons.contains(page, b) || buttons(page, b).cueRef != ref)
                continue;
            HotButton &h = buttons(page, b);
            // Caption, look and key go; "Data Only" and the spare text stay.
            h.fontName = QStringLiteral("MS Sans Serif");
            h.fontSize = 8;
            h.fontItalic = 0;
            h.fontBold = 0;
            h.backColour = 0xE1D6D5;
            h.caption = QStringLiteral("Unassigned");
            h.cueRef.clear();
            h.shortcutKey.clear();
            ++cleared;
        }
    }
    return cleared;
}

} // namespace kvx
