/*
 * Turns stored routing numbers into label texts and builds the flat item list from which the
 * window makes the routing pop-up. Both share one numbering: buses count from 1 and bus patches
 * from 0, while mono patches count the left and right sides of the buses in turn. build() numbers
 * its items in the order added, and the fixed entries at its start supply the parent numbers the
 * later items refer to.
 */
#include "audio/editor/routing_popup_model.h"

#include "audio/control/player_entry.h"
#include "audio/mixing/routing_group.h"
#include "audio/setup/bus_mapping.h"
#include "show/routing_group_list.h"

#include <algorithm>

namespace kvx {

namespace {

const QString kNotAvailable = QStringLiteral("<Not Available>");

} // namespace

// Both lists are held by reference and must outlive the model. Slot 0 of the bus map is not a bus,
// so a map of 9 slots allows at most 8; an empty map gives -1, and bus() then finds nothing. The
// limit is taken once, so the bus map must not shrink afterwards.
RoutingPopupModel::RoutingPopupModel(const std::vector<BusMapping> &busMap,
                                     const std::vector<RoutingGroup> &groups, int busCount)
    : m_busMap(busMap)
    , m_groups(groups)
    , m_busCount(std::min(busCount, int(busMap.size()) - 1))
{
}

const BusMapping *RoutingPopupModel::bus(int number) const
{
    return number >= 1 && number <= m_busCount ? &m_busMap[size_t(number)] : nullptr;
}

const RoutingGroup *RoutingPopupModel::group(int index) const
{
    if (index < 0 || size_t(index) >= m_groups.size() || m_groups[size_t(index)].inUse == 0)
        return nullptr;
    return &m_groups[size_t(index)];
}

QString RoutingPopupModel::routingTypeText(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("MONO");
    case 2:
        return QStringLiteral("MULTI");
    default:
        return QStringLiteral("BUS");
    }
}

QString RoutingPopupModel::routingPatchText(int type, int patch, int groupIndex) const
{
    if (type == 2) {
        const RoutingGroup *g = group(groupIndex);
        return g ? g->groupName : kNotAvailable;
    }
    if (type == 1) {
        // Patch 3 gives bus (3 + 2) / 2 = 2 and, being odd, its right side; patch 2 is the left
        // side of the same bus.
        const BusMapping *b = bus((patch + 2) / 2);
        if (!b || patch < 0)
            return QStringLiteral("Not Available");
        return patch % 2 == 0 ? b->leftName : b->rightName;
    }
    const BusMapping *b = bus(patch + 1);
    return b ? b->busName : kNotAvailable;
}

// With a chain of groups 0, 3, 1, target 1 gives 2. A result of 0 means either group 0 itself or a
// target that was not reached.
int RoutingPopupModel::routingGroupPosition(int target) const
{
    int index = 0;
    // A broken chain must not hang the pop-up: no chain is longer than the list.
    for (size_t steps = 0; steps <= m_groups.size(); ++steps) {
        if (index == target)
            return int(steps);
        if (index < 0 || size_t(index) >= m_groups.size())
            return 0;
        index = m_groups[size_t(index)].nextGroup;
        if (index == GROUP_LIST_END)
            return 0;
    }
    return 0;
}

std::vector<RoutingMenuItem> RoutingPopupModel::build(const PlayerEntry &entry) const
{
    std::vector<RoutingMenuItem> items;
    const auto add = [&items](const QString &caption, int parent, int key) {
        RoutingMenuItem item;
        item.number = int(items.size()) + 1;
        item.caption = caption;
        item.parent = parent;
        item.key = key;
        items.push_back(item);
        return item.number;
    };
    // These four must stay first and in this order: Bus, Mono and Multi get numbers 2, 3 and 4,
    // which are the Submenu values used as parents below.
    add(QStringLiteral("-Player Routing"), 0, 0);
    items.back().title = true;
    add(QStringLiteral("Bus"), 0, 0);
    add(QStringLiteral("Mono"), 0, 1);
    add(QStringLiteral("Multi"), 0, 2);
    const int firstBus = int(items.size()) + 1;
    if (m_busCount < 1) {
        add(kNotAvailable, BusMenu, 0);
    } else {
        for (int b = 1; b <= m_busCount; ++b)
            add(m_busMap[size_t(b)].busName, BusMenu, b - 1);
    }
    const int firstMono = int(items.size()) + 1;
    if (m_busCount < 1) {
        add(kNotAvailable, MonoMenu, 0);
    } else {
        for (int b = 1; b <= m_busCount; ++b) {
            // Bus 3 gets keys 4 and 5, the same patch numbers routingPatchText() turns back into
            // its two sides.
            add(m_busMap[size_t(b)].leftName, MonoMenu, 2 * (b - 1));
            add(m_busMap[size_t(b)].rightName, MonoMenu, 2 * (b - 1) + 1);
        }
    }
    const int firstGroup = int(items.size()) + 1;
    for (const int16_t index : routingGroupChain(m_groups)) {
        // The key is the group's index in the list, not its place in the menu.
        const RoutingGroup &g = m_groups[size_t(index)];
        if (g.inUse != 0)
            add(g.groupName, MultiMenu, index);
    }
    const int end = int(items.size());

    // A number outside the given range marks nothing, so a stored patch past the last item cannot
    // tick an item of the next submenu.
    const auto check = [&items, end](int number, int first, int last) {
        if (number >= first && number <= last && number <= end)
            items[size_t(number - 1)].checked = true;
    };
    if (entry.inUse != 0) {
        if (entry.routingType == 0) {
            check(BusMenu, 1, end);
            if (entry.patch != 0)
                check(4 + entry.patch, firstBus, firstMono - 1);
        } else if (entry.routingType == 1) {
            check(MonoMenu, 1, end);
            check(firstMono - 1 + entry.patch, firstMono, firstGroup - 1);
        } else if (entry.routingType == 2) {
            check(MultiMenu, 1, end);
            check(firstGroup + routingGroupPosition(entry.routingGroup), firstGroup, end);
        }
    }
    return items;
}

} // namespace kvx
