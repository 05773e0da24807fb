#include "platform/registry/guarded_file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx {

namespace {

QString tooLargeText(const QString &what, qint64 size)
{
    if (size < 0)
        return QStringLiteral("It is larger than any %1.").arg(what);
    return QStringLiteral("It is larger than any %1 (%2 bytes).").arg(what).arg(size);
}

} // namespace

bool openGuardedFile(const QString &path, qint64 maxBytes, const QString &what, QFile &file,
                     QString &error)
{
    // Non-blocking, so that a FIFO opens at once instead of waiting for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = kNotAFileText;
        return false;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        error = tooLargeText(what, st.st_size);
        return false;
    }
    // Reads of a regular file never block; the flag only mattered for the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = file.errorString();
        return false;
    }
    return true;
}

bool readGuardedFile(const QString &path, qint64 maxBytes, const QString &what, QByteArray &bytes,
                     QString &error)
{
    QFile file;
    if (!openGuardedFile(path, maxBytes, what, file, error))
        return false;
    // Read into memory rather than mapped: a file that shrinks while it is read (another
    // program, a network share) must give a read error, never a bus error.
    const qint64 bound = maxBytes < kAnyFileSize ? maxBytes + 1 : maxBytes;
    // Sized by the file's length, not by the bound (a read of n bytes takes n bytes of
    // memory first); a file that grows meanwhile is read on in pieces up to the bound.
    bytes = file.read(std::min(file.size() + 1, bound));
    while (file.error() == QFileDevice::NoError && bytes.size() < bound) {
        const QByteArray more = file.read(std::min<qint64>(bound - bytes.size(), qint64(1) << 20));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        error = file.errorString();
        return false;
    }
    if (bytes.size() > maxBytes) {
        bytes.clear();
        error = tooLargeText(what, -1);
        return false;
    }
    return true;
}

} // namespace kvx
