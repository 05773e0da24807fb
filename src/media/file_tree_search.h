#pragma once
// Finds a file by name in a folder tree: the folder's own files first, then its sub-folders
// depth first in name order. Names compare without regard to letter case, an exact-case
// name in the same folder winning; folders whose names begin with "." and symlinked
// folders are passed over, so a link loop cannot make the walk endless. An explicit stack,
// not recursion, so a deep tree cannot overflow. Any thread; keeps no state.
#include <QString>

#include <functional>

namespace kvx {

class FileTreeSearch
{
public:
    // The first match's path ("" when none). `between`, when set, runs after each folder
    // (the scan window repaints there).
    static QString findFileInTree(const QString &folder, const QString &fileName,
                                  const std::function<void()> &between = {});
    // The match in one folder only, same rules for the name; "" when none.
    static QString findFileInFolder(const QString &folder, const QString &fileName);
};

} // namespace kvx
