/*
 * Builds name lists by walking the show's bus map or its chain of routing groups. Bus b sits at
 * index b of the map, and element 0 is passed over.
 */
#include "audio/setup/routing_names.h"

#include "show/routing_group_list.h"
#include "show/show_data.h"

#include <algorithm>

namespace kvx {

namespace {

int busesIn(const ShowData &show, int busCount)
{
    // Clamped to the buses the map really holds: 10 asked of a 9-element map gives 8, and an empty
    // map gives 0.
    return std::clamp(busCount, 0, std::max(int(show.busMap.size()) - 1, 0));
}

} // namespace

QStringList busNameList(const ShowData &show, int busCount)
{
    QStringList names;
    for (int b = 1; b <= busesIn(show, busCount); ++b)
        names << show.busMap[size_t(b)].busName;
    return names;
}

QStringList outputNameList(const ShowData &show, int busCount)
{
    QStringList names;
    for (int b = 1; b <= busesIn(show, busCount); ++b)
        names << show.busMap[size_t(b)].leftName << show.busMap[size_t(b)].rightName;
    return names;
}

QStringList groupNameList(const ShowData &show)
{
    QStringList names;
    for (int16_t g : routingGroupChain(show.routingGroups))
        if (show.routingGroups[size_t(g)].inUse != 0)
            names << show.routingGroups[size_t(g)].groupName;
    return names;
}

} // namespace kvx
