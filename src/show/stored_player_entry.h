#pragma once
// One used player entry in the packed list that a show file carries instead of the whole
// player table. Plain data; UI thread.
#include "audio/control/player_entry.h"

#include <cstdint>

namespace kvx {

struct StoredPlayerEntry
{
    PlayerEntry entry;
    int16_t player = 0; // 1..64
    int16_t cueIndex = 0; // the cue whose column holds the entry (not used when reading)
    int16_t column = 0; // column in playerEntries

    bool operator==(const StoredPlayerEntry &) const = default;
};

} // namespace kvx
