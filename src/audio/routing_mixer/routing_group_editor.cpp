/*
 * Edits the show's routing groups in place, in a vector whose elements are joined into a chain by
 * previous and next indices. Element 0 is the head and stands for no group. A group keeps its
 * index for life, because removal frees the slot instead of erasing it, so list order and index
 * order can differ.
 */
#include "audio/routing_mixer/routing_group_editor.h"

#include "show/routing_group_list.h"

namespace kvx {

RoutingGroupEditor::RoutingGroupEditor(std::vector<RoutingGroup> &groups)
    : m_groups(groups)
{
}

bool RoutingGroupEditor::nameExists(const QString &name, int ignore) const
{
    if (name.isEmpty() || name == QStringLiteral("New Group"))
        return true;
    // Names left in free slots do not block a new group.
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (int(i) != ignore && m_groups[i].inUse != 0 && m_groups[i].groupName == name)
            return true;
    return false;
}

bool RoutingGroupEditor::inUse(int group) const
{
    return group >= 0 && size_t(group) < m_groups.size() && m_groups[size_t(group)].inUse != 0;
}

// Index 0 can be a real match, so only a negative result means not found.
int RoutingGroupEditor::indexOf(const QString &name) const
{
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].groupName == name)
            return int(i);
    return -1;
}

QString RoutingGroupEditor::name(int group) const
{
    return inUse(group) ? m_groups[size_t(group)].groupName : QString();
}

void RoutingGroupEditor::ensureNoGroup()
{
    if (m_groups.empty())
        m_groups.push_back(noGroupElement());
}

int RoutingGroupEditor::create(const QString &name, Refusal *why)
{
    const auto refuse = [why](Refusal r) {
        if (why)
            *why = r;
        return -1;
    };
    // Checked before anything is added, so a refused name leaves the vector untouched.
    if (nameExists(name))
        return refuse(Refusal::NameTaken);
    ensureNoGroup();
    int slot = -1;
    for (size_t i = 1; i < m_groups.size() && slot < 0; ++i)
        if (m_groups[i].inUse == 0)
            slot = int(i);
    if (slot < 0) {
        // The size includes element 0: at 98 elements one more is added as index 98, at 99 the
        // request is refused.
        if (int(m_groups.size()) > kMostGroups)
            return refuse(Refusal::ListFull);
        m_groups.push_back(freeRoutingGroup());
        slot = int(m_groups.size()) - 1;
    }
    // The tail is looked up before the new slot is linked. With the chain 0, 1, 3 and slot 2 free,
    // the new group takes slot 2 and follows 3.
    const std::vector<int16_t> chain = routingGroupChain(m_groups);
    const int16_t last = chain.empty() ? 0 : chain.back();
    RoutingGroup &g = m_groups[size_t(slot)];
    g = freeRoutingGroup();
    g.inUse = -1;
    g.groupName = name;
    g.prevGroup = last;
    g.nextGroup = GROUP_LIST_END;
    m_groups[size_t(last)].nextGroup = int16_t(slot);
    if (why)
        *why = Refusal::None;
    return slot;
}

bool RoutingGroupEditor::rename(int group, const QString &name)
{
    // Passing its own index lets a group keep its present name.
    if (group <= 0 || !inUse(group) || nameExists(name, group))
        return false;
    m_groups[size_t(group)].groupName = name;
    return true;
}

bool RoutingGroupEditor::remove(int group)
{
    if (group <= 0 || !inUse(group))
        return false;
    const int n = int(m_groups.size());
    const RoutingGroup g = m_groups[size_t(group)];
    const auto valid = [n](int i) {
        return i >= 0 && i < n;
    };
    // A next index outside the vector is treated as the end of the chain. Otherwise both
    // neighbours are joined: removing 2 from 1, 2, 3 sets 1's next to 3 and 3's previous to 1.
    if (g.nextGroup == GROUP_LIST_END || !valid(g.nextGroup)) {
        if (valid(g.prevGroup))
            m_groups[size_t(g.prevGroup)].nextGroup = GROUP_LIST_END;
    } else {
        if (valid(g.prevGroup))
            m_groups[size_t(g.prevGroup)].nextGroup = g.nextGroup;
        m_groups[size_t(g.nextGroup)].prevGroup = g.prevGroup;
    }
    m_groups[size_t(group)] = freeRoutingGroup();
    return true;
}

QStringList RoutingGroupEditor::menuNames() const
{
    QStringList names;
    for (int16_t i : routingGroupChain(m_groups))
        if (i > 0 && m_groups[size_t(i)].inUse != 0)
            names << m_groups[size_t(i)].groupName;
    return names;
}

} // namespace kvx
