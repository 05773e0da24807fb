#pragma once
// The pictures of the program's picture faders and pan knobs, drawn in code at their
// stored sizes: a track background, a knob, its mask (black inside the knob's outline,
// white around it) and the greyed knob of a locked control. UI thread only.
#include <QColor>
#include <QImage>
#include <QRect>

namespace kvx {

struct KnobArt
{
    QImage background;
    QImage knob;
    QImage mask;
    QImage disabledKnob;
};

namespace knobart {

// A vertical fader: 43 x 128 track, 27 x 11 knob.
KnobArt playerFader();
// A horizontal pan knob: 64 x 20 track, 11 x 16 knob.
KnobArt panKnob();

// What the windows' own faders and knobs vary: their colours and the knob's corners.
struct KnobStyle
{
    QColor outline;
    QColor face;
    QColor grip;
    QColor disabledFace;
    QColor disabledGrip;
    bool rounded = false;
};
// A knob of `size` with a grip line across it (vertical: a fader's, drawn level), white
// outside its outline so that AND-ing it onto a whitened area leaves only the knob.
void drawKnob(KnobArt &art, QSize size, bool vertical, const KnobStyle &style);

// A fader track: `slot` filled black, and a scale mark every tenth of the travel from
// `firstMark` down `markTravel` px, as short lines over [leftX0, leftX1] and
// [rightX0, rightX1].
struct TrackStyle
{
    QSize size;
    QColor fill;
    QRect slot;
    QColor marks;
    int firstMark = 0;
    int markTravel = 0;
    int leftX0 = 0, leftX1 = 0, rightX0 = 0, rightX1 = 0;
};
QImage faderTrack(const TrackStyle &style);
// A pan track: `slot` filled black and a centre mark from the top down to `markBottom`.
QImage panTrack(QSize size, QColor fill, QRect slot, QColor mark, int markBottom);

} // namespace knobart
} // namespace kvx
