#include "shell/command_line.h"

#include "show/file_operations.h"

#include <QDir>

namespace kvx {

QString commandLineText(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' '));
}

QString stripSurroundingQuotes(const QString &text)
{
    if (!text.startsWith(QLatin1Char('"')))
        return text;
    // A lone quote has no last character left to drop.
    return text.size() < 2 ? QString() : text.mid(1, text.size() - 2);
}

bool isDebugViewFlag(const QString &commandLine)
{
    return FileOperations::fileNameOf(stripSurroundingQuotes(commandLine))
        == QLatin1String("-debugView");
}

QString showPathFromCommandLine(const QString &commandLine, const QString &workingDir)
{
    if (commandLine.isEmpty() || isDebugViewFlag(commandLine))
        return {};
    const QString path = stripSurroundingQuotes(commandLine);
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir(workingDir).absoluteFilePath(path));
}

} // namespace kvx
