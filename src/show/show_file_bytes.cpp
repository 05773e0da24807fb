#include "show/show_file_bytes.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx::showfile {

bool readShowFileBytes(const QString &path, QByteArray &bytes, QString &error)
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
        error = QStringLiteral("It is not a file.");
        return false;
    }
    if (st.st_size > kMaxShowFileBytes) {
        ::close(fd);
        error = QStringLiteral("It is larger than any show file (%1 bytes).").arg(st.st_size);
        return false;
    }
    // Read into memory rather than mapped: a file that shrinks while it is read (another
    // program, a network share) must give a read error, never a bus error.
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = file.errorString();
        return false;
    }
    // A file that grows while it is read is read no further than any show goes.
    bytes = file.read(kMaxShowFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    if (bytes.size() > kMaxShowFileBytes) {
        bytes.clear();
        error = QStringLiteral("It is larger than any show file.");
        return false;
    }
    return true;
}

} // namespace kvx::showfile
