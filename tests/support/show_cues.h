#pragma once
// Cues as many tests of the whole program lay them out.
#include "show/show_data.h"

#include <utility>
#include <vector>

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

// Gives cue `cue` a slot of system commands, each a code and its first number, in order.
inline void addCommands(ShowData &show, int cue, const std::vector<std::pair<QString, int>> &events)
{
    CommandEventSlot slot;
    const int n = int(events.size());
    for (auto *a : { &slot.int1, &slot.int2, &slot.int3, &slot.int4 })
        a->redim(n);
    slot.code.redim(n);
    slot.dataString.redim(n);
    for (int k = 1; k <= n; ++k) {
        slot.code[k] = events[size_t(k - 1)].first;
        slot.int1[k] = int16_t(events[size_t(k - 1)].second);
    }
    show.commandEventArray.push_back(slot);
    show.cueArray.at(size_t(cue)).commandSlot = int16_t(show.commandEventArray.size() - 1);
}

} // namespace kvx::test
