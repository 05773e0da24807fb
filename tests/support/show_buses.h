#pragma once
// Buses and a routing group as many audio tests set them up.
#include "show/routing_group_list.h"
#include "show/show_data.h"

namespace kvx::test {

// Appends buses "Out 1".."Out <count>", with their "Out n L" / "Out n R" mono outputs, bus n
// on output pair n.
inline void addOutBuses(ShowData &show, int count)
{
    for (int b = 1; b <= count; ++b) {
        BusMapping m;
        m.busName = QStringLiteral("Out %1").arg(b);
        m.leftName = m.busName + QStringLiteral(" L");
        m.rightName = m.busName + QStringLiteral(" R");
        m.deviceNumber = int16_t(b);
        show.busMap.push_back(m);
    }
}

// Makes "Band" the one routing group of a show whose list holds only its head.
inline void addBandGroup(ShowData &show)
{
    RoutingGroup band = freeRoutingGroup();
    band.inUse = -1;
    band.groupName = QStringLiteral("Band");
    band.prevGroup = 0;
    band.nextGroup = GROUP_LIST_END;
    show.routingGroups.push_back(band);
    show.routingGroups[0].nextGroup = 1;
}

} // namespace kvx::test
