#pragma once
// Checks that the chains of indexes a show file carries end: the running order from the
// header cue, and the MIDI and MSC event chains of the cues on it. A file whose chain comes
// back on itself is refused, since every walk along it would never end. UI thread.
#include "show/show_data.h"

namespace kvx {

// False when one of the chains loops.
bool showChainsEnd(const ShowData &show);

} // namespace kvx
