// A message whose action waits for the operator in an event loop of its own, as Lock System
// in a cue holds the rest of the cue until the unlock: the peer that sent it is still heard
// meanwhile (the master's "KVX8" that ends that lock, the app's ping answers, OSC), on each
// of the three inputs.
#include "network_fixture.h"

#include "network/remote/remote_server.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

namespace kvx::test {
namespace {

// Runs an event loop of its own (exec, as a modal wait does) until `done` holds or `ms`
// pass; true when it held.
bool waitInOwnLoop(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

class WaitingActionTest : public NetworkFixture
{
protected:
    // `install` gives the input the action its message runs; `send` makes the peer send
    // that message once more. The first action sends the next message and waits for it to
    // be acted on. True when it was, while the first one waited.
    static bool nextHeardWhileWaiting(const std::function<void(std::function<void()>)> &install,
                                      const std::function<void()> &send)
    {
        int calls = 0;
        bool waited = false;
        bool heard = false;
        install([&] {
            if (++calls > 1)
                return;
            send();
            heard = waitInOwnLoop([&] { return calls > 1; }, 3000);
            waited = true;
        });
        send();
        EXPECT_TRUE(waitFor([&] { return waited; }, 8000));
        return heard;
    }
};

TEST_F(WaitingActionTest, OscDatagramsAreHeardWhileAnActionWaits)
{
    Machine m(2);
    NetworkSettings &n = settings().network;
    n.oscEnable = -1;
    n.oscPort = freeLinkPort();
    n.oscPortResponse = freeLinkPort();
    n.oscListenAddress = QStringLiteral("127.0.0.1");
    ASSERT_TRUE(m.osc.enableOscNet());
    QUdpSocket client;
    EXPECT_TRUE(nextHeardWhileWaiting(
        [&](std::function<void()> action) { m.osc.dispatch().hooks().go = action; },
        [&] {
            client.writeDatagram("KVX/cuelist/go", QHostAddress(QStringLiteral("127.0.0.1")),
                                 quint16(n.oscPort));
        }));
}

TEST_F(WaitingActionTest, TheMasterIsHeardWhileAnActionWaitsOnTheSlave)
{
    Machine slave(2);
    const quint16 port = freeLinkPort();
    QTcpServer master;
    ASSERT_TRUE(master.listen(QHostAddress(QStringLiteral("127.0.0.1")), port));
    slave.link.setFixedPort(port);
    slave.link.slaveconnect(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(waitFor([&] { return master.hasPendingConnections(); }));
    QTcpSocket *toSlave = master.nextPendingConnection();
    toSlave->write("KVXMASTERLINK");
    ASSERT_TRUE(waitFor([&] { return slave.link.connectedMachineCount() == 1; }));
    EXPECT_TRUE(nextHeardWhileWaiting(
        [&](std::function<void()> action) {
            slave.link.hooks().goCue = [action](int) {
                action();
            };
        },
        [&] { toSlave->write("KVX11Q1.00"); }));
    slave.link.disableNetwork();
}

TEST_F(WaitingActionTest, TheAppIsHeardWhileAnActionWaits)
{
    Machine machine(2);
    RemoteServer server(machine.triggers);
    NetworkSettings &n = settings().network;
    n.remoteEnable = -1;
    n.remotePingEnable = 0;
    n.remotePort = qint16(freeLinkPort());
    n.remotePassword = QStringLiteral("pw");
    ASSERT_TRUE(server.enableRemoteNet());
    QTcpSocket app;
    app.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), quint16(n.remotePort));
    ASSERT_TRUE(waitFor([&] { return app.bytesAvailable() > 0; })); // the greeting
    app.readAll();
    app.write("KVX11:0:pw");
    EXPECT_TRUE(nextHeardWhileWaiting(
        [&](std::function<void()> action) {
            server.hooks().showFileName = [action] {
                action();
                return QStringLiteral("show.kvx3");
            };
        },
        [&] { app.write("KVX34:0:?"); }));
    app.abort();
    server.disableRemoteNet();
}

} // namespace
} // namespace kvx::test
