#pragma once
// Replaces a file atomically and durably: the new content goes to a temporary file in the
// target's folder (unnamed where the file system allows it), which is synced, given the old
// file's permission bits and owner, renamed over the target, and the folder is synced. Every
// step is checked; a failure leaves the old file as it was and says why. Temporary files
// that an interrupted save left behind (file systems without unnamed temporaries: FAT,
// exFAT, some network shares) are found by their name and removed by the next save or by
// removeStaleTemps(). Lives beside the settings store because both the store and the show
// files use it. Any one thread per instance, never the audio render thread.
#include <QIODevice>
#include <QString>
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
    // Syncs, keeps permissions and owner, renames over the target, syncs the folder.
    bool commit();
    // Drops the temporary file; the target is untouched.
    void cancel();

    // The reason of the first failure, for the operator: "No space left on the disk
    // (while writing the file)". Empty when nothing failed.
    QString errorString() const;
    int errorNumber() const { return m_errno; }
    // The final path written (a symbolic link's target is written, the link kept).
    const QString &targetPath() const { return m_target; }

    // Removes the named temporaries an interrupted save of `targetPath` left behind (those
    // no running save holds). Returns how many were removed.
    static int removeStaleTemps(const QString &targetPath);
    // The name prefix of the named temporaries of `targetPath` (in its folder).
    static QString tempNamePrefix(const QString &targetPath);
    // A short text for an errno value, in the words an operator uses.
    static QString reasonText(int errorNumber);

private:
    bool fail(int errorNumber, const QString &step);
    bool openUnnamed(const QByteArray &folder);
    bool openNamed();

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
