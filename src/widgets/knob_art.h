#pragma once
// The pictures of the program's picture faders and pan knobs, drawn in code at their
// stored sizes: a track background, a knob, its mask (black inside the knob's outline,
// white around it) and the greyed knob of a locked control. UI thread only.
#include <QImage>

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

} // namespace knobart
} // namespace kvx
