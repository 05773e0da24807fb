/*
 * Keeps the grid as one flat vector of owned pointers, column after column, where a null cell
 * reads as the shared empty entry. Reading through at() never allocates, while entry() fills a
 * null cell and set() writes through it. Neither path fails on a position outside the table.
 */
#include "show/player_entry_table.h"

namespace kvx {

PlayerEntryTable::PlayerEntryTable(const PlayerEntryTable &other)
{
    *this = other;
}

// A deep copy: each allocated entry is duplicated and null cells stay null, so the two tables
// share no entry. The scratch entry is not part of the contents and is dropped, which ends
// references to it.
PlayerEntryTable &PlayerEntryTable::operator=(const PlayerEntryTable &other)
{
    if (this == &other)
        return *this;
    m_players = other.m_players;
    m_columns = other.m_columns;
    m_cells.clear();
    m_cells.resize(other.m_cells.size());
    for (std::size_t i = 0; i < other.m_cells.size(); ++i) {
        if (other.m_cells[i])
            m_cells[i] = std::make_unique<PlayerEntry>(*other.m_cells[i]);
    }
    m_scratch.reset();
    return *this;
}

void PlayerEntryTable::redim(int playerUpper, int columnUpper)
{
    m_players = playerUpper < 0 ? 0 : playerUpper + 1;
    m_columns = columnUpper < 0 ? 0 : columnUpper + 1;
    // The old cells go first, because with another player count they would turn up at other
    // positions.
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_cells.resize(std::size_t(m_players) * std::size_t(m_columns));
}

void PlayerEntryTable::redimPreserveColumns(int columnUpper)
{
    // Resizing only touches the tail of m_cells, which holds the last columns, so the other
    // entries keep their place: with 65 players, cell (2, 3) stays at 2 + 3 * 65 = 197. This holds
    // only while m_players is unchanged.
    m_columns = columnUpper < 0 ? 0 : columnUpper + 1;
    m_cells.resize(std::size_t(m_players) * std::size_t(m_columns));
}

int PlayerEntryTable::addColumn()
{
    // The old count is the new upper bound: a table with columns 0 to 2 passes 3, then has 4
    // columns and returns 3.
    redimPreserveColumns(m_columns);
    return m_columns - 1;
}

bool PlayerEntryTable::contains(int player, int column) const
{
    return player >= 0 && column >= 0 && player < m_players && column < m_columns;
}

const PlayerEntry &PlayerEntryTable::at(int player, int column) const
{
    if (!contains(player, column))
        return emptyEntry();
    const auto &cell = m_cells[index(player, column)];
    return cell ? *cell : emptyEntry();
}

PlayerEntry &PlayerEntryTable::entry(int player, int column)
{
    if (!contains(player, column)) {
        // A new scratch entry on each such call keeps earlier stray writes from showing up, but
        // ends any reference an earlier call returned.
        m_scratch = std::make_unique<PlayerEntry>();
        return *m_scratch;
    }
    auto &cell = m_cells[index(player, column)];
    if (!cell)
        cell = std::make_unique<PlayerEntry>();
    return *cell;
}

void PlayerEntryTable::set(int player, int column, const PlayerEntry &value)
{
    entry(player, column) = value;
}

void PlayerEntryTable::clear(int player, int column)
{
    if (contains(player, column))
        m_cells[index(player, column)].reset();
}

bool PlayerEntryTable::isAllocated(int player, int column) const
{
    return contains(player, column) && m_cells[index(player, column)] != nullptr;
}

int PlayerEntryTable::allocatedCount() const
{
    int n = 0;
    for (const auto &cell : m_cells)
        n += cell ? 1 : 0;
    return n;
}

const PlayerEntry &PlayerEntryTable::emptyEntry()
{
    static const PlayerEntry empty;
    return empty;
}

// Compares what at() reads, not what is allocated, so a null cell equals an allocated one that
// still holds the empty values.
bool PlayerEntryTable::operator==(const PlayerEntryTable &other) const
{
    if (m_players != other.m_players || m_columns != other.m_columns)
        return false;
    for (int c = 0; c < m_columns; ++c) {
        for (int p = 0; p < m_players; ++p) {
            if (!(at(p, c) == other.at(p, c)))
                return false;
        }
    }
    return true;
}

} // namespace kvx
