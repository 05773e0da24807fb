#pragma once
// Notices when the file a player has open is deleted, truncated or written over while it
// plays: the player plays on from what it has read, and the operator learns of it once.
// Looks at the files (a stat each) once a second through the timer service, only while
// some file is watched. UI thread only.
#include "platform/audio/decode/file_stamp.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kvx {

class PeriodicTimer;
class TimerService;

class PlayingFileWatch
{
public:
    static constexpr int kCheckMs = 1000;

    // `report(player, path, reason)` is called once per change found; `playing(player)`
    // says whether the player still has its file open (else it is forgotten).
    PlayingFileWatch(
        TimerService *timers,
        std::function<void(int player, const QString &path, const QString &reason)> report,
        std::function<bool(int player)> playing);
    ~PlayingFileWatch();

    // `player` has just opened `path`: the file as it is now is what it plays (`stamp`,
    // when the caller has just taken it).
    void opened(int player, const QString &path);
    void opened(int player, const QString &path, const FileStamp &stamp);
    void forget(int player);
    // Nothing watched (the program ends).
    void clear();
    // Looks at every watched file now (the timer's work).
    void check();
    bool active() const;

private:
    struct Watched
    {
        int player = 0;
        QString path;
        FileStamp stamp;
    };
    std::unique_ptr<PeriodicTimer> m_timer;
    std::function<void(int, const QString &, const QString &)> m_report;
    std::function<bool(int)> m_playing;
    std::vector<Watched> m_files;
};

} // namespace kvx
