#pragma once
// Replaces a file atomically and durably: the new content goes to a temporary file in the
// target's folder (unnamed where the file system allows it), which is synced, given the old
// file's permission bits and owner, renamed over the target, and the folder is synced. Every
// step is checked; a failure leaves the old file as it was and says why. Temporary files
// that an interrupted save left behind (file systems without unnamed temporaries: FAT,
// exFAT, some network shares) are found by their name and removed by the next save or by
// removeStaleTemps(); those of a save still in progress when the program ends on a signal
// are removed by removeTempsInProgress(). Lives beside the settings store because the
// store, the show files and the media copies and conversions use it. Any one thread per
// instance, never the audio render thread.
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

namespace kvx {

class SafeFileSave
{
public:
    enum class TempKind {
        Automatic, // unnamed when the file system supports it, else named
        Named, // always named (what FAT and exFAT give); tests use it to take that path
    };

    explicit SafeFileSave(const QString &targetPath, TempKind kind = TempKind::Automatic);
    ~SafeFileSave(); // cancels an uncommitted save
    SafeFileSave(const SafeFileSave &) = delete;
    SafeFileSave &operator=(const SafeFileSave &) = delete;

    // Removes stale temporaries of the target and creates the temporary file.
    bool open();
    // Where to write the content; unbuffered, every failed write sets the error.
    QIODevice *device();
    // The temporary file itself, for a writer of its own (-1 before open()). The writer
    // leaves it open; its write errors are its own to report.
    int fileDescriptor() const { return m_fd; }
    // Syncs, keeps permissions and owner, renames over the target, syncs the folder.
    bool commit();
    // As commit(), but under `path` (a name in the target's folder) and never over a file
    // already there: then false with errorNumber() EEXIST, and the content stays for
    // another name.
    bool commitNew(const QString &path);
    // Drops the temporary file; the target is untouched.
    void cancel();

    // The reason of the first failure, for the operator: "No space left on the disk
    // (while writing the file)". Empty when nothing failed.
    QString errorString() const;
    int errorNumber() const { return m_errno; }
    // The final path written (a symbolic link's target is written, the link kept).
    const QString &targetPath() const { return m_target; }

    // The whole save of `bytes` as `path`: open, write, commit. False, with the reason in
    // `error` when given, leaves the old file as it was.
    static bool saveBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

    // Removes the named temporaries an interrupted save of `targetPath` left behind (those
    // no running save holds). Returns how many were removed.
    static int removeStaleTemps(const QString &targetPath);
    // The same for every target in `folder`, and for files whose names `alsoStale` accepts
    // (temporaries of older versions). Returns how many were removed.
    static int removeStaleTempsIn(const QString &folder,
                                  const std::function<bool(const QString &name)> &alsoStale = {});
    // For the program's end on a signal: removes the named temporaries of the saves still
    // in progress on any thread (those saves then fail). Unnamed ones go with the process.
    static void removeTempsInProgress();
    // The name prefix of the named temporaries of `targetPath` (in its folder).
    static QString tempNamePrefix(const QString &targetPath);
    // A short text for an errno value, in the words an operator uses.
    static QString reasonText(int errorNumber);

private:
    bool fail(int errorNumber, const QString &step);
    bool openUnnamed(const QByteArray &folder);
    bool openNamed();
    bool finishCommit();

    class FdDevice;
    QString m_target;
    TempKind m_kind;
    int m_fd = -1;
    QString m_tempPath; // named temporary, once it has a name
    std::unique_ptr<FdDevice> m_device;
    bool m_committed = false;
    QString m_error;
    int m_errno = 0;
};

} // namespace kvx
