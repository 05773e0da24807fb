#pragma once
// Keeps every place of the show that names a bus, an output or a routing group in step
// when buses are removed or move and when a routing group is deleted: the player entries
// of every cue, the players' default routings, the keyword rules and, for buses, the
// routing groups' output pairs. Changes stored data only. UI thread.
#include "audio/setup/bus_order_map.h"

#include <cstdint>

namespace kvx {

struct ShowData;

class ShowBusUpkeep
{
public:
    // Entries of players 1..playerCount are kept (player 0, the preview, holds none).
    ShowBusUpkeep(ShowData &show, int playerCount);

    // Applies the whole map in one pass, reading each record's old values from a copy:
    // bus and mono routings follow their bus (a removed bus's go to the replacement);
    // multi entries and groups take the output pair of their bus's former number, and the
    // pairs of removed or added buses go off (-100 dB, unlinked). An entry's moved pair is
    // marked changed where its level is not exactly 0 dB; a group's keeps its links.
    // Each operation is false, reported to the operator, when its walk failed part-way.
    bool applyBusOrder(const BusOrderMap &map);
    // One bus gone, nothing renumbered.
    bool removeBusFromShow(int bus, int16_t replacement);
    // Multi entries, defaults and rules that named `group` name no group.
    bool removeRoutingGroup(int group);

private:
    void walkBusOrder(const BusOrderMap &map);
    void walkGroupRemoval(int group);

    ShowData &m_show;
    int m_playerCount;
};

} // namespace kvx
