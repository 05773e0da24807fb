/*
 * Fixed pixel tables and one division give the live mixer its geometry, with no state kept between
 * calls. Strip parts are given relative to their strip, so a caller adds the strip's own offset
 * before it draws or tests a point. The painter and the mouse code both take their rectangles from
 * here, which keeps what is drawn and what can be clicked in step.
 */
#include "audio/live_mixer/live_mixer_layout.h"

namespace kvx::livemixer {

VisibleRange visibleRange(int rowLeft, int viewportWidth, bool narrow)
{
    const int w = stripWidth(narrow);
    // With wide strips of 104, rowLeft -250 and a viewport of 500, first is 250 / 104 + 1 = 3 and
    // last is 750 / 104 + 1 = 8. A right edge exactly on a strip boundary names the strip beyond
    // it too.
    return { -rowLeft / w + 1, (viewportWidth - rowLeft) / w + 1 };
}

StripParts stripParts(bool narrow)
{
    constexpr int kLabelHeight = 14;
    StripParts p;
    p.wide = !narrow;
    // Pan, fade, saved level, cue and pan text keep their places; narrow mode hides them.
    p.pan = QRect(5, 34, 94, 28);
    p.fade = QRect(8, 128, 26, 16);
    p.saved = QRect(6, 223, 60, kLabelHeight);
    p.cue = QRect(7, 192, 60, kLabelHeight);
    p.panText = QRect(6, 67, 36, kLabelHeight);
    if (narrow) {
        p.fader = QRect(5, 67, 38, 178);
        p.meter = QRect(47, 69, 9, kMeterBoxHeight);
        p.mute = QRect(4, 24, 26, 17);
        p.solo = QRect(33, 24, 26, 17);
        p.name = QRect(5, 2, 58, kLabelHeight);
        p.file = QRect(5, 249, 53, kLabelHeight);
        p.current = QRect(24, 46, 32, kLabelHeight);
    } else {
        p.fader = QRect(46, 67, 38, 178);
        p.meter = QRect(88, 69, 9, kMeterBoxHeight);
        p.mute = QRect(4, 87, 34, 17);
        p.solo = QRect(4, 107, 34, 17);
        p.name = QRect(5, 2, 93, kLabelHeight);
        p.file = QRect(7, 249, 90, kLabelHeight);
        p.current = QRect(7, 162, 37, kLabelHeight);
    }
    return p;
}

QRect masterButtonRect(MasterButton button)
{
    // Indexed by the enum's value without a range check, so a new button needs its entry at the
    // same place here and in the tips.
    static const QRect rects[kMasterButtons] = {
        { 8, 8, 17, 17 },   { 32, 8, 17, 17 },  { 8, 33, 41, 25 },
        { 7, 69, 41, 22 },  { 6, 104, 41, 25 }, { 6, 140, 41, 25 },
        { 9, 186, 35, 20 }, { 9, 214, 35, 20 }, { 8, 240, 17, 17 },
    };
    return rects[int(button)];
}

const char *masterButtonTip(MasterButton button)
{
    static const char *const tips[kMasterButtons] = {
        "Show mixer with expanded channels",
        "Show mixer with narrow channels",
        "Automatically save level changes back to parent cue(s)",
        "Save all levels back to parent cue(s)",
        "Restore levels from saved cue(s)",
        "Create new cue and insert player fades based on current levels",
        "Reset all Mute buttons",
        "Reset all Solo buttons",
        "Toggle Solo Add Mode",
    };
    return tips[int(button)];
}

} // namespace kvx::livemixer
