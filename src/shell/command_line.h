#pragma once
// Reads the program's command line: an optional show path (quoted or not) or the flag
// "-debugView". The arguments are checked before anything needs a display; the start-up
// then reads what is left as one text. Pure rules over the arguments and the file system;
// any thread.
#include <QString>
#include <QStringList>

namespace kvx {

// What kvxpro3 does with its arguments.
struct CommandLineCheck
{
    enum class Action {
        Start, // start the program with `startArguments`
        Help, // print the usage and end (0)
        Version, // print the version and end (0)
        Refuse, // print `problem` and the usage on stderr and end (2)
    };
    Action action = Action::Start;
    // What the start-up reads: nothing, one show path, or "-debugView".
    QStringList startArguments;
    // Checks under a virtual display: where the picture after start-up goes.
    QString screenshotPath;
    QString problem; // Refuse: one line that says what is wrong
};

// The program's usage text (several lines, each ending with a line break).
QString commandLineUsage();
// "kvxpro3 3.5.0 (KVX Show Control, show files 1440)".
QString programVersionLine();

// Checks the arguments (without the program name): the options and one show at most
// (relative paths against `workingDir`). A named show is not looked at here: the start-up
// opens it with the open command, which says in its box why one cannot be read.
CommandLineCheck checkCommandLine(const QStringList &arguments, const QString &workingDir);

// The command line as one text, as the start-up sees it: the arguments joined by blanks.
QString commandLineText(const QStringList &arguments);

// The text with one pair of surrounding double quotes removed: when the first character
// is a quote, the first and the last character are dropped.
QString stripSurroundingQuotes(const QString &text);

// True when the command line asks for the debug view.
bool isDebugViewFlag(const QString &commandLine);

// The show path named on the command line, made absolute against `workingDir`; empty when
// the command line is empty, names only the debug flag, or is only a pair of quotes.
QString showPathFromCommandLine(const QString &commandLine, const QString &workingDir);

} // namespace kvx
