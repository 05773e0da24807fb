/*
 * Follows the running order from the header cue, marking each index it passes so that a loop ends
 * the count, then adds the length of the packed player entry list.
 */
#include "show/show_contents.h"

#include "show/player_entry_packing.h"

namespace kvx {

int showContentAmount(const ShowData &show)
{
    if (show.cueArray.empty())
        return 0;
    const auto cueCount = qsizetype(show.cueArray.size());
    std::vector<bool> visited(std::size_t(cueCount), false);
    int cues = 0;
    int index = show.cueArray[0].nextCue;
    while (index != NO_NEXT_CUE && index > 0 && index < cueCount && !visited[std::size_t(index)]) {
        visited[std::size_t(index)] = true;
        ++cues;
        index = show.cueArray[std::size_t(index)].nextCue;
    }
    return cues + int(packedPlayerEntryList(show).size());
}

} // namespace kvx
