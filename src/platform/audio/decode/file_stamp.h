#pragma once
// What one stat of a file says: whether it is there, an ordinary file, its size and last
// change. Two stamps of the same path differ when the file was replaced, cut short or
// written over. Any thread.
#include <QString>

#include <cstdint>

namespace kvx {

struct FileStamp
{
    bool exists = false;
    bool regular = false; // an ordinary file (symbolic links followed)
    int64_t size = -1;
    int64_t modifiedNs = 0; // since the epoch

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &) const = default;
};

} // namespace kvx
