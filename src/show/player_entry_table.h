#pragma once
// The audio player entries of the show, players 0..n by entry columns 0..m. Most cells of
// a show are empty, so only the entries that were written to are allocated; reading an
// unused cell gives the shared empty entry. Used on the UI thread.
#include "audio/control/player_entry.h"

#include <memory>
#include <vector>

namespace kvx {

class PlayerEntryTable
{
public:
    PlayerEntryTable() = default;
    PlayerEntryTable(const PlayerEntryTable &other);
    PlayerEntryTable &operator=(const PlayerEntryTable &other);
    PlayerEntryTable(PlayerEntryTable &&) noexcept = default;
    PlayerEntryTable &operator=(PlayerEntryTable &&) noexcept = default;

    // Bounds 0..playerUpper by 0..columnUpper, all entries empty.
    void redim(int playerUpper, int columnUpper);
    // Changes the last column, keeping the entries of the columns that remain.
    void redimPreserveColumns(int columnUpper);
    // Grows the table by one empty column and returns its number.
    int addColumn();

    int playerUpperBound() const { return m_players - 1; }
    int columnUpperBound() const { return m_columns - 1; }
    bool contains(int player, int column) const;

    // The entry at (player, column); the empty entry when the cell is unused or outside
    // the table.
    const PlayerEntry &at(int player, int column) const;
    // The entry for writing; allocated on first use. Outside the table the write goes to a
    // scratch entry that nothing reads, so a bad index cannot corrupt the table.
    PlayerEntry &entry(int player, int column);
    void set(int player, int column, const PlayerEntry &value);
    // Returns the cell to the empty entry and frees its storage.
    void clear(int player, int column);
    // True when the cell holds an allocated entry.
    bool isAllocated(int player, int column) const;
    int allocatedCount() const;

    static const PlayerEntry &emptyEntry();

    bool operator==(const PlayerEntryTable &other) const;

private:
    std::size_t index(int player, int column) const
    {
        return std::size_t(player) + std::size_t(column) * std::size_t(m_players);
    }

    int m_players = 0;
    int m_columns = 0;
    std::vector<std::unique_ptr<PlayerEntry>> m_cells;
    std::unique_ptr<PlayerEntry> m_scratch;
};

} // namespace kvx
