/*
 * Handles a doubly linked list whose links are indices into the groups vector, with element 0 as
 * its fixed head. The lookups build the whole chain from nextGroup on each call and never read
 * prevGroup. The check first refuses lists it cannot trust, then finds an order, and last rewrites
 * both links from that order, so after a successful check the two directions agree.
 */
#include "show/routing_group_list.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

constexpr float kOff = -100.0f;

bool validIndex(const std::vector<RoutingGroup> &groups, int index)
{
    return index >= 0 && std::size_t(index) < groups.size();
}

// Sets all outputs to the off level with no links, then raises element 0 to 0 dB; the fill has to
// come first or it would overwrite that level.
void silenceOutputs(RoutingGroup &g)
{
    g.outputLevels.fill(kOff);
    g.outputLevels[0] = 0.0f;
    g.outputLinks.fill(0);
}

} // namespace

// The head of an otherwise empty list: it counts as in use, and both links hold the end marker.
RoutingGroup noGroupElement()
{
    RoutingGroup none;
    none.groupName = QStringLiteral("<No Group>");
    none.inUse = -1;
    none.nextGroup = GROUP_LIST_END;
    none.prevGroup = GROUP_LIST_END;
    silenceOutputs(none);
    return none;
}

RoutingGroup freeRoutingGroup()
{
    RoutingGroup g;
    silenceOutputs(g);
    return g;
}

// Collects indices from element 0 on. The seen flags limit the result to one place per slot,
// whatever the links hold.
std::vector<int16_t> routingGroupChain(const std::vector<RoutingGroup> &groups)
{
    std::vector<int16_t> chain;
    if (groups.empty())
        return chain;
    std::vector<bool> seen(groups.size(), false);
    int g = 0;
    while (validIndex(groups, g) && !seen[std::size_t(g)]) {
        seen[std::size_t(g)] = true;
        chain.push_back(int16_t(g));
        g = groups[std::size_t(g)].nextGroup;
        // The end marker is tested by value, so it ends the chain even in a vector long enough to
        // have an element at that index. A link to 0 leads back to the head.
        if (g == GROUP_LIST_END || g == 0)
            break;
    }
    return chain;
}

// With the chain 0, 3, 1, position 1 gives group 3, position 2 gives group 1 and position 3 gives
// GROUP_LIST_END.
int16_t routingGroupAt(const std::vector<RoutingGroup> &groups, int position)
{
    if (position < 1)
        return 0;
    const std::vector<int16_t> chain = routingGroupChain(groups);
    return position < int(chain.size()) ? chain[std::size_t(position)] : GROUP_LIST_END;
}

// The reverse of routingGroupAt: with the chain 0, 3, 1, group 1 is at position 2. A result of 0
// therefore never stands for a real group.
int16_t routingGroupPosition(const std::vector<RoutingGroup> &groups, int group)
{
    if (group < 1)
        return 0;
    const std::vector<int16_t> chain = routingGroupChain(groups);
    for (std::size_t k = 1; k < chain.size(); ++k) {
        if (chain[k] == group)
            return int16_t(k);
    }
    return 0;
}

// All refusals come before the first change, so a refused list is left as it was read. An empty
// string and no value differ: the first is a usable list with nothing to report.
std::optional<QString> checkRoutingGroups(std::vector<RoutingGroup> &groups, QString *refusal)
{
    if (groups.empty()) {
        if (refusal)
            *refusal = QStringLiteral("a routing group list without its first group");
        return std::nullopt;
    }
    if (int(groups.size()) - 1 > kRoutingGroupUpperBound) {
        if (refusal)
            *refusal = QStringLiteral("a routing group list of %1 slots (at most %2)")
                           .arg(groups.size())
                           .arg(kRoutingGroupUpperBound + 1);
        return std::nullopt;
    }

    // A name whose stored length is wrong takes in the numbers after it, or gives up its
    // last letters to them, and puts every later field out of step: a flag then holds
    // something else than -1 or 0, a level is no number a level can be (a sliver of another
    // float), or the name holds the bytes of numbers. Such a list cannot be repaired.
    const auto isFlag = [](int16_t v) {
        return v == 0 || v == -1;
    };
    const auto isLevel = [](float v) {
        // Zero is not subnormal and passes, so a level of 0 dB is accepted.
        return std::isfinite(v) && std::fpclassify(v) != FP_SUBNORMAL;
    };
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const RoutingGroup &group = groups[g];
        const bool binaryName = std::any_of(group.groupName.cbegin(), group.groupName.cend(),
                                            [](QChar c) { return c.unicode() < 0x20; });
        if (!isFlag(group.inUse) || binaryName
            || !std::all_of(group.outputLinks.cbegin(), group.outputLinks.cend(), isFlag)
            || !std::all_of(group.outputLevels.cbegin(), group.outputLevels.cend(), isLevel)) {
            if (refusal)
                *refusal = QStringLiteral("the name of routing group %1 does not end where its "
                                          "stored length says")
                               .arg(g);
            return std::nullopt;
        }
    }

    QStringList repaired;
    RoutingGroup &none = groups[0];
    if (none.groupName != QLatin1String("<No Group>") || none.inUse != -1) {
        none.groupName = QStringLiteral("<No Group>");
        none.inUse = -1;
        repaired << QStringLiteral("the first group");
    }

    // Walk the chain as stored; it ends at the first link out of range, to a free slot or
    // back to a group already on it.
    std::vector<int16_t> order { 0 };
    std::vector<bool> onList(groups.size(), false);
    onList[0] = true;
    bool chainBroken = false;
    for (int g = groups[0].nextGroup; g != GROUP_LIST_END;) {
        // The index test must stay first, since the other two read by that index. Links 0 to 3, 3
        // to 1 and 1 back to 3 give the order 0, 3, 1 and then stop here as broken.
        if (!validIndex(groups, g) || onList[std::size_t(g)] || groups[std::size_t(g)].inUse == 0) {
            chainBroken = true;
            break;
        }
        onList[std::size_t(g)] = true;
        order.push_back(int16_t(g));
        g = groups[std::size_t(g)].nextGroup;
    }
    // Groups in use that the walk missed are added behind it: if slots 2 and 4 were left out of
    // the order 0, 3, 1, it becomes 0, 3, 1, 2, 4.
    for (std::size_t g = 1; g < groups.size(); ++g) {
        if (groups[g].inUse != 0 && !onList[g]) {
            order.push_back(int16_t(g));
            chainBroken = true;
        }
    }
    if (chainBroken)
        repaired << QStringLiteral("the group order");

    // Relink from the order found, so nextGroup and prevGroup agree.
    bool linksChanged = false;
    for (std::size_t k = 0; k < order.size(); ++k) {
        RoutingGroup &g = groups[std::size_t(order[k])];
        // For the order 0, 3, 1 group 3 gets next 1 and previous 0, and group 1, being last, gets
        // the end marker as next.
        const int16_t next = k + 1 < order.size() ? order[k + 1] : GROUP_LIST_END;
        const int16_t prev = k == 0 ? GROUP_LIST_END : order[k - 1];
        if (g.nextGroup != next || g.prevGroup != prev)
            linksChanged = true;
        g.nextGroup = next;
        g.prevGroup = prev;
        if (k > 0 && g.inUse != -1)
            g.inUse = -1;
    }
    // Reached with a chain that was walked to its end, so what differed was a back link. After a
    // broken chain the group order is already reported.
    if (linksChanged && !chainBroken)
        repaired << QStringLiteral("the group links");
    // Free slots are outside the chain, so the relinking above does not touch them; stale links
    // are cleared here without an entry in the report.
    for (std::size_t g = 1; g < groups.size(); ++g) {
        RoutingGroup &slot = groups[g];
        if (slot.inUse == 0 && (slot.nextGroup != 0 || slot.prevGroup != 0)) {
            slot.nextGroup = 0;
            slot.prevGroup = 0;
        }
    }
    return repaired.join(QStringLiteral(", "));
}

} // namespace kvx
