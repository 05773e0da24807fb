#pragma once
// Opens and reads files whose path the operator or a show names (shows, sequences, peak
// files, the settings file, media), refusing at once what cannot be one of them: a path
// that is no regular file (a FIFO, which would hold the open until something writes to it;
// a device such as /dev/zero, which never ends; a folder) and a file larger than the
// caller's limit. A whole-file read stops at the limit, so a file that grows meanwhile is
// read no further. The counterpart of SafeFileSave, beside it in the lowest library. Any
// thread but the audio render thread.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <limits>

namespace kvx {

// The one reason every reader gives for a path that is no regular file.
inline const QString kNotAFileText = QStringLiteral("It is not a file.");

// For readers that read only what they need of files of any size (media copies, headers).
inline constexpr qint64 kAnyFileSize = std::numeric_limits<qint64>::max();

// Opens `path` read-only into `file` when it is a regular file of at most `maxBytes`.
// False, with the reason in `error`, otherwise. `what` names the kind of file in the
// reason for a file too large ("show file": "It is larger than any show file (n bytes).").
bool openGuardedFile(const QString &path, qint64 maxBytes, const QString &what, QFile &file,
                     QString &error);

// The whole file, by the same rules.
bool readGuardedFile(const QString &path, qint64 maxBytes, const QString &what, QByteArray &bytes,
                     QString &error);

} // namespace kvx
