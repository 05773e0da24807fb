#pragma once
// The 8-bit text of show files, peak files and the wire: Windows-1252. Pure functions,
// callable from any thread except the audio render thread (they allocate).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kvx::text {

// Each character becomes one byte; a character the code page cannot hold becomes '?'
// (a surrogate pair counts as one character).
QByteArray toWindows1252(QStringView text);
// Each byte becomes one character; the five bytes the code page leaves undefined (81, 8D,
// 8F, 90, 9D) become the C1 control characters of the same value, so they survive a
// round trip.
QString fromWindows1252(QByteArrayView bytes);
// Whether toWindows1252 keeps every character of `text` (no '?' stands in for one).
bool isWindows1252(QStringView text);
// The number of bytes toWindows1252 makes of `text`, without building them.
qsizetype windows1252Length(QStringView text);

} // namespace kvx::text
