#pragma once
// Gathers a show's media into a folder: a plan of one entry per player file (built on the
// UI thread), a job that copies or converts the files on a worker thread with progress
// and a cancel that is tested between files and inside long ones, and the pointing of the
// entries at the results (UI thread again). Every file is written as a temporary that
// has no name until it is complete (a hidden name only where the file system cannot do
// that, removed by the next copy into the folder or by the program's end); a source that
// already is the target (a link, "./", "//") is never copied onto itself; two sources of
// one name in a run get distinct names. A failed file keeps its reason (disk full ...).
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace kvx {

struct ShowData;
struct PlayerEntry;

// One player file of the plan.
struct PendingMediaFile
{
    QString sourcePath;
    int cueIndex = 0;
    int player = 0;
    int mediaEvent = 0; // a cue's media-player file instead of a player file (player 0)
    QString folder;
    QString destPath;
    QString newPath; // empty until written or adopted, and after a failure
    int32_t oldRate = 0;
    int32_t newRate = 0;
    bool converted = false; // copied, converted or reused in this run (not adopted)
    bool leftOut = false; // did not pass the media check, so it was not copied
    QString error; // why it could not be written: "The disk is full (while ...)."
};

// What the format test learnt of a file; zeros when it cannot be opened.
struct MediaFormat
{
    int32_t bits = 0;
    int32_t sampleRate = 0;
    bool isWav = false;
    bool isFloat = false;
};

struct MediaCopyOptions
{
    bool convert = false;
    bool overwrite = false;
    bool adoptExisting = false; // "Update Media Folder": a usable file of the name is taken
    bool onlyPlayable = false; // exports: a file the media check refuses is left out
    int systemRate = 48000;
    int importConvertType = 0; // 0 16-bit, 1 24-bit, 2 32-bit, 3 float
};

// Any thread (the job calls them on its worker).
struct MediaCopyServices
{
    std::function<MediaFormat(const QString &path)> format;
    // Writes `target` (a ".wav" path) from `source`; false on failure or cancel, with the
    // reason of a failure in `error`.
    std::function<bool(const QString &source, const QString &target, int rate, int pcmType,
                       const std::atomic<bool> &cancel, QString &error)>
        convert;
    // Whether the media check passes the file: audio the players can play or, for a
    // media-player file (`mediaPlayer`), what the media player can play.
    std::function<bool(const QString &path, bool mediaPlayer)> playable;
};

class MediaCopy
{
public:
    // 16, 24 or 32 bits for the import format; 0 for an unknown one.
    static int importBitDepth(int importConvertType);
    static bool needsConversion(const MediaFormat &f, const MediaCopyOptions &o);

    // One entry per player file in running order; `folderOf` gives each cue's folder. With
    // `mediaEvents` each cue's media-player file follows its player files.
    static std::vector<PendingMediaFile> buildPlan(const ShowData &show, int playerCount,
                                                   const std::function<QString(int cue)> &folderOf,
                                                   bool mediaEvents = false);

    // Points the entries at their new files (name too) and moves markers to a new rate.
    static void applyCopiedPaths(ShowData &show, const std::vector<PendingMediaFile> &plan);
    // Every player file and media-player file of the running order to folder + its name.
    static void remapShowToFolder(ShowData &show, int playerCount, const QString &folder);

    // Copies `source` to `target` through a temporary beside it; false on failure or
    // cancel (nothing left behind), with the reason of a failure in `error`. Any thread.
    static bool copyFile(const QString &source, const QString &target,
                         const std::atomic<bool> &cancel, std::atomic<int64_t> *bytes = nullptr,
                         QString *error = nullptr);
    // Removes the temporaries that copies and conversions interrupted earlier (by this
    // version or an older one) left in `folder`, except those still being written. Any
    // thread.
    static void removeStaleTemporaries(const QString &folder);
    // True when both name one file on disk.
    static bool sameFile(const QString &a, const QString &b);

    MediaCopy(std::vector<PendingMediaFile> plan, MediaCopyOptions options,
              MediaCopyServices services);

    // Worker thread: handles every entry until done or cancelled.
    void run();

    // Any thread.
    void cancel() { m_cancel.store(true); }
    bool cancelled() const { return m_cancel.load(); }
    int done() const { return m_done.load(); }
    int total() const { return int(m_plan.size()); }
    int64_t bytesCopied() const { return m_bytes.load(); }
    QString currentFile() const;

    // After run(), on the thread that reads the results.
    const std::vector<PendingMediaFile> &plan() const { return m_plan; }
    bool failed() const { return m_failed; }

private:
    QString targetFor(const PendingMediaFile &p, bool converting) const;
    bool handle(PendingMediaFile &p);

    std::vector<PendingMediaFile> m_plan;
    MediaCopyOptions m_options;
    MediaCopyServices m_services;
    std::atomic<bool> m_cancel { false };
    std::atomic<int> m_done { 0 };
    std::atomic<int64_t> m_bytes { 0 };
    mutable std::mutex m_currentLock;
    QString m_current;
    bool m_failed = false;
    QStringList m_claimed; // targets written in this run
    QStringList m_swept; // folders cleared of stale temporaries in this run
};

} // namespace kvx
