/*
 * Puts hot buttons back to their unassigned state, either one given button or each button whose
 * reference is the given cue.
 */
#include "cueedit/hot_button_assign.h"

namespace kvx {

void unassignHotButton(HotButton &button, int32_t backColour)
{
    button.fontName = QStringLiteral("MS Sans Serif");
    button.fontSize = 8;
    button.fontItalic = 0;
    button.fontBold = 0;
    button.backColour = backColour;
    button.caption = QStringLiteral("Unassigned");
    button.cueRef.clear();
    button.shortcutKey.clear();
}

int deleteHotButtonCueAssign(Array2D<HotButton> &buttons, int cueIndex)
{
    const QString ref = QString::number(cueIndex);
    int cleared = 0;
    for (int page = 1; page <= 5; ++page) {
        for (int b = 0; b <= 19; ++b) {
            // References are compared as text, so cue 7 matches "7" but not "07"; slots the array
            // lacks are skipped.
            if (!buttons.contains(page, b) || buttons(page, b).cueRef != ref)
                continue;
            unassignHotButton(buttons(page, b), 0xE1D6D5);
            ++cleared;
        }
    }
    return cleared;
}

} // namespace kvx
