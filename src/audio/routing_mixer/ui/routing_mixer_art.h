#pragma once
// The routing mixer's pictures, drawn in code: the 28 x 173 output and master faders and
// the 94 x 28 pan control of the strips. UI thread only.
#include "widgets/knob_art.h"

namespace kvx::routingart {

// A fader: 28 x 173 track, 20 x 39 knob at x 4 over a travel of 134 px.
KnobArt fader();
// The master pan: 94 x 28 track, 12 x 26 knob from x 8 over a travel of 66 px.
KnobArt pan();

} // namespace kvx::routingart
