/*
 * Resolves one player entry to a display name. It first decides whether the routing comes from the
 * player's default or from the entry, then looks the name up by routing type; every index is
 * checked against its array, and a failed lookup ends in the same fallback text.
 */
#include "show/routing_text.h"

#include "show/show_data.h"

namespace kvx {

QString playerRoutingText(const ShowData &show, int player, int column)
{
    const QString out = QStringLiteral("OUT");
    const PlayerEntry &e = show.playerEntries.at(player, column);
    const DefaultRouting *routing = player >= 0 && size_t(player) < show.defaultRouting.size()
        ? &show.defaultRouting[size_t(player)]
        : nullptr;
    const bool fixed = routing && routing->fixed != 0;
    const int type = fixed ? routing->routingType : e.routingType;
    const int patch = fixed ? routing->patch : e.patch;
    const auto bus = [&show](int b) -> const BusMapping * {
        return b >= 1 && size_t(b) < show.busMap.size() ? &show.busMap[size_t(b)] : nullptr;
    };
    switch (type) {
    case 0:
        return bus(patch) ? bus(patch)->busName : out;
    case 1:
        // Two mono outputs share a bus: patches 1 and 2 give bus 1 left and right, patch 3 gives
        // bus 2 left.
        if (const BusMapping *b = bus((patch + 1) / 2); b && patch >= 1)
            return patch % 2 != 0 ? b->leftName : b->rightName;
        return out;
    case 2: {
        // A fixed routing keeps its group number in patch, an entry in routingGroup.
        const int group = fixed ? routing->patch : e.routingGroup;
        if (group == 0)
            return QStringLiteral("Multi");
        return group > 0 && size_t(group) < show.routingGroups.size()
            ? show.routingGroups[size_t(group)].groupName
            : out;
    }
    default:
        return out;
    }
}

} // namespace kvx
