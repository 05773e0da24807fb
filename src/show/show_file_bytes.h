#pragma once
// Reads a show file whole into memory for the readers, refusing at once what cannot be a
// show: a path that is no regular file (a FIFO, which would block the open, a device such
// as /dev/zero, which never ends, a folder) and a file larger than any show. UI thread
// (any thread would do).
#include <QByteArray>
#include <QString>

namespace kvx::showfile {

// Far above what the largest show takes (998 cues and 32767 player entries with long
// paths come to tens of megabytes), far below what would exhaust the memory.
inline constexpr qint64 kMaxShowFileBytes = qint64(512) << 20;

// The file's bytes; false with the reason in `error` when it is not read.
bool readShowFileBytes(const QString &path, QByteArray &bytes, QString &error);

} // namespace kvx::showfile
