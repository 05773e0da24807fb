#pragma once
// The show's routing-group list: element 0 "<No Group>" first, then the chain of nextGroup
// links in list order, ended by GROUP_LIST_END. Lookups along the chain and the check a
// list read from a file must pass. Every walk stops after at most the array's size, so a
// damaged chain cannot hang the program. UI thread.
#include "audio/mixing/routing_group.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace kvx {

// The most group slots a list may have: indices 0..98 (99 ends the chain).
inline constexpr int kRoutingGroupUpperBound = GROUP_LIST_END - 1;

// The group "<No Group>" of a new show, and the state of a free slot.
RoutingGroup noGroupElement();
RoutingGroup freeRoutingGroup();

// Group indices in list order, element 0 first; stops at the end marker, at an index
// outside the array or at a group already visited.
std::vector<int16_t> routingGroupChain(const std::vector<RoutingGroup> &groups);

// The group reached from element 0 in `position` steps; 0 for a position below 1,
// GROUP_LIST_END when the list is shorter.
int16_t routingGroupAt(const std::vector<RoutingGroup> &groups, int position);
// Steps from element 0 to `group` along the chain; 0 for a group below 1 or one that is
// not on the list.
int16_t routingGroupPosition(const std::vector<RoutingGroup> &groups, int group);

// Checks a list read from a show and repairs what can be repaired: element 0, links out of
// range, a chain that loops or leaves groups in use behind (they join at the end in index
// order), free slots. Returns what was repaired (empty when the list was sound), or no
// value with `refusal` set when the list cannot be used (no element 0, too many slots, a
// record out of step with its name's stored length).
std::optional<QString> checkRoutingGroups(std::vector<RoutingGroup> &groups, QString *refusal);

} // namespace kvx
