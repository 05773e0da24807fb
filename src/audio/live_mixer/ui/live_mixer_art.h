#pragma once
// The live mixer's pictures, drawn in code at their fixed sizes: the 38 x 178 fader with
// its 20 x 39 knob, the 94 x 28 pan with its 11 x 27 knob, the wide and narrow strip
// backgrounds, the lit meter and the master section. UI thread only.
#include "widgets/knob_art.h"

#include <QImage>

namespace kvx::liveart {

KnobArt fader();
KnobArt pan();
// A strip's body, 104 x 270 wide or 63 x 270 narrow, with the empty meter and the dark
// wells of the level, cue, pan and file texts drawn in; its face, and the wells' face.
QImage stripBackground(bool narrow);
QColor stripFace();
QColor labelWell();
// The lit meter bar, 3 x 166: red at the top, yellow, then green.
QImage meterOn();

} // namespace kvx::liveart
