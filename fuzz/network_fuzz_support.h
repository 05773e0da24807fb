#pragma once
// Shared by the network fuzz targets: the small show their inputs act on (cues 1..n in
// running order, numbered "n.00"), trigger lists filled with given entries, and the check
// that every list's marker stays on a row of its list.
#include "show/show_data.h"
#include "triggers/trigger_lists.h"

#include <initializer_list>

namespace kvx::fuzz {

inline void chainCues(ShowData &show, int cues)
{
    for (int i = 0; i <= cues; ++i) {
        CueRecord c;
        c.cueNumber = QStringLiteral("%1.00").arg(i);
        c.description = QStringLiteral("Cue %1").arg(i);
        c.listRow = int16_t(i + 1);
        c.prevCue = int16_t(i == 0 ? 0 : i - 1);
        c.nextCue = int16_t(i == cues ? NO_NEXT_CUE : i + 1);
        show.cueArray.push_back(c);
    }
}

// List `n` holds these entries (cue indexes or marker codes), its marker on the first.
inline void fillList(TriggerLists &t, int n, std::initializer_list<int16_t> codes)
{
    std::vector<TriggerListEntry> &l = *t.list(n);
    l.assign(1, TriggerListEntry {}); // element 0 is never an entry
    for (const int16_t code : codes) {
        TriggerListEntry e;
        e.cueIndex = code;
        e.title = t.defaultEntryTitle(code);
        l.push_back(e);
    }
    t.setMarker(n, 1);
}

inline bool markersOnTheirLists(const TriggerLists &t)
{
    for (int n = 1; n <= TriggerLists::kLists; ++n)
        if (t.list(n) && !t.list(n)->empty()
            && (t.marker(n) < 1 || t.marker(n) > t.entryCount(n) + 1))
            return false;
    return true;
}

} // namespace kvx::fuzz
