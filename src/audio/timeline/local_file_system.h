#pragma once
// The explorer pane's view of this computer: "/" and the mounted file systems on block
// devices (no pseudo file systems), and folders and files through QDir. UI thread only.
#include "audio/timeline/explorer_file_system.h"

namespace kvx {

class LocalFileSystem : public ExplorerFileSystem
{
public:
    std::vector<ExplorerItem> drives() const override;
    std::vector<ExplorerItem> subFolders(const QString &path) const override;
    QStringList ordinaryFiles(const QString &path) const override;
};

} // namespace kvx
