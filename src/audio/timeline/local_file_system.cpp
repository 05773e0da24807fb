/*
 * Answers the explorer from Qt's own view of the disk, QStorageInfo for the drives and QDir for
 * folders and files. Nothing is kept between calls, so each one reads the current state.
 */
#include "audio/timeline/local_file_system.h"

#include <QDir>
#include <QStorageInfo>

namespace kvx {

std::vector<ExplorerItem> LocalFileSystem::drives() const
{
    // The root is always listed and comes first; the loop skips it so that it does not appear
    // twice.
    std::vector<ExplorerItem> out { { QStringLiteral("/"), QStringLiteral("/") } };
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        // Only real devices: /proc, /sys, tmpfs and the like hold no audio.
        if (!v.isValid() || !v.isReady() || root == QLatin1String("/")
            || !v.device().startsWith("/dev/"))
            continue;
        const QString name = v.displayName().isEmpty() ? root : v.displayName();
        out.push_back({ name, root });
    }
    return out;
}

std::vector<ExplorerItem> LocalFileSystem::subFolders(const QString &path) const
{
    std::vector<ExplorerItem> out;
    const QDir dir(path);
    // Without QDir::Hidden in the filter, hidden folders stay out.
    for (const QFileInfo &f : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out.push_back({ f.fileName(), f.absoluteFilePath() });
    return out;
}

QStringList LocalFileSystem::ordinaryFiles(const QString &path) const
{
    // Without QDir::System, sockets and pipes stay out too. The order is left open because the
    // model sorts the names itself.
    return QDir(path).entryList(QDir::Files, QDir::NoSort);
}

} // namespace kvx
