/*
 * Keeps one record per watched player, with the file's path and its stamp at opening, and compares
 * it with the file on disk at each timer tick. Opening a file adds a record and starts the timer;
 * the timer stops once no records are left. A record goes when its player is forgotten, no longer
 * plays or has had its change reported.
 */
#include "audio/control/playing_file_watch.h"

#include "platform/timer/periodic_timer.h"

#include <algorithm>

namespace kvx {

PlayingFileWatch::PlayingFileWatch(
    TimerService *timers,
    std::function<void(int player, const QString &path, const QString &reason)> report,
    std::function<bool(int player)> playing)
    : m_timer(std::make_unique<PeriodicTimer>(timers))
    , m_report(std::move(report))
    , m_playing(std::move(playing))
{
    m_timer->setIntervalMs(kCheckMs);
    m_timer->setTimeoutHandler([this] { check(); });
}

// Defined here because the header only declares PeriodicTimer, and unique_ptr needs the full type
// to delete it.
PlayingFileWatch::~PlayingFileWatch() = default;

void PlayingFileWatch::opened(int player, const QString &path)
{
    opened(player, path, FileStamp::of(path));
}

void PlayingFileWatch::opened(int player, const QString &path, const FileStamp &stamp)
{
    // Drops the player's previous file first, even when the new one does not exist and is not
    // watched.
    forget(player);
    if (!stamp.exists)
        return;
    m_files.push_back({ player, path, stamp });
    m_timer->setEnabled(true);
}

void PlayingFileWatch::forget(int player)
{
    std::erase_if(m_files, [player](const Watched &w) { return w.player == player; });
    if (m_files.empty())
        m_timer->setEnabled(false);
}

void PlayingFileWatch::clear()
{
    m_files.clear();
    m_timer->setEnabled(false);
}

bool PlayingFileWatch::active() const
{
    return m_timer->isEnabled();
}

void PlayingFileWatch::check()
{
    // Reports wait until the loop is over, since a handler that calls opened or forget would
    // change m_files under the iterator.
    std::vector<std::pair<Watched, QString>> changed;
    for (auto it = m_files.begin(); it != m_files.end();) {
        if (m_playing && !m_playing(it->player)) {
            it = m_files.erase(it);
            continue;
        }
        const FileStamp now = FileStamp::of(it->path);
        QString reason;
        // The order matters: a file shrunk from 100 to 40 bytes counts as truncated, and only
        // growth or a new modification time at equal size reaches the last case.
        if (!now.exists)
            reason = QStringLiteral("deleted while playing");
        else if (now.size < it->stamp.size)
            reason = QStringLiteral("truncated while playing (%1 of %2 bytes left)")
                         .arg(now.size)
                         .arg(it->stamp.size);
        else if (now.size != it->stamp.size || now.modifiedNs != it->stamp.modifiedNs)
            reason = QStringLiteral("written over while playing");
        if (reason.isEmpty()) {
            ++it;
            continue;
        }
        // Said once: the player plays on from what it has read.
        changed.emplace_back(*it, reason);
        it = m_files.erase(it);
    }
    // Done before the reports, so a file opened from a handler keeps the timer running.
    if (m_files.empty())
        m_timer->setEnabled(false);
    for (const auto &[w, reason] : changed)
        if (m_report)
            m_report(w.player, w.path, reason);
}

} // namespace kvx
