/*
 * Rewrites the show's stored routings after a bus or group change. The public operations run a
 * private walk through runReported(), which turns an exception into a report and a false result.
 * Both walks visit the allocated player entries, the default routings and the keyword rules; the
 * bus walk also moves the output pairs of the routing groups. Nothing is rolled back when a walk
 * stops early.
 */
#include "audio/setup/show_bus_upkeep.h"

#include "audio/setup/setup_failure.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr float kOff = -100.0f;
constexpr int kPairs = kPlayerOutputs / 2;

// Bus and mono routings follow the map; multi patches are group numbers and stay.
template<typename Record> void followBus(Record &r, const BusOrderMap &map)
{
    // Type 0 holds a bus number in `patch` and type 1 a mono output number, so each needs its own
    // lookup. Other types are left alone.
    if (r.routingType == 0)
        r.patch = map.busFor(r.patch);
    else if (r.routingType == 1)
        r.patch = map.outputFor(r.patch);
}

// Moves the output pairs of one level/flag array pair from a copy of the old values.
// `deriveFlags`: a moved pair is marked changed where its level is not exactly 0 dB.
template<typename Levels, typename Flags>
void movePairs(Levels &levels, Flags &flags, const BusOrderMap &map, bool deriveFlags)
{
    // Copies are needed because pairs can trade places: when buses 1 and 2 swap, writing bus 1
    // first would destroy the levels bus 2 still has to take.
    const Levels oldLevels = levels;
    const Flags oldFlags = flags;
    // Covers the longer of the old and new bus lists, so pairs of buses that vanished are switched
    // off too, but stays within the outputs an array has.
    const int last = std::min(kPairs, std::max(map.formerCount(), map.newCount()));
    for (int bus = 1; bus <= last; ++bus) {
        if (!map.pairChanges(bus))
            continue;
        const int from = map.sourceOf(bus);
        for (int side = 0; side < 2; ++side) {
            // Bus b owns elements 2b - 1 and 2b: bus 3 has left at 5 and right at 6.
            const std::size_t to = std::size_t(2 * bus - 1 + side);
            // Source 0 means that no former bus feeds this position.
            if (from == 0) {
                levels[to] = kOff;
                flags[to] = 0;
                continue;
            }
            const std::size_t src = std::size_t(2 * from - 1 + side);
            levels[to] = oldLevels[src];
            flags[to] = deriveFlags ? (oldLevels[src] != 0.0f ? -1 : 0) : oldFlags[src];
        }
    }
}

} // namespace

ShowBusUpkeep::ShowBusUpkeep(ShowData &show, int playerCount)
    : m_show(show)
    , m_playerCount(playerCount)
{
}

bool ShowBusUpkeep::applyBusOrder(const BusOrderMap &map)
{
    // An unchanged order counts as success and touches no record.
    if (!map.changesAnything())
        return true;
    // A walk that fails stops where it is; what it changed stays.
    return runReported(map.removesBuses() ? setupfailure::kRemoveBusFromShow
                                          : setupfailure::kRemapBusOrder,
                       [&] { walkBusOrder(map); });
}

void ShowBusUpkeep::walkBusOrder(const BusOrderMap &map)
{
    PlayerEntryTable &entries = m_show.playerEntries;
    // Bounded by the table as well as by the player count, so a smaller table is not read past its
    // end.
    const int lastPlayer = std::min(m_playerCount, entries.playerUpperBound());
    for (int column = 0; column <= entries.columnUpperBound(); ++column) {
        for (int player = 1; player <= lastPlayer; ++player) {
            if (!entries.isAllocated(player, column))
                continue;
            PlayerEntry &e = entries.entry(player, column);
            // A multi entry keeps its own level for each output, so its pairs move; its group
            // number is not a bus and must not go through the map.
            if (e.routingType == 2)
                movePairs(e.levels, e.outputFlags, map, true);
            else
                followBus(e, map);
        }
    }
    // Index 0 is skipped and 64 is the last player handled, however long the array is.
    const std::size_t players = std::min<std::size_t>(m_show.defaultRouting.size(), 65);
    for (std::size_t p = 1; p < players; ++p)
        followBus(m_show.defaultRouting[p], map);
    for (std::size_t k = 1; k < m_show.keywordRules.size(); ++k)
        followBus(m_show.keywordRules[k], map);
    for (std::size_t g = 1; g < m_show.routingGroups.size(); ++g) {
        RoutingGroup &group = m_show.routingGroups[g];
        movePairs(group.outputLevels, group.outputLinks, map, false);
    }
}

bool ShowBusUpkeep::removeBusFromShow(int bus, int16_t replacement)
{
    // The map may already have lost the bus. Removing bus 8 when the map ends at 7 still gives a
    // former count of 8.
    const int former = std::max<int>(bus, int(m_show.busMap.size()) - 1);
    return applyBusOrder(BusOrderMap::removal(former, bus, replacement));
}

bool ShowBusUpkeep::removeRoutingGroup(int group)
{
    return runReported(setupfailure::kRemoveRoutingGroup, [&] { walkGroupRemoval(group); });
}

void ShowBusUpkeep::walkGroupRemoval(int group)
{
    PlayerEntryTable &entries = m_show.playerEntries;
    const int lastPlayer = std::min(m_playerCount, entries.playerUpperBound());
    for (int column = 0; column <= entries.columnUpperBound(); ++column) {
        for (int player = 1; player <= lastPlayer; ++player) {
            if (!entries.isAllocated(player, column))
                continue;
            const PlayerEntry &e = entries.at(player, column);
            // Entries are read through at(), and entry() is called only for one that has to
            // change.
            if (e.routingType == 2 && e.routingGroup == group)
                entries.entry(player, column).routingGroup = 0;
        }
    }
    // `patch` is a group number only under type 2; a bus routing with the same number must keep
    // it.
    const auto clear = [group](auto &r) {
        if (r.routingType == 2 && r.patch == group)
            r.patch = 0;
    };
    for (std::size_t p = 1; p < m_show.defaultRouting.size(); ++p)
        clear(m_show.defaultRouting[p]);
    for (std::size_t k = 1; k < m_show.keywordRules.size(); ++k)
        clear(m_show.keywordRules[k]);
}

} // namespace kvx
