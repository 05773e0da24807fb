#pragma once
// What the "Import from Windows Explorer" review window shows and changes of the latest
// drop (DroppedImport): one row per player with its file, "Reserved" or the cue's own
// entry, the routing cells, the files that found no player and the problems found; files
// placed by hand, moved between players, taken off and re-routed; IMPORT and Re-Analyse.
// UI thread.
#include <QString>
#include <QStringList>

#include <vector>

namespace kvx {

class DroppedImport;
struct ShowData;

class DropImportReview
{
public:
    DropImportReview(DroppedImport &import, ShowData &show, int busCount, bool usePlayerNames);

    // The grid row (= player) as shown.
    struct Row
    {
        QString player; // "Player 3" or the player's name
        QString media; // file name, existing entry, "Reserved" or ""
        bool inactive = false; // grey: the cue's own entry or a reserved player
        bool italic = false; // "Reserved"
        QString type; // "Bus", "Mono", "Multi" or "" (no file, or the cue's own entry)
        QString patch;
        int typeIndex = 0;
        int patchIndex = 0;
    };
    struct Unallocated
    {
        QString name;
        int fileIndex = 0;
    };

    int playerCount() const;
    QString playerText(int player) const;
    // Shows a placed file's routing: a bus or mono patch below 1 becomes 1 in the slot.
    Row row(int player);
    // The problems of the latest analysis ("All OK for import!" when none), built with the
    // unallocated list by fill(), which the window runs when it opens and at Re-Analyse.
    void fill();
    const QStringList &problems() const { return m_problems; }
    const std::vector<Unallocated> &unallocated() const { return m_unallocated; }

    // The patch choices of the routing pop-up (key = patch), each list ending with one
    // empty entry; without buses the Bus and Mono lists hold the "not available" entry.
    const QStringList &busNames() const { return m_buses; }
    const QStringList &outputNames() const { return m_outputs; }
    const QStringList &groupNames() const { return m_groups; }
    int busCount() const { return m_busCount; }
    bool hidesReview() const; // the lasting "do not show again" setting
    // The group index of each entry of groupNames().
    const std::vector<int> &groupIndexes() const { return m_groupIndexes; }

    // A row whose Media File cell is empty takes a dragged file.
    bool acceptsFile(int player) const;
    // The file at `listIndex` of the unallocated list onto the player; false when refused.
    bool placeFile(int listIndex, int player);
    // A row drag: file and routing move to an empty row; the source row is emptied.
    bool canDragRow(int player) const;
    bool moveAssignment(int fromPlayer, int toPlayer);
    // Remove Selected: the row's file back to the unallocated list with the row's routing.
    bool canRemove(int player) const;
    bool removePlayerRow(int player);
    // The routing pop-up: only rows with a file of their own, not held back.
    bool canReroute(int player) const;
    void setRouting(int player, int type, int patch);

    // Re-Analyse: the analysis again with the current options; changes by hand are lost
    // (fill() then shows the new result).
    void reanalyse();
    // IMPORT: the hide setting from the check box, then every placed file onto its player;
    // the number of files placed.
    int importFiles(bool dontShowAgain);

    DroppedImport &droppedImport() { return m_import; }

private:
    bool validPlayer(int player) const;
    bool heldBack(int player) const; // reserved while ranges are reserved

    DroppedImport &m_import;
    ShowData &m_show;
    bool m_usePlayerNames;
    int m_busCount;
    QStringList m_buses;
    QStringList m_outputs;
    QStringList m_groups;
    std::vector<int> m_groupIndexes;
    QStringList m_problems;
    std::vector<Unallocated> m_unallocated;
};

} // namespace kvx
