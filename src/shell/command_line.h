#pragma once
// Reads the program's command line: an optional show path (quoted or not) or the flag
// "-debugView". Pure text rules; any thread.
#include <QString>
#include <QStringList>

namespace kvx {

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
