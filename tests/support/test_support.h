#pragma once
// Small helpers shared by the tests.
#include <QByteArray>
#include <QString>

namespace kvx::test {

// Folder with the committed test fixtures (tests/fixtures).
QString fixturePath(const QString &name);

// Reads a whole file; empty when it cannot be read.
QByteArray readFile(const QString &path);

// A TCP/UDP port on 127.0.0.1 that was free a moment ago.
quint16 freeLocalPort();

// True when the named program is on PATH.
bool haveProgram(const QString &name);

} // namespace kvx::test
