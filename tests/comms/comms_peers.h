#pragma once
// Real peers for the comms tests, all on this machine: a socat pty pair, a TCP server, a
// UDP listener and a child program whose output is read. Each stops what it started.
#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <memory>

namespace kvx::test {

// Two linked ptys: the program opens `programEnd()`, the test reads `deviceEnd()`.
class PtyPair
{
public:
    PtyPair()
    {
        m_socat.start(QStringLiteral("socat"),
                      { QStringLiteral("pty,raw,echo=0,link=") + programEnd(),
                        QStringLiteral("pty,raw,echo=0,link=") + deviceEnd() });
        m_ready = m_socat.waitForStarted(5000) && QTest::qWaitFor([this] {
                      return QFile::exists(programEnd()) && QFile::exists(deviceEnd());
                  });
        if (m_ready) {
            m_reader.setPortName(deviceEnd());
            m_ready = m_reader.open(QIODevice::ReadOnly);
        }
    }
    ~PtyPair()
    {
        m_reader.close();
        m_socat.terminate();
        m_socat.waitForFinished(3000);
    }
    bool ready() const { return m_ready; }
    // Serial ports lock by their file's base name (LCK..name), so the names are unique
    // to this pair: test programs running side by side never share a lock.
    QString programEnd() const { return m_dir.filePath(uniqueBase() + QStringLiteral("-program")); }
    QString deviceEnd() const { return m_dir.filePath(uniqueBase() + QStringLiteral("-device")); }

    // What the device end received, once `count` bytes arrived or after a short wait.
    QByteArray read(qsizetype count, int ms = 3000)
    {
        (void)QTest::qWaitFor(
            [&] {
                m_received += m_reader.readAll();
                return m_received.size() >= count;
            },
            ms);
        return std::exchange(m_received, QByteArray());
    }

private:
    QString uniqueBase() const { return QFileInfo(m_dir.path()).fileName(); }

    QTemporaryDir m_dir;
    QProcess m_socat;
    QSerialPort m_reader;
    QByteArray m_received;
    bool m_ready = false;
};

// A UDP socket on 127.0.0.1 that collects datagrams.
class UdpListener
{
public:
    UdpListener() { m_socket.bind(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_socket.localPort(); }
    // Datagrams received within `ms` (returns as soon as `count` arrived).
    QList<QByteArray> take(int count, int ms = 2000)
    {
        QList<QByteArray> got;
        (void)QTest::qWaitFor(
            [&] {
                while (m_socket.hasPendingDatagrams()) {
                    QByteArray d(qsizetype(m_socket.pendingDatagramSize()), '\0');
                    m_socket.readDatagram(d.data(), d.size());
                    got.append(d);
                }
                return got.size() >= count;
            },
            ms);
        return got;
    }

private:
    QUdpSocket m_socket;
};

// A child program whose standard output is collected line by line.
class ChildProgram
{
public:
    ChildProgram(const QString &program, const QStringList &args)
    {
        m_process.start(program, args);
        m_process.waitForStarted(5000);
    }
    ~ChildProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    // Waits until the output holds `needle`; returns everything read so far.
    QByteArray waitFor(const QByteArray &needle, int ms = 5000)
    {
        (void)QTest::qWaitFor(
            [&] {
                m_output += m_process.readAllStandardOutput();
                return m_output.contains(needle);
            },
            ms);
        return m_output;
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace kvx::test
