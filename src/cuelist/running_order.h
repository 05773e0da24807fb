#pragma once
// Walks the running order from the header cue's next cue to its end. A chain that loops
// or leads outside the array ends the walk instead of hanging. Any thread that owns the
// array; the cue list uses it on the UI thread.
#include "cuelist/cue_record.h"

#include <vector>

namespace kvx {

// Calls `visit(index, cue)` for each cue in order; a visit returning true stops the walk.
template<typename Cues, typename Visit> void walkRunningOrder(Cues &cues, Visit visit)
{
    if (cues.empty())
        return;
    int guard = 0;
    for (int i = cues[0].nextCue; i > 0 && size_t(i) < cues.size() && guard++ < int(cues.size());
         i = cues[size_t(i)].nextCue) {
        if (visit(i, cues[size_t(i)]))
            return;
    }
}

} // namespace kvx
