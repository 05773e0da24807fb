// The remote-app server on a real port, driven by a small Python app: the greeting, the
// login, the list queries, a wrong password, and an app that stops answering pings.
#include "network_fixture.h"

#include "network/network_binding.h"
#include "network/remote/remote_message.h"
#include "network/remote/remote_server.h"

#include <QProcess>
#include <QTcpSocket>

#include <memory>

namespace kvx::test {
namespace {

// Sends each argument as one message and prints what comes back within a short wait
// ("-" for nothing, "closed" when the server hung up). "LISTEN" prints whatever arrives
// until the server closes the connection.
const char *kApp = R"(
import socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
def read(wait):
    s.settimeout(wait)
    try:
        d = s.recv(4096)
        return "closed" if d == b"" else d.decode("latin-1")
    except socket.timeout:
        return "-"
    except ConnectionResetError:
        return "closed"
print(read(2), flush=True)
for m in sys.argv[2:]:
    if m == "LISTEN":
        while True:
            r = read(5)
            print(r, flush=True)
            if r in ("closed", "-"):
                break
        continue
    s.sendall(m.encode("latin-1"))
    print(read(0.3), flush=True)
)";

class RemoteServerTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        NetworkSettings &n = settings().network;
        n.remoteEnable = -1;
        n.remotePort = qint16(freeLinkPort());
        n.remotePassword = QStringLiteral("s3cret");
        std::vector<TriggerListEntry> &l = *machine.triggers.list(1);
        if (l.empty())
            l.emplace_back(); // element 0 is never an entry
        for (const int16_t code : { int16_t(2), TriggerLists::kStop, int16_t(4) }) {
            TriggerListEntry e;
            e.cueIndex = code;
            e.title = machine.triggers.defaultEntryTitle(code);
            l.push_back(e);
        }
        machine.triggers.setMarker(1, 1);
        bindRemoteServer(server, machine.triggers);
        server.hooks().showFileName = [] {
            return QStringLiteral("Hamlet.kvx3");
        };
        server.hooks().message = [this](PromptIcon, const QString &t, const QString &x) {
            boxes << t + u'|' + x;
        };
    }

    // Starts the app with these messages.
    void startApp(QProcess &app, const QStringList &messages)
    {
        app.start(QStringLiteral("python3"),
                  QStringList { QStringLiteral("-c"), QString::fromLatin1(kApp),
                                QString::number(settings().network.remotePort) }
                      + messages);
    }
    // Waits for the app's end; its output lines.
    QStringList finishApp(QProcess &app)
    {
        EXPECT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
        return QString::fromLatin1(app.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Runs the app with these messages; its output lines.
    QStringList runApp(const QStringList &messages)
    {
        QProcess app;
        startApp(app, messages);
        return finishApp(app);
    }

    Machine machine { 5 };
    RemoteServer server { machine.triggers };
    QStringList boxes;
};

TEST_F(RemoteServerTest, LoginThenQueriesAndMoves)
{
    ASSERT_TRUE(server.enableRemoteNet());
    EXPECT_EQ(server.indicator(), RemoteServer::Indicator::Waiting);
    const QStringList replies = runApp({
        QStringLiteral("KVX14:1:?"), // before the password: ignored
        QStringLiteral("KVX11:0:s3cret"), QStringLiteral("KVX14:1:?"), QStringLiteral("KVX14:9:?"),
        QStringLiteral("KVX18:1:2"), QStringLiteral("KVX18:1:1"), QStringLiteral("KVX18:1:9"),
        QStringLiteral("KVX16:1:x"), QStringLiteral("KVX16:1:3"), QStringLiteral("KVX16:1:9"),
        QStringLiteral("KVX20:1:?"), QStringLiteral("KVX21:1:9"), QStringLiteral("KVX34:0:?"),
        QStringLiteral("KVX31:0:?"), QStringLiteral("KVX41:0:?"),
        QStringLiteral("KVX1"), // too short: dropped
    });
    EXPECT_EQ(replies,
              QStringList({
                  "KVX10:0:?",
                  "-",
                  "-",
                  "KVX15:1:3",
                  "KVX15:9:0",
                  "KVX19:1:STOP",
                  "KVX19:1:2.00",
                  "KVX19:1:---",
                  "-",
                  "KVX17:1:Cue 4",
                  "KVX17:1:Unknown",
                  "KVX21:1:1",
                  "KVX37:0:?",
                  "KVX35:0:Hamlet.kvx3",
                  "KVX42:0:?",
                  "-",
                  "-",
              }));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Remote Device"));
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Remote Device Sync Success!"));
    // The app left: the server listens again.
    ASSERT_TRUE(waitFor([&] { return server.isListening(); }));
    EXPECT_EQ(server.indicator(), RemoteServer::Indicator::Waiting);
}

TEST_F(RemoteServerTest, OneAppAtATime)
{
    ASSERT_TRUE(server.enableRemoteNet());
    QTcpSocket first;
    first.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")),
                        quint16(settings().network.remotePort));
    ASSERT_TRUE(waitFor([&] { return server.appConnected(); }));
    EXPECT_FALSE(server.isListening());
    EXPECT_EQ(server.indicator(), RemoteServer::Indicator::Connected);
    QTcpSocket second;
    second.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")),
                         quint16(settings().network.remotePort));
    EXPECT_TRUE(waitFor([&] { return second.state() == QAbstractSocket::UnconnectedState; }));
    // Moves of the lists reach the app.
    ASSERT_TRUE(waitFor([&] { return first.bytesAvailable() > 0; }));
    EXPECT_EQ(first.readAll(), "KVX10:0:?");
    server.allListsRestart();
    ASSERT_TRUE(waitFor([&] { return first.bytesAvailable() >= 36; }));
    EXPECT_EQ(first.readAll(), "KVX21:1:1KVX21:2:1KVX21:3:1KVX21:4:1");
}

// However many boxes an app asks for, one is up at a time and it holds nothing up; the
// rest go to the operations log.
TEST_F(RemoteServerTest, SyncMessagesShowOneBoxAtATime)
{
    QStringList log;
    server.hooks().log = [&](const QString &line) {
        log << line;
    };
    ASSERT_TRUE(server.enableRemoteNet());
    QTcpSocket app;
    app.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")),
                      quint16(settings().network.remotePort));
    ASSERT_TRUE(waitFor([&] { return app.bytesAvailable() > 0; }));
    int handled = 0;
    QObject::connect(&server, &RemoteServer::messageHandled, [&] { ++handled; });
    const auto send = [&](const QByteArray &m) {
        const int before = handled;
        app.write(m);
        return waitFor([&] { return handled > before; });
    };
    ASSERT_TRUE(send("KVX11:0:s3cret"));
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(send("KVX40:0:?")) << i;
    ASSERT_TRUE(send("KVX41:0:?"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Warning);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Remote Device Sync Fail!"));
    ASSERT_EQ(log.size(), 25);
    EXPECT_EQ(log.front(), QStringLiteral("Remote Device: Remote Device Sync Fail!"));
    EXPECT_EQ(log.back(), QStringLiteral("Remote Device: Remote Device Sync Success!"));
    // Once the operator closes it, the next message has a box again.
    prompter.closeNotices();
    ASSERT_TRUE(send("KVX41:0:?"));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, QStringLiteral("Remote Device Sync Success!"));
    EXPECT_TRUE(boxes.isEmpty());
}

// An app's connection on loopback from `from`, greeted.
std::unique_ptr<QTcpSocket> connectedApp(const char *from = "127.0.0.1")
{
    auto app = std::make_unique<QTcpSocket>();
    app->bind(QHostAddress(QLatin1String(from)), 0);
    app->connectToHost(QHostAddress(QStringLiteral("127.0.0.1")),
                       quint16(settings().network.remotePort));
    return app;
}

// What the server has sent on `app` once `expected` bytes came (or the wait ran out).
QByteArray readUpTo(QTcpSocket &app, qsizetype expected)
{
    QByteArray got;
    waitFor([&] {
        got += app.readAll();
        return got.size() >= expected;
    });
    return got;
}

// TCP keeps no message boundaries: several messages in one read are each answered, a login
// with a message behind it logs in, and a message cut between reads is read whole.
TEST_F(RemoteServerTest, EveryMessageOfARead)
{
    struct Case
    {
        const char *name;
        QList<QByteArray> writes;
        QByteArray replies;
    };
    const Case cases[] = {
        { "a login with a query behind it", { "KVX11:0:s3cretKVX14:1:?" }, "KVX15:1:3" },
        { "two queries", { "KVX11:0:s3cret", "KVX14:1:?KVX20:1:?" }, "KVX15:1:3KVX21:1:1" },
        { "a code cut", { "KVX11:0:s3cret", "KVX1", "4:1:?" }, "KVX15:1:3" },
        { "a list cut", { "KVX11:0:s3cret", "KVX14:1", ":?" }, "KVX15:1:3" },
        { "a start cut behind a query",
          { "KVX11:0:s3cret", "KVX20:1:?KV", "X14:9:?" },
          "KVX21:1:1KVX15:9:0" },
        { "a query behind a wrong password", { "KVX11:0:guessKVX14:1:?" }, "KVX36:0:?" },
    };
    ASSERT_TRUE(server.enableRemoteNet());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitFor([&] { return server.isListening(); }));
        const std::unique_ptr<QTcpSocket> app = connectedApp();
        EXPECT_EQ(readUpTo(*app, 9), "KVX10:0:?");
        for (const QByteArray &w : c.writes) {
            app->write(w);
            app->flush();
            QCoreApplication::processEvents();
            waitFor([] { return false; }, 20); // each write a read of its own
        }
        EXPECT_EQ(readUpTo(*app, c.replies.size()), c.replies);
        app->abort();
        clock.advance(RemoteServer::kWrongPasswordPauseMs);
    }
}

// A wrong password turns away the address it came from for a while; the real app, from
// another address, logs in meanwhile. A password the app cannot send (outside Windows-1252)
// lets nobody in, least of all the "?" its characters would become.
TEST_F(RemoteServerTest, AWrongPasswordPausesOnlyItsAddress)
{
    QStringList log;
    server.hooks().log = [&](const QString &line) {
        log << line;
    };
    ASSERT_TRUE(server.enableRemoteNet());
    const std::unique_ptr<QTcpSocket> guesser = connectedApp("127.0.0.2");
    EXPECT_EQ(readUpTo(*guesser, 9), "KVX10:0:?");
    guesser->write("KVX11:0:guess");
    EXPECT_EQ(readUpTo(*guesser, 9), "KVX36:0:?");
    ASSERT_TRUE(waitFor([&] { return guesser->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(log, QStringList { QStringLiteral("Remote app: wrong password from 127.0.0.2") });
    EXPECT_TRUE(server.isListening());

    // The same address again: turned away at once, with no greeting.
    clock.advance(RemoteServer::kWrongPasswordPauseMs - 1);
    const std::unique_ptr<QTcpSocket> again = connectedApp("127.0.0.2");
    ASSERT_TRUE(waitFor([&] { return again->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(again->readAll().isEmpty());
    // Another address logs in meanwhile.
    const std::unique_ptr<QTcpSocket> app = connectedApp("127.0.0.1");
    EXPECT_EQ(readUpTo(*app, 9), "KVX10:0:?");
    app->write("KVX11:0:s3cretKVX14:1:?");
    EXPECT_EQ(readUpTo(*app, 9), "KVX15:1:3");
    app->abort();

    // After the pause the first address may try again.
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return server.isListening(); }));
    const std::unique_ptr<QTcpSocket> later = connectedApp("127.0.0.2");
    EXPECT_EQ(readUpTo(*later, 9), "KVX10:0:?");
    later->abort();

    settings().network.remotePassword = QStringLiteral("пароль");
    log.clear();
    for (const QByteArray &sent : { QByteArray("??????"), QStringLiteral("пароль").toUtf8() }) {
        clock.advance(RemoteServer::kWrongPasswordPauseMs);
        ASSERT_TRUE(waitFor([&] { return server.isListening(); }));
        const std::unique_ptr<QTcpSocket> client = connectedApp();
        EXPECT_EQ(readUpTo(*client, 9), "KVX10:0:?");
        client->write("KVX11:0:" + sent);
        EXPECT_EQ(readUpTo(*client, 9), "KVX36:0:?") << sent.toStdString();
    }
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(log.value(0),
              QStringLiteral("Remote app: login from 127.0.0.1 refused: the password "
                             "holds characters the app cannot send"));
    // The password is never shown.
    EXPECT_TRUE(boxes.isEmpty());
}

// Whatever the ping says, a connection that has not logged in is closed after a few
// seconds, and its address waits like one that gave a wrong password.
TEST_F(RemoteServerTest, AnAppThatNeverLogsInIsDropped)
{
    QStringList log;
    server.hooks().log = [&](const QString &line) {
        log << line;
    };
    for (const bool ping : { false, true }) {
        SCOPED_TRACE(ping ? "ping on" : "ping off");
        NetworkSettings &n = settings().network;
        n.remotePingEnable = ping ? -1 : 0;
        n.remotePingInterval = 2;
        n.remotePingTimeout = 10;
        log.clear();
        ASSERT_TRUE(server.enableRemoteNet());
        const std::unique_ptr<QTcpSocket> app = connectedApp("127.0.0.2");
        EXPECT_EQ(readUpTo(*app, 9), "KVX10:0:?");
        for (int s = 0; s < 4; ++s) {
            app->write("KVX50:0:?"); // keep-alives are no login
            waitFor([] { return false; }, 20);
            clock.advance(1000);
        }
        clock.advance(RemoteServer::kLoginTimeoutMs - 4000 - 1);
        EXPECT_TRUE(server.appConnected());
        clock.advance(1);
        EXPECT_FALSE(server.appConnected());
        ASSERT_TRUE(waitFor([&] { return app->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(log,
                  QStringList { QStringLiteral("Remote app: 127.0.0.2 did not log in in time") });
        EXPECT_TRUE(server.isListening());
        const std::unique_ptr<QTcpSocket> again = connectedApp("127.0.0.2");
        ASSERT_TRUE(waitFor([&] { return again->state() == QAbstractSocket::UnconnectedState; }));
        clock.advance(RemoteServer::kWrongPasswordPauseMs);
    }
}

// While incoming triggers are off (as while the system is locked) the app may read the
// lists but neither fire nor move one; it is told where the list stands.
TEST_F(RemoteServerTest, TriggersOffHoldTheAppsFiresAndMoves)
{
    bool off = true;
    QStringList log;
    server.hooks().triggersDisabled = [&] {
        return off;
    };
    server.hooks().log = [&](const QString &line) {
        log << line;
    };
    ASSERT_TRUE(server.enableRemoteNet());
    const std::unique_ptr<QTcpSocket> app = connectedApp();
    EXPECT_EQ(readUpTo(*app, 9), "KVX10:0:?");
    app->write("KVX11:0:s3cret");
    waitFor([] { return false; }, 20);
    app->write("KVX30:1:?");
    EXPECT_EQ(readUpTo(*app, 9), "KVX21:1:1");
    app->write("KVX21:1:3");
    EXPECT_EQ(readUpTo(*app, 9), "KVX21:1:1");
    app->write("KVX14:1:?");
    EXPECT_EQ(readUpTo(*app, 9), "KVX15:1:3");
    EXPECT_TRUE(machine.fired.empty());
    EXPECT_EQ(machine.triggers.marker(1), 1);
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(log.value(0),
              QStringLiteral("Remote app: trigger list 1 left as it is: incoming "
                             "triggers are off"));

    off = false;
    app->write("KVX30:1:?");
    EXPECT_EQ(readUpTo(*app, 9), "KVX21:1:2");
    EXPECT_EQ(machine.fired, std::vector<int> { 2 });
}

TEST_F(RemoteServerTest, ASilentAppIsDroppedAfterThePingTimeout)
{
    NetworkSettings &n = settings().network;
    n.remotePingEnable = -1;
    n.remotePingInterval = 45; // kept: within 2..60
    n.remotePingTimeout = 0; // out of range: becomes 2
    ASSERT_TRUE(server.enableRemoteNet());
    QProcess app;
    startApp(app, { QStringLiteral("KVX11:0:s3cret"), QStringLiteral("LISTEN") });
    ASSERT_TRUE(waitFor([&] { return server.appConnected(); }, 20000)); // python may start slowly
    EXPECT_EQ(n.remotePingInterval, 45);
    EXPECT_EQ(n.remotePingTimeout, 2);
    ASSERT_TRUE(waitFor([&] { return app.bytesAvailable() > 0; })); // the greeting
    ASSERT_TRUE(waitFor([&] { return app.peek(64).count('\n') >= 2; })); // logged in
    clock.advance(44999);
    clock.advance(1); // the ping goes out; the app never answers
    ASSERT_TRUE(waitFor([&] { return app.peek(64).count('\n') >= 3; }));
    clock.advance(1999);
    EXPECT_TRUE(server.appConnected());
    clock.advance(1);
    EXPECT_FALSE(server.appConnected());
    EXPECT_EQ(finishApp(app), QStringList({ "KVX10:0:?", "-", "KVX52:0:?", "closed" }));
    EXPECT_TRUE(server.isListening());
}

TEST_F(RemoteServerTest, APortInUseIsReported)
{
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::Any, quint16(settings().network.remotePort)));
    EXPECT_FALSE(server.enableRemoteNet());
    EXPECT_EQ(server.indicator(), RemoteServer::Indicator::Error);
    EXPECT_EQ(boxes,
              QStringList { QStringLiteral("Networking|Remote Network Port in use. Remote "
                                           "Control networking unavailable") });
}

TEST(RemoteMessageTest, ReadsCodeListAndPayload)
{
    const auto m = remote::parseRemoteMessage("KVX16:2:12");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->code, "KVX16:");
    EXPECT_EQ(m->list, 2);
    EXPECT_EQ(m->payload, "12");
    EXPECT_TRUE(remote::parseRemoteMessage("KVX50:0:"));
    for (const char *bad : { "", "KVX50:0", "KVX16:x:1" })
        EXPECT_FALSE(remote::parseRemoteMessage(bad)) << bad;
}

} // namespace
} // namespace kvx::test
