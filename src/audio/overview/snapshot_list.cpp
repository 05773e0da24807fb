/*
 * Holds the working snapshot at index 0 and the stored ones from index 1, and turns them into text
 * rows for display. Callers fill the entry that memory() returns, then storeSnapshot appends a
 * copy of it. Removing and renaming refuse row 0, so the working entry stays in place.
 */
#include "audio/overview/snapshot_list.h"

namespace kvx {

SnapshotEntry &SnapshotList::memory()
{
    if (m_snapshots.empty())
        m_snapshots.emplace_back();
    return m_snapshots.front();
}

std::optional<int> SnapshotList::storeSnapshot()
{
    if (m_snapshots.empty())
        return std::nullopt;
    const int n = int(m_snapshots.size());
    SnapshotEntry copy = m_snapshots.front();
    // The number is the index the copy will get, not a running count: after storing three and
    // removing one, the next is "Snapshot 3" again.
    copy.description = QStringLiteral("Snapshot %1").arg(n);
    m_snapshots.push_back(std::move(copy));
    return n;
}

bool SnapshotList::removeSnapshot(int row)
{
    if (row < 1 || row > storedCount())
        return false;
    m_snapshots.erase(m_snapshots.begin() + row);
    return true;
}

bool SnapshotList::rename(int row, const QString &description)
{
    if (row < 1 || row > storedCount())
        return false;
    m_snapshots[size_t(row)].description = description;
    return true;
}

// The pointer leads into the list itself, so use it only until the list next changes.
const SnapshotEntry *SnapshotList::snapshot(int k) const
{
    return k >= 0 && size_t(k) < m_snapshots.size() ? &m_snapshots[size_t(k)] : nullptr;
}

std::vector<QStringList> SnapshotList::listRows() const
{
    std::vector<QStringList> rows;
    for (int k = 1; k <= storedCount(); ++k)
        rows.push_back({ m_snapshots[size_t(k)].description, m_snapshots[size_t(k)].takenAt });
    return rows;
}

std::vector<QStringList> SnapshotList::playerRows(int k) const
{
    std::vector<QStringList> rows;
    const SnapshotEntry *s = snapshot(k);
    if (!s)
        return rows;
    static const char *const states[] = { "<Idle>", "Playing", "Fading", "Paused" };
    for (size_t p = 1; p < s->players.size(); ++p) {
        const PlayerSnapshot &ps = s->players[p];
        const QString root = ps.rootCue >= 1 && cueNumber ? cueNumber(ps.rootCue) : QString();
        // A state outside 0 to 3 gives an empty text instead of reading past the table.
        const QString state = ps.playState >= 0 && ps.playState <= 3
            ? QString::fromLatin1(states[ps.playState])
            : QString();
        // Only a fading player has a fade value; the others show the sign alone.
        const QString fade
            = (ps.playState == 2 ? QString::number(ps.fadeValue) : QString()) + QLatin1Char('%');
        rows.push_back({ QString::number(p), root, ps.fileName, state, ps.positionText, fade });
    }
    return rows;
}

QStringList SnapshotList::details(int k) const
{
    const SnapshotEntry *s = snapshot(k);
    if (!s)
        return {};
    // The cue number is looked up afresh from the index, not taken from the text saved in the
    // entry. A link time of 2500 ms shows as "2.5s".
    return { cueNumber ? cueNumber(s->cueIndex) : QString(),
             QString::number(double(s->linkTime) / 1000.0) + QLatin1Char('s'), s->takenAt };
}

SnapshotList &snapshots()
{
    static SnapshotList list;
    return list;
}

} // namespace kvx
