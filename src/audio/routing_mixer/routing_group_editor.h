#pragma once
// The rules of the show's routing-group list: unique names, creating a group at the end of
// the list in the lowest free slot, renaming, deleting (unlinking it from the chain), and
// the names in list order for the group menu. Index 99 ends the chain, so at most 98
// groups besides "<No Group>" are kept. UI thread.
#include "audio/mixing/routing_group.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kvx {

class RoutingGroupEditor
{
public:
    enum class Refusal { None, NameTaken, ListFull };

    // The most groups besides "<No Group>".
    static constexpr int kMostGroups = GROUP_LIST_END - 1;

    explicit RoutingGroupEditor(std::vector<RoutingGroup> &groups);

    // Taken: empty, "New Group", or the name of a group in use (letter case counts);
    // `ignore` leaves one group out (its own rename).
    bool nameExists(const QString &name, int ignore = -1) const;
    // A group in use at this index (0 included).
    bool inUse(int group) const;
    // The lowest index whose name is exactly `name`; -1 when none.
    int indexOf(const QString &name) const;
    QString name(int group) const;

    // A new group at the end of the list, levels at -100, not linked; its index, or -1
    // with the reason.
    int create(const QString &name, Refusal *why = nullptr);
    // A refused name leaves the old one in place.
    bool rename(int group, const QString &name);
    // Unlinks the group and frees its slot; refuses element 0 and free slots.
    bool remove(int group);

    // Group names after "<No Group>", in list order.
    QStringList menuNames() const;

private:
    void ensureNoGroup();

    std::vector<RoutingGroup> &m_groups;
};

} // namespace kvx
