#pragma once
// What the bench's network tests share: a loopback port that the 16-bit port settings can
// hold (apart for each test program, so programs running side by side do not meet), the
// wait for bytes on loopback, and the program's remote-app server started for an app.
#include "network/network_service.h"
#include "network/remote/remote_server.h"
#include "show/settings/settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>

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

} // namespace kvx::test
