// Where the link's master and the remote-app server listen: on every interface unless the
// operator names an address, and then on that one only. Both ends on loopback: 127.0.0.1
// and 127.0.0.2 are two addresses of this machine.
#include "network_fixture.h"

#include "network/remote/remote_server.h"

#include <QTcpSocket>

namespace kvx::test {
namespace {

class ListenAddressTest : public NetworkFixture
{
};

// Whether a connection to `address` on `port` is accepted; it is closed again at once.
bool accepts(const QString &address, quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress(address), port);
    waitFor([&] {
        return s.state() == QAbstractSocket::ConnectedState
            || s.state() == QAbstractSocket::UnconnectedState;
    });
    const bool accepted = s.state() == QAbstractSocket::ConnectedState;
    s.abort();
    return accepted;
}

TEST_F(ListenAddressTest, AServerListensWhereTheOperatorSays)
{
    struct Case
    {
        bool remote; // the remote-app server, else the link's master
        const char *listen;
        bool onOne; // 127.0.0.1 accepted
        bool onTwo; // 127.0.0.2 accepted
    };
    const Case cases[] = {
        { true, "", true, true },
        { true, "127.0.0.2", false, true },
        { true, "not an address", false, false },
        { false, "", true, true },
        { false, "127.0.0.2", false, true },
        { false, "not an address", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.remote ? "remote " : "link ") + c.listen);
        NetworkSettings &n = settings().network;
        n.remoteListenAddress = n.netListenAddress = QString::fromLatin1(c.listen);
        const quint16 port = freeLinkPort();
        ASSERT_NE(port, 0);
        Machine machine(1);
        RemoteServer remote(machine.triggers);
        // Whether the server is ready for the next connection (the remote takes one app
        // at a time and listens again once it has gone).
        std::function<bool()> ready;
        if (c.remote) {
            n.remoteEnable = -1;
            n.remotePort = qint16(port);
            remote.enableRemoteNet();
            ready = [&] {
                return remote.isListening() || remote.indicator() == RemoteServer::Indicator::Error;
            };
        } else {
            machine.link.setFixedPort(port);
            // Discovery on every interface, as the program has it.
            machine.link.setDiscoveryAddresses(QHostAddress::AnyIPv4,
                                               QHostAddress(QStringLiteral("127.0.0.2")));
            machine.link.enableMaster();
            ready = [&] {
                return machine.link.connectedMachineCount() == 0;
            };
        }
        EXPECT_EQ(accepts(QStringLiteral("127.0.0.1"), port), c.onOne);
        ASSERT_TRUE(waitFor(ready));
        EXPECT_EQ(accepts(QStringLiteral("127.0.0.2"), port), c.onTwo);
        machine.link.disableNetwork();
    }
}

// A master that listens on one address gives that address out, from that address, so a
// slave finds it and connects there.
TEST_F(ListenAddressTest, ASlaveFindsAMasterOnItsListenAddress)
{
    settings().network.netListenAddress = QStringLiteral("127.0.0.2");
    Machine master(1), slave(1);
    const quint16 port = freeLinkPort();
    ASSERT_NE(port, 0);
    master.onLoopback(port, true);
    slave.onLoopback(port, false);
    master.link.enableMaster();
    EXPECT_EQ(master.link.masterAddressText(), QStringLiteral("127.0.0.2"));
    slave.link.enableSlave();
    ASSERT_TRUE(waitFor([&] {
        clock.advance(5);
        return slave.link.connectedMachineCount() == 1;
    }));
    EXPECT_EQ(slave.link.slaveMasterAddress(), QStringLiteral("127.0.0.2"));
    EXPECT_FALSE(accepts(QStringLiteral("127.0.0.1"), port));
}

} // namespace
} // namespace kvx::test
