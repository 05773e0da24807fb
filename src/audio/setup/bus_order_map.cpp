/*
 * Works out how a changed bus list renumbers the show's buses and answers lookups against the
 * result. fromRows() fills two tables that mirror each other, former number to new and new number
 * to former; removal() reaches it with a row list of its own making. The queries only read those
 * tables, so they can be asked in any order.
 */
#include "audio/setup/bus_order_map.h"

#include <algorithm>

namespace kvx {

BusOrderMap BusOrderMap::fromRows(const std::vector<int16_t> &formerOfRow, int formerCount,
                                  bool followMoves, int16_t replacement)
{
    BusOrderMap map;
    map.m_replacement = replacement;
    formerCount = std::max(formerCount, 0);
    const int rows = int(formerOfRow.size());
    map.m_newOf.assign(std::size_t(formerCount) + 1, 0);
    map.m_sourceOf.assign(std::size_t(rows) + 1, 0);
    for (int row = 1; row <= rows; ++row) {
        const int former = followMoves ? formerOfRow[std::size_t(row - 1)] : row;
        // The first row to claim a former bus wins; a later duplicate counts as an added bus. With
        // rows {1, 3, 0}, three former buses and followMoves, m_newOf becomes {0, 1, 0, 2} and
        // m_sourceOf {0, 1, 3, 0}: bus 2 is removed and bus 3 becomes 2.
        if (former < 1 || former > formerCount || map.m_newOf[std::size_t(former)] != 0)
            continue;
        map.m_newOf[std::size_t(former)] = int16_t(row);
        map.m_sourceOf[std::size_t(row)] = former;
    }
    return map;
}

BusOrderMap BusOrderMap::removal(int formerCount, int bus, int16_t replacement)
{
    std::vector<int16_t> rows;
    for (int b = 1; b <= formerCount; ++b)
        rows.push_back(b == bus ? 0 : int16_t(b));
    BusOrderMap map = fromRows(rows, formerCount, true, replacement);
    return map;
}

bool BusOrderMap::removesBuses() const
{
    return m_newOf.size() > 1
        && std::find(m_newOf.begin() + 1, m_newOf.end(), int16_t(0)) != m_newOf.end();
}

bool BusOrderMap::changesAnything() const
{
    for (int b = 1; b <= formerCount(); ++b) {
        if (m_newOf[std::size_t(b)] != b)
            return true;
    }
    for (int b = formerCount() + 1; b <= newCount(); ++b) {
        if (m_sourceOf[std::size_t(b)] != 0)
            return true;
    }
    return false;
}

int16_t BusOrderMap::busFor(int bus) const
{
    if (bus < 1 || bus > formerCount())
        return int16_t(bus);
    const int16_t to = m_newOf[std::size_t(bus)];
    return to == 0 ? m_replacement : to;
}

int16_t BusOrderMap::outputFor(int output) const
{
    const int bus = (output + 1) / 2;
    if (output < 1 || bus > formerCount())
        return int16_t(output);
    const int16_t to = m_newOf[std::size_t(bus)];
    if (to == 0)
        return m_replacement;
    // Each output keeps its side of the pair: when bus 3 becomes 2, output 5 goes to 3 and output
    // 6 to 4.
    return int16_t(2 * to - (output % 2));
}

int BusOrderMap::sourceOf(int bus) const
{
    return bus >= 1 && bus <= newCount() ? m_sourceOf[std::size_t(bus)] : 0;
}

bool BusOrderMap::pairChanges(int bus) const
{
    if (bus <= newCount())
        return sourceOf(bus) != bus;
    // Beyond the new list: only a pair that held a bus before goes off.
    return bus <= formerCount();
}

} // namespace kvx
