/*
 * Presents the import table of the latest drop as grid rows and lets the operator correct it
 * before the import. There is no second copy of the assignments: row() reads the slots of
 * DroppedImport, and placing, moving, removing and re-routing write straight to them, so
 * importFiles() takes over whatever the slots hold at that moment. Only the problem list and the
 * unallocated list are kept here; fill() rebuilds both after an analysis, and the edits in between
 * maintain the unallocated list alone.
 */
#include "audio/setup/drop_import_review.h"

#include "audio/setup/dropped_import.h"
#include "audio/setup/routing_names.h"
#include "show/file_operations.h"
#include "show/routing_group_list.h"
#include "show/show_data.h"

namespace kvx {

// The bus names are fetched twice because m_busCount must count them before the placeholder and
// the empty entry are added to m_buses.
DropImportReview::DropImportReview(DroppedImport &import, ShowData &show, int busCount,
                                   bool usePlayerNames)
    : m_import(import)
    , m_show(show)
    , m_usePlayerNames(usePlayerNames)
    , m_busCount(int(busNameList(show, busCount).size()))
    , m_buses(busNameList(show, busCount))
    , m_outputs(outputNameList(show, busCount))
    , m_groups(groupNameList(show))
{
    // The bus placeholder has always lacked its closing bracket; rows show it as it is.
    if (m_buses.isEmpty())
        m_buses << QStringLiteral("<Not Available");
    if (m_outputs.isEmpty())
        m_outputs << QStringLiteral("<Not Available>");
    for (int16_t g : routingGroupChain(show.routingGroups))
        if (show.routingGroups[size_t(g)].inUse != 0)
            m_groupIndexes.push_back(g);
    // Has to come after the isEmpty() tests, which would otherwise never find an empty list.
    for (QStringList *list : { &m_buses, &m_outputs, &m_groups })
        *list << QString();
}

bool DropImportReview::hidesReview() const
{
    return m_show.importHideDialog == -1;
}

int DropImportReview::playerCount() const
{
    return std::max(int(m_import.importPlayerTable.size()) - 1, 0);
}

bool DropImportReview::validPlayer(int player) const
{
    return player >= 1 && player <= playerCount();
}

// Indexes the table without a check, so callers test validPlayer() first. The mark on the slot
// counts only while the option to reserve players is on.
bool DropImportReview::heldBack(int player) const
{
    return m_import.importPlayerTable[size_t(player)].reserved != 0
        && m_import.importReservePlayers != 0;
}

QString DropImportReview::playerText(int player) const
{
    if (m_usePlayerNames && player >= 0 && size_t(player) < m_show.playerNames.size())
        return m_show.playerNames[size_t(player)];
    return QStringLiteral("Player %1").arg(player);
}

DropImportReview::Row DropImportReview::row(int player)
{
    Row r;
    r.player = playerText(player);
    if (!validPlayer(player))
        return r;
    ImportPlayerSlot &s = m_import.importPlayerTable[size_t(player)];
    if (s.path.isEmpty()) {
        if (heldBack(player)) {
            r.media = QStringLiteral("Reserved");
            r.inactive = r.italic = true;
        }
        return r;
    }
    r.media = s.fileName;
    // The cue's own entry shows its name but no routing, since the import neither changes nor
    // moves it.
    if (s.occupied) {
        r.inactive = true;
        return r;
    }
    // A patch beyond the list gives an empty cell instead of an index out of range.
    const auto at = [](const QStringList &list, int i) {
        return i >= 0 && i < list.size() ? list[i] : QString();
    };
    switch (s.routingType) {
    case 0:
    case 1:
        s.patch = std::max<int16_t>(s.patch, 1);
        r.type = s.routingType == 0 ? QStringLiteral("Bus") : QStringLiteral("Mono");
        r.patch = at(s.routingType == 0 ? m_buses : m_outputs, s.patch - 1);
        r.typeIndex = s.routingType;
        // List entries count from 0 and patches from 1, so bus 3 is entry 2.
        r.patchIndex = s.patch - 1;
        break;
    case 2:
        r.type = QStringLiteral("Multi");
        r.typeIndex = 2;
        r.patchIndex = routingGroupPosition(m_show.routingGroups, s.patch);
        r.patch = at(m_groups, r.patchIndex);
        break;
    default:
        break;
    }
    return r;
}

void DropImportReview::fill()
{
    m_problems.clear();
    m_unallocated.clear();
    // Goes by the count of the latest analysis, which edits by hand do not update.
    if (m_import.importUnplacedCount < 1) {
        m_problems << QStringLiteral("All OK for import!");
        return;
    }
    for (size_t k = 1; k < m_import.importFiles.size(); ++k) {
        const ImportFile &f = m_import.importFiles[k];
        if (f.placed)
            continue;
        m_problems << f.problem;
        // The index into importFiles is kept beside the name, because the place in this list
        // shifts as files are taken out of it.
        m_unallocated.push_back({ FileOperations::fileNameOf(f.path), int(k) });
    }
}

bool DropImportReview::acceptsFile(int player) const
{
    return validPlayer(player) && m_import.importPlayerTable[size_t(player)].path.isEmpty()
        && !heldBack(player);
}

bool DropImportReview::placeFile(int listIndex, int player)
{
    if (listIndex < 0 || size_t(listIndex) >= m_unallocated.size() || !acceptsFile(player))
        return false;
    const int k = m_unallocated[size_t(listIndex)].fileIndex;
    const ImportFile &f = m_import.importFiles[size_t(k)];
    // Starts from a fresh slot, so nothing of the player's former state remains. The routing comes
    // from the file, which holds its rule's values or those it had when it was last taken off a
    // player.
    ImportPlayerSlot s;
    s.routingType = f.routingType;
    s.patch = f.patch;
    s.fileIndex = int16_t(k);
    s.path = f.path;
    s.fileName = FileOperations::fileNameOf(f.path);
    m_import.importPlayerTable[size_t(player)] = s;
    m_unallocated.erase(m_unallocated.begin() + listIndex);
    return true;
}

bool DropImportReview::canDragRow(int player) const
{
    // Only a file of the import moves; "Reserved" and the cue's own entries stay put.
    return validPlayer(player) && !m_import.importPlayerTable[size_t(player)].occupied
        && !m_import.importPlayerTable[size_t(player)].path.isEmpty();
}

bool DropImportReview::moveAssignment(int fromPlayer, int toPlayer)
{
    if (fromPlayer == toPlayer || !canDragRow(fromPlayer) || !acceptsFile(toPlayer))
        return false;
    std::vector<ImportPlayerSlot> &t = m_import.importPlayerTable;
    // The slot is copied whole, so the file index travels with it and the file can still be taken
    // off at its new player.
    t[size_t(toPlayer)] = t[size_t(fromPlayer)];
    t[size_t(fromPlayer)] = ImportPlayerSlot {};
    return true;
}

// Stricter than dragging: a file sitting on a held-back player can be moved elsewhere, but not
// taken off or re-routed there.
bool DropImportReview::canRemove(int player) const
{
    return canDragRow(player) && !heldBack(player);
}

bool DropImportReview::removePlayerRow(int player)
{
    if (!canRemove(player))
        return false;
    ImportPlayerSlot &s = m_import.importPlayerTable[size_t(player)];
    // Without a valid file index there is nothing to return to the list, and the slot is only
    // cleared.
    if (s.fileIndex >= 1 && size_t(s.fileIndex) < m_import.importFiles.size()) {
        ImportFile &f = m_import.importFiles[size_t(s.fileIndex)];
        // Placed again by hand, it keeps the routing it had here.
        f.routingType = s.routingType;
        f.patch = s.patch;
        f.placed = 0;
        m_unallocated.push_back({ FileOperations::fileNameOf(f.path), s.fileIndex });
    }
    // Must come last, because s is a reference to the slot whose routing and file index are read
    // above.
    s = ImportPlayerSlot {};
    return true;
}

bool DropImportReview::canReroute(int player) const
{
    return canRemove(player);
}

void DropImportReview::setRouting(int player, int type, int patch)
{
    if (!canReroute(player))
        return;
    ImportPlayerSlot &s = m_import.importPlayerTable[size_t(player)];
    s.routingType = int16_t(type);
    s.patch = int16_t(patch);
}

// Leaves the problem and unallocated lists as they were; fill() has to follow.
void DropImportReview::reanalyse()
{
    m_import.reanalyseImport();
}

int DropImportReview::importFiles(bool dontShowAgain)
{
    // Stored before the import and whatever its result, as -1 or 0.
    m_show.importHideDialog = dontShowAgain ? -1 : 0;
    return m_import.importPendingFiles();
}

} // namespace kvx
