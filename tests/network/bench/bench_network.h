#pragma once
// What the bench's network tests share: a loopback port that the 16-bit port settings can
// hold (apart for each test program, so programs running side by side do not meet), the
// wait for bytes on loopback, the program's remote-app server started for an app, and a
// link master for the program as its slave.
#include "network/link/machine_link.h"
#include "network/network_service.h"
#include "network/remote/remote_server.h"
#include "show/settings/settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace kvx::test {

inline quint16 freeBenchPort()
{
    static quint16 next = quint16(24000 + QCoreApplication::applicationPid() % 2000);
    for (; next < 32000; next += 7) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::Any, next))
            return next++;
    }
    return 0;
}

// Bytes take real time to cross loopback: the loop runs meanwhile, 10 s at most.
inline bool untilArrived(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The program's server listening for an app whose password is "pw", without pings; the
// test turns it off again with stopBenchRemoteServer().
inline RemoteServer &startBenchRemoteServer()
{
    NetworkSettings &n = settings().network;
    n.remoteEnable = -1;
    n.remotePingEnable = 0;
    n.remotePort = qint16(freeBenchPort());
    n.remotePassword = QStringLiteral("pw");
    RemoteServer &server = remoteServer();
    EXPECT_TRUE(server.enableRemoteNet());
    return server;
}

inline void stopBenchRemoteServer()
{
    remoteServer().disableRemoteNet();
    settings().network.remoteEnable = 0;
}

// A link master on loopback with the program as its slave: connect() listens, lets the
// program connect and greets it as the master does; the link ends with this object.
class BenchMaster
{
public:
    ~BenchMaster()
    {
        machineLink().disableNetwork();
        machineLink().setFixedPort(0);
    }
    bool connect()
    {
        const quint16 port = freeBenchPort();
        if (!m_server.listen(QHostAddress(QStringLiteral("127.0.0.1")), port))
            return false;
        MachineLink &link = machineLink();
        link.setFixedPort(port);
        link.slaveconnect(QStringLiteral("127.0.0.1"));
        if (!untilArrived([this] { return m_server.hasPendingConnections(); }))
            return false;
        m_toSlave = m_server.nextPendingConnection();
        m_toSlave->write("KVXMASTERLINK");
        return untilArrived([&link] { return link.connectedMachineCount() == 1; });
    }
    // The master's end of the link.
    QTcpSocket *toSlave() const { return m_toSlave; }

private:
    QTcpServer m_server;
    QTcpSocket *m_toSlave = nullptr;
};

} // namespace kvx::test
