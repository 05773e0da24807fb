/*
 * Reads show files through the guarded reader under the show size limit, and words the message for
 * one that fails.
 */
#include "show/show_file_bytes.h"

#include "platform/registry/guarded_file_read.h"

namespace kvx::showfile {

bool readShowFileBytes(const QString &path, QByteArray &bytes, QString &error)
{
    return readGuardedFile(path, kMaxShowFileBytes, QStringLiteral("show file"), bytes, error);
}

QString couldNotOpenText(const QString &path, const QString &reason)
{
    QString text = QStringLiteral("Could not open file ") + path;
    if (reason.isEmpty())
        return text;
    // Reasons that are sentences of their own keep their stop.
    text += QLatin1Char('\n') + reason.at(0).toUpper() + reason.mid(1);
    // The reason "no access" becomes a second line "No access."; one that already ends in a stop
    // gets no other.
    return reason.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

} // namespace kvx::showfile
