#pragma once
// The player editor's routing pop-up and routing labels: the items of the Bus, Mono and
// Multi submenus built from the show's buses and routing groups, the check marks of an
// entry's stored routing, and the label texts. Indexes from the show are checked: a bus or
// group that is not there reads "<Not Available>". UI thread.
#include <QString>

#include <vector>

namespace kvx {

struct BusMapping;
struct PlayerEntry;
struct RoutingGroup;

struct RoutingMenuItem
{
    int number = 0; // 1.. in the order added
    QString caption;
    int parent = 0; // 0 top, 2 Bus, 3 Mono, 4 Multi
    int key = 0;
    bool checked = false;
    bool title = false;
};

class RoutingPopupModel
{
public:
    RoutingPopupModel(const std::vector<BusMapping> &busMap,
                      const std::vector<RoutingGroup> &groups, int busCount);

    enum Submenu { BusMenu = 2, MonoMenu = 3, MultiMenu = 4 };

    static QString routingTypeText(int type);
    QString routingPatchText(int type, int patch, int group) const;
    // Steps from group 0 along the chain to `group`; 0 when the chain ends first.
    int routingGroupPosition(int group) const;
    // The menu for an entry (its stored routing checked when it is in use).
    std::vector<RoutingMenuItem> build(const PlayerEntry &entry) const;

private:
    const BusMapping *bus(int number) const;
    const RoutingGroup *group(int index) const;

    const std::vector<BusMapping> &m_busMap;
    const std::vector<RoutingGroup> &m_groups;
    int m_busCount;
};

} // namespace kvx
