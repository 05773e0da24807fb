#include "platform/registry/safe_file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx {

namespace {

// A temporary nobody holds a lock on is only taken for stale once it is this old, on file
// systems where locks are not available (a save in progress always holds its lock).
constexpr int kUnlockableStaleSeconds = 120;

int closeKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
}

// The named temporaries of the saves in progress, so the program's end can remove them.
std::mutex &inProgressLock()
{
    static std::mutex lock;
    return lock;
}

QSet<QString> &inProgress()
{
    static QSet<QString> names;
    return names;
}

void noteInProgress(const QString &name)
{
    std::lock_guard lock(inProgressLock());
    inProgress().insert(name);
}

void forgetInProgress(const QString &name)
{
    std::lock_guard lock(inProgressLock());
    inProgress().remove(name);
}

// True when `name` (in a folder) is one of our named temporaries.
bool isOurTempName(const QString &name)
{
    return name.startsWith(QLatin1Char('.')) && name.contains(QLatin1String(".kvxsave-"));
}

// Removes `path` when no running save holds it: its lock is free, or, where locks are not
// available, it is old.
bool removeIfStale(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    bool stale = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            stale = true;
        else if (errno != EWOULDBLOCK)
            stale = ::time(nullptr) - st.st_mtime > kUnlockableStaleSeconds;
    }
    const bool removed = stale && ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

QString randomSuffix()
{
    return QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 36);
}

// Locks the temporary for as long as this save runs, so that a clean-up run by another
// program (or this one) never takes it for stale.
void lockTemp(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EINTR) { }
}

bool syncFolder(const QByteArray &folder, int &error)
{
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        error = errno;
        return false;
    }
    int rc = ::fsync(dfd);
    // Some file systems cannot sync a folder at all; there is nothing more to do there.
    if (rc != 0 && (errno == EINVAL || errno == EOPNOTSUPP || errno == ENOTSUP))
        rc = 0;
    error = rc == 0 ? 0 : errno;
    ::close(dfd);
    return rc == 0;
}

} // namespace

class SafeFileSave::FdDevice : public QIODevice
{
public:
    FdDevice(int fd, int *errorOut)
        : m_fd(fd)
        , m_errorOut(errorOut)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, std::size_t(size - done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                *m_errorOut = errno;
                setErrorString(SafeFileSave::reasonText(errno));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_fd;
    int *m_errorOut;
};

SafeFileSave::SafeFileSave(const QString &targetPath, TempKind kind)
    : m_target(targetPath)
    , m_kind(kind)
{
    // Saving over a link writes the file it points to and keeps the link.
    const QFileInfo info(targetPath);
    if (info.isSymLink())
        m_target = info.symLinkTarget();
}

SafeFileSave::~SafeFileSave()
{
    if (!m_committed)
        cancel();
}

QString SafeFileSave::tempNamePrefix(const QString &targetPath)
{
    const QFileInfo info(targetPath);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName()
        + QStringLiteral(".kvxsave-");
}

QString SafeFileSave::reasonText(int e)
{
    switch (e) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("The disk is full");
    case EACCES:
    case EPERM:
        return QStringLiteral("No permission to write there");
    case EROFS:
        return QStringLiteral("The file system is read-only");
    case EIO:
        return QStringLiteral("The disk reported an input/output error");
    case ENOENT:
        return QStringLiteral("The folder does not exist");
    case EFBIG:
        // Also what a write past the file-size limit (ulimit -f) gives.
        return QStringLiteral("The file is larger than the file system or the file-size limit "
                              "allows");
    case ENAMETOOLONG:
        return QStringLiteral("The file name is too long");
    default:
        return QString::fromLocal8Bit(std::strerror(e));
    }
}

QString SafeFileSave::errorString() const
{
    // A write refused by the device sets only the number; commit() was never reached.
    if (m_error.isEmpty() && m_errno != 0)
        return reasonText(m_errno) + QStringLiteral(" (while writing the file).");
    return m_error;
}

bool SafeFileSave::fail(int errorNumber, const QString &step)
{
    if (m_errno == 0) {
        m_errno = errorNumber;
        m_error
            = reasonText(errorNumber) + QStringLiteral(" (while ") + step + QStringLiteral(").");
    }
    cancel();
    return false;
}

int SafeFileSave::removeStaleTemps(const QString &targetPath)
{
    const QString prefix = tempNamePrefix(targetPath);
    const QFileInfo prefixInfo(prefix);
    const QDir folder(prefixInfo.absolutePath());
    // Compared by hand: a show's name may hold characters that wildcards would take.
    const QString start = prefixInfo.fileName();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QString &name : names) {
        if (name.startsWith(start) && removeIfStale(QFile::encodeName(folder.filePath(name))))
            ++removed;
    }
    return removed;
}

int SafeFileSave::removeStaleTempsIn(const QString &folderPath,
                                     const std::function<bool(const QString &)> &alsoStale)
{
    const QDir folder(folderPath);
    int removed = 0;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if ((isOurTempName(name) || (alsoStale && alsoStale(name)))
            && removeIfStale(QFile::encodeName(folder.filePath(name))))
            ++removed;
    }
    return removed;
}

void SafeFileSave::removeTempsInProgress()
{
    std::lock_guard lock(inProgressLock());
    for (const QString &name : std::as_const(inProgress()))
        ::unlink(QFile::encodeName(name).constData());
    inProgress().clear();
}

bool SafeFileSave::openUnnamed(const QByteArray &folder)
{
    m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd >= 0)
        return true;
    return false;
}

bool SafeFileSave::openNamed()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = tempNamePrefix(m_target) + randomSuffix();
        const QByteArray path = QFile::encodeName(name);
        const int fd
            = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(errno, QStringLiteral("creating the file"));
        }
        lockTemp(fd);
        // A clean-up that ran between the creation and the lock may have removed it.
        struct stat st
        {
        };
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_tempPath = name;
        noteInProgress(name);
        return true;
    }
    return fail(EEXIST, QStringLiteral("creating the file"));
}

bool SafeFileSave::open()
{
    m_errno = 0;
    m_error.clear();
    m_committed = false;
    removeStaleTemps(m_target);
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    bool opened = false;
    if (m_kind == TempKind::Automatic) {
        opened = openUnnamed(folder);
        // Anything but "not supported here" is a real failure (no folder, no permission).
        if (!opened && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(errno, QStringLiteral("creating the file"));
        if (opened)
            lockTemp(m_fd);
    }
    if (!opened && !openNamed())
        return false;
    m_device = std::make_unique<FdDevice>(m_fd, &m_errno);
    return true;
}

QIODevice *SafeFileSave::device()
{
    return m_device.get();
}

bool SafeFileSave::commit()
{
    if (m_fd < 0)
        return m_errno == 0 ? fail(EBADF, QStringLiteral("writing the file")) : false;
    if (m_errno != 0)
        return fail(m_errno, QStringLiteral("writing the file"));

    // Keep what the old file had: its owner where this user may give it, its permissions.
    const QByteArray target = QFile::encodeName(m_target);
    struct stat old
    {
    };
    struct stat mine
    {
    };
    if (::stat(target.constData(), &old) == 0 && ::fstat(m_fd, &mine) == 0) {
        if (old.st_uid != mine.st_uid || old.st_gid != mine.st_gid) {
            if (::fchown(m_fd, old.st_uid, old.st_gid) != 0)
                (void)::fchown(m_fd, uid_t(-1), old.st_gid);
        }
        // FAT and exFAT give every file the same mode and refuse changes: only ask when
        // the modes differ, and take a refusal as the file system's final word.
        if ((old.st_mode & 07777) != (mine.st_mode & 07777)
            && ::fchmod(m_fd, old.st_mode & 07777) != 0 && errno != EPERM && errno != EOPNOTSUPP)
            return fail(errno, QStringLiteral("setting the permissions"));
    }

    if (::fsync(m_fd) != 0)
        return fail(errno, QStringLiteral("syncing the file to the disk"));

    if (m_tempPath.isEmpty()) {
        // An unnamed temporary needs a name before it can be renamed over the target.
        const QByteArray procPath = QByteArray("/proc/self/fd/") + QByteArray::number(m_fd);
        for (int attempt = 0; m_tempPath.isEmpty(); ++attempt) {
            const QString name = tempNamePrefix(m_target) + randomSuffix();
            noteInProgress(name);
            if (::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD,
                         QFile::encodeName(name).constData(), AT_SYMLINK_FOLLOW)
                == 0) {
                m_tempPath = name;
            } else {
                forgetInProgress(name);
                if (errno != EEXIST || attempt >= 100)
                    return fail(errno, QStringLiteral("naming the file"));
            }
        }
    }

    if (::rename(QFile::encodeName(m_tempPath).constData(), target.constData()) != 0)
        return fail(errno, QStringLiteral("replacing the old file"));
    forgetInProgress(m_tempPath);
    m_tempPath.clear();
    return finishCommit();
}

bool SafeFileSave::commitNew(const QString &path)
{
    if (m_fd < 0)
        return m_errno == 0 ? fail(EBADF, QStringLiteral("writing the file")) : false;
    if (m_errno != 0)
        return fail(m_errno, QStringLiteral("writing the file"));
    if (::fsync(m_fd) != 0)
        return fail(errno, QStringLiteral("syncing the file to the disk"));
    const QByteArray target = QFile::encodeName(path);
    int rc = 0;
    if (m_tempPath.isEmpty()) {
        // An unnamed temporary takes the name at once, and only a free one.
        const QByteArray procPath = QByteArray("/proc/self/fd/") + QByteArray::number(m_fd);
        rc = ::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, target.constData(),
                      AT_SYMLINK_FOLLOW);
    } else {
        const QByteArray temp = QFile::encodeName(m_tempPath);
        rc = ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(),
                         RENAME_NOREPLACE);
        // A file system that cannot be asked not to replace: look first.
        if (rc != 0 && errno == EINVAL) {
            struct stat st
            {
            };
            if (::lstat(target.constData(), &st) == 0) {
                errno = EEXIST;
                rc = -1;
            } else {
                rc = ::rename(temp.constData(), target.constData());
            }
        }
    }
    if (rc != 0) {
        if (errno == EEXIST)
            return false; // kept for another name; errorNumber() stays 0 on purpose
        return fail(errno, QStringLiteral("naming the file"));
    }
    forgetInProgress(m_tempPath);
    m_tempPath.clear();
    m_target = QFileInfo(path).absoluteFilePath();
    return finishCommit();
}

bool SafeFileSave::finishCommit()
{
    m_committed = true;
    m_device.reset();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        m_errno = errno;
        m_error = reasonText(errno) + QStringLiteral(" (while closing the file).");
        return false;
    }
    int folderError = 0;
    if (!syncFolder(QFile::encodeName(QFileInfo(m_target).absolutePath()), folderError)) {
        m_errno = folderError;
        m_error = reasonText(folderError) + QStringLiteral(" (while syncing the folder).");
        return false;
    }
    return true;
}

bool SafeFileSave::saveBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    SafeFileSave file(path);
    const bool ok = file.open() && file.device()->write(bytes) == bytes.size() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

void SafeFileSave::cancel()
{
    m_device.reset();
    if (m_fd >= 0) {
        closeKeepingErrno(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_tempPath).constData());
        forgetInProgress(m_tempPath);
        m_tempPath.clear();
    }
}

} // namespace kvx
