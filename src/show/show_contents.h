#pragma once
// How much of the operator's work a show holds, to weigh two versions of a show against
// each other (a recovery backup is never replaced by a show with less in it). UI thread.
#include "show/show_data.h"

namespace kvx {

// The cues in the running order plus the player entries that play on them; 0 for a new
// show. A running order that loops is counted up to where it comes back.
int showContentAmount(const ShowData &show);

} // namespace kvx
