/*
 * Finds fixtures, files, ports and programs for tests; a failed read or bind comes back as an
 * empty array or 0.
 */
#include "support/test_support.h"

#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>

namespace kvx::test {

QString fixturePath(const QString &name)
{
    return QStringLiteral(KVX_TEST_FIXTURES) + QLatin1Char('/') + name;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

quint16 freeLocalPort()
{
    QTcpServer probe;
    // Port 0 lets the system choose; the probe closes on return.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool haveProgram(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

} // namespace kvx::test
