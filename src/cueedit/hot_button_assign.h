#pragma once
// Unassigns the hot buttons that carry a cue being deleted, in the show's data, whether or
// not the hot-cue window exists (its index may go to a new cue later). UI thread only.
#include "cueedit/hot_button.h"
#include "platform/containers/array_2d.h"

namespace kvx {

// Caption, font, colour, cue and key go back to an unassigned button's; "Data Only" and
// the spare text stay.
void unassignHotButton(HotButton &button, int32_t backColour);

// Pages 1..5, buttons 0..19; returns how many buttons were unassigned.
int deleteHotButtonCueAssign(Array2D<HotButton> &buttons, int cueIndex);

} // namespace kvx
