#pragma once
// Cues as many tests of the whole program lay them out.
#include "show/show_data.h"

namespace kvx::test {

// Cues 1..count linked after the show's cue 0 in list order, numbered "1.00", "2.00" ...
inline void chainCues(ShowData &show, int count)
{
    show.cueArray.resize(size_t(count) + 1);
    for (int i = 0; i <= count; ++i) {
        CueRecord &c = show.cueArray[size_t(i)];
        if (i > 0) {
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            c.prevCue = int16_t(i - 1);
        }
        c.nextCue = int16_t(i == count ? NO_NEXT_CUE : i + 1);
        c.listRow = int16_t(i + 1);
    }
}

} // namespace kvx::test
