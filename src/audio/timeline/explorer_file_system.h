#pragma once
// What the timeline's explorer pane reads of the file system: the drives, the sub-folders
// of a folder and the names of its ordinary files. The real one is LocalFileSystem; tests
// give a fake. UI thread only.
#include <QString>
#include <QStringList>

#include <vector>

namespace kvx {

struct ExplorerItem
{
    QString name; // as shown
    QString path;
};

class ExplorerFileSystem
{
public:
    virtual ~ExplorerFileSystem() = default;
    virtual std::vector<ExplorerItem> drives() const = 0;
    // Not hidden, in the file system's order; empty when the folder cannot be read.
    virtual std::vector<ExplorerItem> subFolders(const QString &path) const = 0;
    // Names of the files that are neither hidden nor special.
    virtual QStringList ordinaryFiles(const QString &path) const = 0;
};

} // namespace kvx
