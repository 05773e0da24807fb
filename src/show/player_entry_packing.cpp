/*
 * Flattens the sparse player table into the list a show file stores. The first function walks the
 * cue chain and notes positions only; the second copies the entries at those positions into
 * show.storedPlayerEntries, so neither the cues nor the table may change between the two steps.
 */
#include "show/player_entry_packing.h"

namespace kvx {

std::vector<PackedPlayerEntry> packedPlayerEntryList(const ShowData &show)
{
    std::vector<PackedPlayerEntry> out;
    const PlayerEntryTable &table = show.playerEntries;
    // Column 0 is never stored, so a table that has no column above it yields nothing. The second
    // test guards the read of cueArray[0].
    if (table.columnUpperBound() <= 0 || show.cueArray.empty())
        return out;

    const auto cueCount = qsizetype(show.cueArray.size());
    std::vector<bool> visited(std::size_t(cueCount), false);
    // The header cue gives only the first link; its own playerColumn is not looked at.
    int index = show.cueArray[0].nextCue;
    while (index != NO_NEXT_CUE && index > 0 && index < cueCount && !visited[std::size_t(index)]) {
        visited[std::size_t(index)] = true;
        const CueRecord &cue = show.cueArray[std::size_t(index)];
        const int column = cue.playerColumn;
        if (column != 0) {
            for (int player = 1; player <= table.playerUpperBound(); ++player) {
                // Cells never written hold the empty entry, which is passed over below.
                if (!table.isAllocated(player, column))
                    continue;
                const PlayerEntry &e = table.at(player, column);
                if (e.fileName.isEmpty() && e.action < 1)
                    continue;
                // Two cues that share a column each list its entries, under their own cueIndex.
                out.push_back({ int16_t(player), int16_t(index), int16_t(column) });
            }
        }
        index = cue.nextCue;
    }
    return out;
}

void packPlayerEntries(ShowData &show)
{
    const auto list = packedPlayerEntryList(show);
    show.storedPlayerEntries.clear();
    show.storedPlayerEntries.reserve(list.size() + 1);
    show.storedPlayerEntries.emplace_back();
    for (const auto &p : list) {
        StoredPlayerEntry s;
        s.entry = show.playerEntries.at(p.player, p.column);
        s.player = p.player;
        s.cueIndex = p.cueIndex;
        s.column = p.column;
        show.storedPlayerEntries.push_back(std::move(s));
    }
}

} // namespace kvx
