/*
 * Keeps the shell's one shared state in a function-local static; the other functions here neither
 * read nor change it.
 */
#include "shell/shell_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace kvx {

ShellState &shellState()
{
    static ShellState state;
    return state;
}

QString newShowFileName()
{
    return QStringLiteral("newshow.kvx3");
}

QString newShowFilePath()
{
    // Qt returns an empty string when it can determine no such folder, so the home folder stands
    // in.
    QString home = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (home.isEmpty())
        home = QDir::homePath();
    return QDir(home).filePath(newShowFileName());
}

QString mainCaption(const QString &appTitle, const QString &showFilePath)
{
    return appTitle + QStringLiteral(" [") + showFilePath + QStringLiteral("] ");
}

QString closedCaption(const QString &appTitle)
{
    return appTitle + QLatin1Char(' ');
}

uint32_t mainBackColour(bool darkTheme, bool altBackColour)
{
    // The dark theme is tested first, so altBackColour has no effect while it is on.
    if (darkTheme)
        return 0x151515;
    if (altBackColour)
        return 0x303030;
    return 0x3A3A3A;
}

} // namespace kvx
