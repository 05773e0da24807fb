#pragma once
// Picks the player entries a show file stores: those of the cues in running order, players
// 1..n, skipping play entries without a file. UI thread.
#include "show/show_data.h"

#include <vector>

namespace kvx {

// Where one stored entry lives; the entry itself stays in playerEntries, so packing a big
// show costs a few bytes per entry instead of a copy of each.
struct PackedPlayerEntry
{
    int16_t player = 0;
    int16_t cueIndex = 0;
    int16_t column = 0;
};

// The entries to store, in file order (without the empty element 0). The walk follows
// nextCue from the header cue; it stops at an index outside cueArray and at a cue it has
// already visited, so a damaged chain cannot hang a save.
std::vector<PackedPlayerEntry> packedPlayerEntryList(const ShowData &show);

// Rebuilds show.storedPlayerEntries as copies: element 0 empty, then the packed entries.
void packPlayerEntries(ShowData &show);

} // namespace kvx
