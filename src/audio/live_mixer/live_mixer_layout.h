#pragma once
// The live mixer's geometry as pure functions: strip widths, the row of strips, the strips
// inside the viewport, where each part of a strip sits in wide and narrow mode, and the
// master section's buttons. Any thread.
#include <QRect>

namespace kvx::livemixer {

inline constexpr int kWideStrip = 104;
inline constexpr int kNarrowStrip = 63;
inline constexpr int kMasterWidth = 54;
inline constexpr int kStripHeight = 270;
inline constexpr int kClientHeight = 289; // strips plus the scroll bar
inline constexpr int kFaderKnobWidth = 20;
inline constexpr int kFaderKnobHeight = 39;
inline constexpr int kPanKnobWidth = 11;
inline constexpr int kPanKnobHeight = 27;
inline constexpr int kMeterBoxHeight = 169;

inline constexpr int stripWidth(bool narrow)
{
    return narrow ? kNarrowStrip : kWideStrip;
}
inline constexpr int rowWidth(int stripCount, bool narrow)
{
    return stripCount * stripWidth(narrow);
}

// The strips (1-based) inside a viewport `viewportWidth` wide over a row whose left edge
// is `rowLeft` (0 or negative). `last` may pass the strip count.
struct VisibleRange
{
    int first = 1;
    int last = 0;
};
VisibleRange visibleRange(int rowLeft, int viewportWidth, bool narrow);

// Where each part sits inside a strip, and which parts the mode shows.
struct StripParts
{
    QRect fader, pan, meter, mute, solo, fade;
    QRect name, file, saved, cue, current, panText;
    bool wide = true; // pan, fade, saved level, cue and pan text shown
};
StripParts stripParts(bool narrow);

// The master section's buttons, in the order of `MasterButton`.
enum class MasterButton { Wide, Narrow, Link, Save, Restore, CreateCue, Mute, Solo, Add };
inline constexpr int kMasterButtons = 9;
QRect masterButtonRect(MasterButton button);
const char *masterButtonTip(MasterButton button);

} // namespace kvx::livemixer
