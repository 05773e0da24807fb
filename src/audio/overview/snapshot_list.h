#pragma once
// The snapshots in memory: element 0 is the last capture, 1 to n the stored ones in list
// order. Storing, removing, renaming and the texts the snapshot window shows. They last
// until the program ends (a new or opened show keeps them). UI thread.
#include "audio/overview/snapshot_entry.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kvx {

class SnapshotList
{
public:
    // The cue number of a cue index, empty when there is none.
    std::function<QString(int cueIndex)> cueNumber;

    // Element 0 as captured; creates it on the first capture.
    SnapshotEntry &memory();
    bool hasMemory() const { return !m_snapshots.empty(); }
    // Copies the capture to a new last element named "Snapshot <n>"; returns n, or nothing
    // before the first capture (there is nothing to copy yet).
    std::optional<int> storeSnapshot();
    // Removes stored snapshot `row` (1 to n); other rows do nothing.
    bool removeSnapshot(int row);
    bool rename(int row, const QString &description);
    int storedCount() const { return m_snapshots.empty() ? 0 : int(m_snapshots.size()) - 1; }
    // Element k (0: the capture); null when there is none.
    const SnapshotEntry *snapshot(int k) const;

    // The rows of the stored list: description and time/date.
    std::vector<QStringList> listRows() const;
    // The player rows of snapshot k: number, root cue, file, state, position, fade.
    std::vector<QStringList> playerRows(int k) const;
    // "Cue:", "Linktime:" and "Taken:" of snapshot k.
    QStringList details(int k) const;

private:
    std::vector<SnapshotEntry> m_snapshots;
};

// The program's one list.
SnapshotList &snapshots();

} // namespace kvx
