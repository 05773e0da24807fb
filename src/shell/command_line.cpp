/*
 * Turns the raw arguments into a start, a help or version text, or a refusal. checkCommandLine
 * goes through the arguments in order, sorts them into options and show names, and judges the
 * combination only after the loop. What it leaves in startArguments is joined by commandLineText
 * and read again through isDebugViewFlag and showPathFromCommandLine. The check calls these same
 * two functions, so both passes agree on what counts as the flag or as an empty name.
 */
#include "shell/command_line.h"

#include "show/file_operations.h"
#include "show/show_file_writer.h"

#include <QDir>

namespace kvx {

QString commandLineUsage()
{
    return QStringLiteral(
        "usage: kvxpro3 [show.kvx3 | show.kvx | -debugView]\n"
        "Starts KVX Show Control.\n"
        "  show.kvx3   the show to open (one file; a version-2 .kvx show is imported)\n"
        "  -debugView  start without a show, the cue editor showing its hidden fields\n"
        "              (shows are then opened from the File menu)\n"
        "  --version   print the version and end\n"
        "  --help      print this text and end\n"
        "Without a show, the last show opens when the settings ask for it.\n");
}

QString programVersionLine()
{
    return QStringLiteral("kvxpro3 %1 (KVX Show Control, show files %2)")
        .arg(QString::fromLatin1(kShowVersionText).trimmed())
        .arg(kShowFormatNumber);
}

CommandLineCheck checkCommandLine(const QStringList &arguments, const QString &workingDir)
{
    CommandLineCheck check;
    const auto refuse = [&check](const QString &problem) {
        check.action = CommandLineCheck::Action::Refuse;
        check.problem = problem;
        return check;
    };
    QStringList shows;
    bool debugView = false;
    bool optionsEnd = false;
    // The first deciding argument wins: "--help --foo" asks for the help, while "--foo --help" is
    // refused for --foo. Two show names in front of --help do no harm, as they are counted only
    // after the loop.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (optionsEnd || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            // The flag may come with a folder in front, as a shortcut of the original gave it.
            if (!optionsEnd && isDebugViewFlag(a))
                debugView = true;
            else
                shows << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnd = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            check.action = CommandLineCheck::Action::Help;
            return check;
        } else if (a == QLatin1String("--version")) {
            check.action = CommandLineCheck::Action::Version;
            return check;
        } else if (isDebugViewFlag(a)) {
            debugView = true;
        } else if (a == QLatin1String("--screenshot-after-start")) {
            if (i + 1 >= arguments.size())
                return refuse(QStringLiteral("--screenshot-after-start needs a file name"));
            // Steps over the file name, so that the next round does not take it for a show; even a
            // name that starts with a dash is accepted here.
            check.screenshotPath = arguments.at(++i);
        } else {
            return refuse(QStringLiteral("unknown option \"%1\"").arg(a));
        }
    }
    if (shows.size() > 1) {
        return refuse(QStringLiteral("one show at a time, but %1 were given: \"%2\" (a name with "
                                     "blanks is given in quotes)")
                          .arg(shows.size())
                          .arg(shows.join(QStringLiteral("\", \""))));
    }
    if (debugView && !shows.isEmpty()) {
        return refuse(QStringLiteral("-debugView starts without a show: give a show or "
                                     "-debugView, not both"));
    }
    if (debugView) {
        // The bare flag is passed on, whatever folder or quotes it came with.
        check.startArguments << QStringLiteral("-debugView");
        return check;
    }
    if (shows.isEmpty())
        return check;
    if (showPathFromCommandLine(shows.front(), workingDir).isEmpty())
        return check; // only a pair of quotes: no show, as the start-up reads it
    // Whether the show can be read is the open command's to say, in its box: a program
    // started from a file manager has no terminal to read a line on.
    check.startArguments << shows.front();
    return check;
}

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
    // Quotes go first, since the closing one would otherwise stay at the end of the file name and
    // spoil the comparison.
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
    // An absolute path stays as it is apart from the cleaning; a relative one is joined to the
    // folder: "../a.kvx3" in /shows/old becomes /shows/a.kvx3.
    return QDir::cleanPath(QDir(workingDir).absoluteFilePath(path));
}

} // namespace kvx
