// The machine link on real loopback sockets: discovery, GO from master to slave, the
// receive filters, several messages in one read, slaves that stop reading.
#include "network_fixture.h"

#include "network/link/chat_console.h"
#include "show/settings/registry_controls.h"

#include <QProcess>
#include <QTcpSocket>

namespace kvx::test {
namespace {

class MachineLinkTest : public NetworkFixture
{
protected:
    // A master and a slave that found each other by discovery.
    void linkUp(Machine &master, Machine &slave)
    {
        const quint16 port = freeLinkPort();
        ASSERT_NE(port, 0);
        master.onLoopback(port, true);
        slave.onLoopback(port, false);
        master.link.enableMaster();
        ASSERT_EQ(master.link.indicator(), MachineLink::Indicator::MasterIdle);
        slave.link.enableSlave();
        EXPECT_EQ(slave.link.indicator(), MachineLink::Indicator::Offline);
        // The master answers a search after its delay: the clock moves while the loop runs.
        ASSERT_TRUE(waitFor([&] {
            clock.advance(5);
            return slave.link.connectedMachineCount() == 1
                && master.link.connectedMachineCount() == 1;
        }));
        EXPECT_EQ(slave.link.indicator(), MachineLink::Indicator::Connected);
        EXPECT_EQ(master.link.indicator(), MachineLink::Indicator::Connected);
        EXPECT_EQ(
            master.link.connectedMachines(),
            QStringList({ QStringLiteral("Connected machines"), QStringLiteral("127.0.0.1") }));
        EXPECT_EQ(slave.link.slaveMasterAddress(), QStringLiteral("127.0.0.1"));
    }
};

TEST_F(MachineLinkTest, GoOnTheMasterFiresTheSameCueOnTheSlave)
{
    Machine master(6);
    Machine slave(4); // no cue 5 or 6 on this machine
    linkUp(master, slave);

    master.list.cueadvance();
    ASSERT_TRUE(waitFor([&] { return slave.fired.size() == 1; }));
    EXPECT_EQ(slave.list.state().currentCueIndex, 1);

    master.list.goCueByNumber(QStringLiteral("4"));
    ASSERT_TRUE(waitFor([&] { return slave.fired.size() == 2; }));
    EXPECT_EQ(slave.fired.back(), 4);

    // A cue the slave does not have is passed over; the next one still arrives.
    master.list.goCueByNumber(QStringLiteral("6"));
    master.list.goCueByNumber(QStringLiteral("2"));
    ASSERT_TRUE(waitFor([&] { return slave.fired.size() == 3; }));
    EXPECT_EQ(slave.fired, (std::vector<int> { 1, 4, 2 }));
    EXPECT_EQ(master.fired, (std::vector<int> { 1, 4, 6, 2 }));

    // Send moves nothing on either side.
    master.list.sendOnly(3);
    ASSERT_TRUE(waitFor([&] { return slave.fired.size() == 4; }));
    EXPECT_EQ(slave.fired.back(), 3);
    EXPECT_EQ(slave.list.state().currentCueIndex, 2);
}

TEST_F(MachineLinkTest, AThousandGosArriveOnceEachInOrder)
{
    // Cue numbers near 1000 are the cue array's markers, so the show goes round twice.
    Machine master(500);
    Machine slave(500);
    linkUp(master, slave);
    std::vector<int> expected;
    for (int i = 0; i < 1000; ++i) {
        const int cue = i % 500 + 1;
        master.list.goCueByNumber(QString::number(cue));
        expected.push_back(cue);
        // Bursts queue several messages at once on the master.
        if (i % 50 == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_EQ(master.fired, expected);
    // Each GO leaves a few milliseconds after the one before has arrived.
    EXPECT_TRUE(waitFor([&] { return slave.fired.size() >= 1000; }, 30000));
    EXPECT_EQ(slave.fired, expected);
}

TEST_F(MachineLinkTest, ChatIsRelayedToEverySlaveAndAlertsTwice)
{
    Machine master(1), slave(1);
    linkUp(master, slave);
    QStringList masterBox, slaveBox;
    int slaveFlashes = 0;
    master.link.hooks().appendChatLine = [&](const QString &l) {
        masterBox << l;
    };
    slave.link.hooks().appendChatLine = [&](const QString &l) {
        slaveBox << l;
    };
    slave.link.hooks().startCallFlash = [&] {
        ++slaveFlashes;
    };

    slave.link.sendChat(QStringLiteral("[PC2] ready"));
    ASSERT_TRUE(waitFor([&] { return !slaveBox.isEmpty(); }));
    EXPECT_EQ(masterBox, QStringList { QStringLiteral("[PC2] ready") });
    EXPECT_EQ(slaveBox, QStringList { QStringLiteral("[PC2] ready") });

    slave.link.callAlert();
    ASSERT_TRUE(waitFor([&] { return slaveFlashes == 2; }));
}

// Notes every command a link end acts on, whatever its kind, and its chat lines.
struct CommandLog
{
    explicit CommandLog(Machine &m)
    {
        MachineLink::Hooks &h = m.link.hooks();
        const auto note = [this](const char *what) {
            return [this, what] {
                commands << QString::fromLatin1(what);
            };
        };
        h.goCue = [this](int cue) {
            commands << QStringLiteral("go %1").arg(cue);
        };
        h.sendOnly = [this](int cue) {
            commands << QStringLiteral("send %1").arg(cue);
        };
        h.netSetTrigger = [this](int l, int p) {
            commands << QStringLiteral("marker %1 %2").arg(l).arg(p);
        };
        h.back = note("back");
        h.escapePress = note("stop");
        h.restartShow = note("restart");
        h.reloadShow = note("reload");
        h.unlock = note("unlock");
        h.startCallFlash = note("call");
        h.appendChatLine = [this](const QString &l) {
            chat << l;
        };
    }
    QStringList commands;
    QStringList chat;
};

TEST_F(MachineLinkTest, ChatLinesWithCommandCodesFireNothing)
{
    Machine master(6), slave(6);
    linkUp(master, slave);
    CommandLog atMaster(master), atSlave(slave);
    const QStringList typed
        = { QStringLiteral("KVX14"), QStringLiteral("KVX8"), QStringLiteral("KVX6"),
            QStringLiteral("KVX11Q5.00"), QStringLiteral("KVX13KVX12KVX715KVX5KVX15Q2.00KVX3") };
    QStringList lines;
    for (const QString &t : typed)
        lines << QStringLiteral("[PC1] ") + t << t;
    // One line at a time, as people type them: both ends see each line whole.
    for (const QString &line : lines) {
        const qsizetype seen = atSlave.chat.size();
        master.link.sendChat(line);
        ASSERT_TRUE(waitFor([&] { return atSlave.chat.size() == seen + 1; })) << line.toStdString();
        slave.link.sendChat(line); // comes back relayed by the master
        ASSERT_TRUE(waitFor([&] { return atSlave.chat.size() == seen + 2; })) << line.toStdString();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(atSlave.commands, QStringList());
    EXPECT_EQ(atMaster.commands, QStringList());
    EXPECT_EQ(slave.fired, std::vector<int>());
    QStringList expected;
    for (const QString &line : lines)
        expected << line << line;
    EXPECT_EQ(atSlave.chat, expected);
    EXPECT_EQ(atMaster.chat, expected);
}

TEST_F(MachineLinkTest, ADeadSlaveNeverHoldsGoAndIsDropped)
{
    Machine master(2);
    const quint16 port = freeLinkPort();
    master.onLoopback(port, true);
    master.link.enableMaster();
    // A peer that connects and never reads: its window fills and the master's queue grows.
    QTcpSocket dead;
    dead.setReadBufferSize(1);
    dead.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), port);
    ASSERT_TRUE(waitFor([&] { return master.link.connectedMachineCount() == 1; }));
    const QString key = QStringLiteral("Q") + QString(500, QLatin1Char('9'));
    int sends = 0;
    while (master.link.connectedMachineCount() == 1 && sends < 200000) {
        master.link.advance(key);
        ++sends;
    }
    EXPECT_EQ(master.link.connectedMachineCount(), 0);
    EXPECT_LT(sends, 200000);
    EXPECT_EQ(master.link.indicator(), MachineLink::Indicator::MasterIdle);
}

TEST_F(MachineLinkTest, TheMasterAnswersASearchAfterItsDelayAndASlaveSearchesAgain)
{
    Machine master(1), slave(1);
    const quint16 port = freeLinkPort();
    master.onLoopback(port, true);
    slave.onLoopback(port, false);
    master.link.setSearchIntervals(50, 300);
    slave.link.setSearchIntervals(50, 300);
    master.link.enableMaster();
    slave.link.enableSlave(); // searches at once
    EXPECT_FALSE(waitFor([&] { return slave.link.slaveState() != 0; }, 200));
    clock.advance(49);
    EXPECT_FALSE(waitFor([&] { return slave.link.slaveState() != 0; }, 100));
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return slave.link.connectedMachineCount() == 1; }));

    // Once the master is gone the slave searches every period until one answers again.
    master.link.disableNetwork();
    ASSERT_TRUE(waitFor([&] { return slave.link.slaveState() == 0; }));
    master.link.enableMaster();
    for (int i = 0; i < 3; ++i) {
        clock.advance(50);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(waitFor([&] { return slave.link.slaveState() != 0; }, 100));
    // The next search, then the master's answer.
    ASSERT_TRUE(waitFor([&] {
        clock.advance(5);
        return slave.link.connectedMachineCount() == 1;
    }));
}

TEST_F(MachineLinkTest, SlaveFollowsOnlyAMasterThatAnswersForItself)
{
    Machine slave(2);
    const quint16 port = freeLinkPort();
    slave.onLoopback(port, false);
    slave.link.setSearchIntervals(50, 60000);
    QTcpServer fakeMaster;
    ASSERT_TRUE(fakeMaster.listen(QHostAddress(QStringLiteral("127.0.0.1")), port));
    slave.link.enableSlave();

    QUdpSocket sender;
    ASSERT_TRUE(sender.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const QHostAddress slaveSide(QStringLiteral("127.0.0.2"));
    sender.writeDatagram("KVXMLOC:127.0.0.9", slaveSide, port);
    sender.writeDatagram("KVXMLOC:not an address", slaveSide, port);
    QCoreApplication::processEvents();
    EXPECT_FALSE(waitFor([&] { return slave.link.slaveState() != 0; }, 300));

    sender.writeDatagram("KVXMLOC:127.0.0.1", slaveSide, port);
    ASSERT_TRUE(waitFor([&] { return fakeMaster.hasPendingConnections(); }));
    QTcpSocket *conn = fakeMaster.nextPendingConnection();
    conn->write("KVXMASTERLINK");
    ASSERT_TRUE(waitFor([&] { return slave.link.connectedMachineCount() == 1; }));

    // Answers from the master it follows do not make it reconnect.
    sender.writeDatagram("KVXMLOC:127.0.0.1", slaveSide, port);
    EXPECT_FALSE(waitFor([&] { return fakeMaster.hasPendingConnections(); }, 300));
    EXPECT_EQ(conn->state(), QAbstractSocket::ConnectedState);
}

// A host at 127.0.0.2 that answers for itself on the link port and, to a slave that
// connects, is a master ready to fire GO 5.00.
struct RogueMaster
{
    explicit RogueMaster(quint16 port)
        : port(port)
    {
        EXPECT_TRUE(server.listen(address, port));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket *s = server.nextPendingConnection();
            s->write("KVXMASTERLINK");
            s->flush();
            s->write("KVX11Q5.00");
        });
        EXPECT_TRUE(announcer.bind(address, 0));
    }
    void announce(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            announcer.writeDatagram("KVXMLOC:127.0.0.2", address, port);
    }
    bool reached() const { return !server.findChildren<QTcpSocket *>().isEmpty(); }

    const QHostAddress address { QStringLiteral("127.0.0.2") };
    quint16 port;
    QTcpServer server;
    QUdpSocket announcer;
};

// A connected slave keeps its master: another host that announces itself (here on
// 127.0.0.2, with a master ready to fire GO 5.00) is noted once in the log and otherwise
// ignored. Once the link is down the slave searches and follows whoever answers.
TEST_F(MachineLinkTest, AConnectedSlaveIgnoresAnotherMaster)
{
    Machine master(5), slave(5);
    linkUp(master, slave);
    QStringList log;
    slave.link.hooks().log = [&](const QString &line) {
        log << line;
    };
    RogueMaster rogue(slave.link.linkPort());
    rogue.announce(3);
    ASSERT_TRUE(waitFor([&] { return !log.isEmpty() || rogue.reached(); }));
    EXPECT_FALSE(rogue.reached());
    EXPECT_EQ(log,
              QStringList { QStringLiteral("Machine link: a second master at 127.0.0.2 "
                                           "was ignored while connected to 127.0.0.1") });
    EXPECT_EQ(slave.link.slaveMasterAddress(), QStringLiteral("127.0.0.1"));
    master.list.goCueByNumber(QStringLiteral("2"));
    ASSERT_TRUE(waitFor([&] { return slave.fired.size() == 1; }));
    EXPECT_EQ(slave.fired, std::vector<int> { 2 });

    // The master goes: now an answer from the other host is followed.
    master.link.disableNetwork();
    ASSERT_TRUE(waitFor([&] { return slave.link.slaveState() == 0; }));
    rogue.announce();
    ASSERT_TRUE(waitFor([&] { return slave.fired.size() == 2; }));
    EXPECT_EQ(slave.fired.back(), 5);
    EXPECT_EQ(slave.link.slaveMasterAddress(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(log.size(), 1);
}

// A master written in Python, from outside the program: it sends each chunk in one send,
// a little apart, so that a chunk is one read on the slave.
bool startPythonMaster(QProcess &py, quint16 port, const QStringList &chunks)
{
    const char *script = R"(
import socket, sys, time
srv = socket.socket(); srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", int(sys.argv[1]))); srv.listen(1)
print("listening", flush=True)
conn, _ = srv.accept()
for chunk in sys.argv[2:]:
    conn.sendall(chunk.encode("latin-1")); time.sleep(0.15)
conn.recv(1)
)";
    py.start(
        QStringLiteral("python3"),
        QStringList { QStringLiteral("-c"), QString::fromLatin1(script), QString::number(port) }
            + chunks);
    return py.waitForReadyRead(5000);
}

// Chunks that hold several messages; the slave's filters decide what is obeyed.
TEST_F(MachineLinkTest, PythonMasterDrivesTheSlave)
{
    Machine slave(5);
    const quint16 port = freeLinkPort();
    slave.onLoopback(port, false);
    slave.link.setSearchIntervals(50, 60000);
    QList<QPair<int, int>> markers;
    int unlocks = 0, reloads = 0;
    slave.link.hooks().netSetTrigger = [&](int l, int p) {
        markers.append({ l, p });
    };
    slave.link.hooks().unlock = [&] {
        ++unlocks;
    };
    slave.link.hooks().reloadShow = [&] {
        ++reloads;
    };
    int handled = 0;
    QObject::connect(&slave.link, &MachineLink::messageReceived, [&] { ++handled; });

    QProcess py;
    ASSERT_TRUE(startPythonMaster(
        py, port,
        { QStringLiteral("KVXMASTERLINK"), QStringLiteral("KVX11Q2.00KVX11Q3.00"),
          QStringLiteral("KVX715KVX8x"), QStringLiteral("KVX8"), QStringLiteral("KVX14") }));
    slave.link.slaveconnect(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(waitFor([&] { return handled >= 3; }));
    EXPECT_EQ(slave.link.connectedMachineCount(), 1);
    EXPECT_EQ(slave.fired, (std::vector<int> { 2, 3 }));
    settings().network.netfiltercue = 0;
    ASSERT_TRUE(waitFor([&] { return handled >= 7; }));
    EXPECT_EQ(markers, (QList<QPair<int, int>> { { 1, 5 } }));
    EXPECT_EQ(unlocks, 1); // "KVX8x" is not an unlock
    EXPECT_EQ(slave.list.state().currentCueIndex, 3); // restart filtered out
    slave.link.disableNetwork();
    py.waitForFinished(5000);
}

// Chat behind a GO in one read, and a chat line the stream cut in two: the GOs fire, the
// chat's codes stay text.
TEST_F(MachineLinkTest, ChatCutOrGluedByTheStreamFiresNothing)
{
    Machine slave(5);
    const quint16 port = freeLinkPort();
    slave.onLoopback(port, false);
    slave.link.setSearchIntervals(50, 60000);
    int handled = 0;
    QObject::connect(&slave.link, &MachineLink::messageReceived, [&] { ++handled; });
    QProcess py;
    ASSERT_TRUE(startPythonMaster(
        py, port,
        { QStringLiteral("KVXMASTERLINK"), QStringLiteral("KVX11Q2.00KVX2[PC1] KVX14 hel"),
          QStringLiteral("lo KVX8 KVX6 KVX11Q5.00\r\n"), QStringLiteral("KVX11Q3.00") }));
    CommandLog log(slave);
    slave.link.slaveconnect(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(waitFor([&] { return handled >= 5; }));
    EXPECT_EQ(log.commands, (QStringList { QStringLiteral("go 2"), QStringLiteral("go 3") }));
    EXPECT_EQ(log.chat,
              (QStringList { QStringLiteral("[PC1] KVX14 hel"),
                             QStringLiteral("lo KVX8 KVX6 KVX11Q5.00") }));
    slave.link.disableNetwork();
    py.waitForFinished(5000);
}

// A chat line ends at its CR LF, whatever the reads do to it: a message behind the chat in
// one read is obeyed, and a chat the stream cut keeps its text as text until its end,
// even when a read of it begins with a command. An older peer ends no chat: a command it
// sends a moment after one is a command. Each case is a peer's writes, one read each, to a
// slave from its master or to a master from a slave, on loopback.
TEST_F(MachineLinkTest, AChatLineEndsAtItsLineEndAndNowhereElse)
{
    struct Case
    {
        const char *name;
        bool atMaster; // the writes go to a master from a slave (else to a slave)
        QList<QByteArray> writes;
        QStringList commands;
        QStringList chat;
        QList<int> pausesMs = {}; // before each write (none: at once)
    };
    const Case cases[] = {
        { "GO behind a chat in one read",
          false,
          { "KVX2[PC1] standby for three\r\nKVX11Q3.00" },
          { "go 3" },
          { "[PC1] standby for three" } },
        { "restart behind a cut",
          false,
          { "KVX2[PC1] the code for restart is ", "KVX14 - do not use it\r\n", "KVX11Q2.00" },
          { "go 2" },
          { "[PC1] the code for restart is ", "KVX14 - do not use it" } },
        { "unlock behind a cut",
          false,
          { "KVX2[PC1] then ", "KVX8" },
          {},
          { "[PC1] then ", "KVX8" } },
        { "GO behind a cut",
          false,
          { "KVX2[PC1] go ", "KVX11Q5.00", "\r\nKVX13" },
          { "stop" },
          { "[PC1] go ", "KVX11Q5.00" } },
        { "chat code cut",
          false,
          { "KVX11Q1.00KV", "X2[PC1] x KVX14\r\n" },
          { "go 1" },
          { "[PC1] x KVX14" } },
        { "line end cut between CR and LF",
          false,
          { "KVX2[PC1] hi\r", "\nKVX11Q4.00" },
          { "go 4" },
          { "[PC1] hi" } },
        { "a peer that ends no chat",
          false,
          { "KVX11Q1.00KVX13", "KVX715" },
          { "go 1", "stop", "marker 1 5" },
          {} },
        { "alert behind a cut, at the master",
          true,
          { "KVX2[PC2] call me ", "KVX3" },
          {},
          { "[PC2] call me ", "KVX3" } },
        { "alert behind a chat in one read, at the master",
          true,
          { "KVX2[PC2] hi\r\nKVX3" },
          { "call" },
          { "[PC2] hi" } },
        { "an older master's chat, then a GO a second later",
          false,
          { "KVX2hello from an older master", "KVX11Q3.00" },
          { "go 3" },
          { "hello from an older master" },
          { 0, 1000 } },
        { "an older master's chats between stop and restart",
          false,
          { "KVX2[OLD] stand by", "KVX13", "KVX2[OLD] again", "KVX14", "KVX11Q2.00" },
          { "stop", "restart", "go 2" },
          { "[OLD] stand by", "[OLD] again" },
          { 0, 1000, 1000, 1000, 1000 } },
        { "an older slave's chat, then an alert a second later, at the master",
          true,
          { "KVX2[OLD] call me", "KVX3" },
          { "call" },
          { "[OLD] call me" },
          { 0, 1000 } },
        { "a GO right behind an older peer's chat is still chat",
          false,
          { "KVX2[OLD] go", "KVX11Q3.00" },
          {},
          { "[OLD] go", "KVX11Q3.00" },
          { 0, 10 } },
        { "a newer master's chat cut by a pause stays chat",
          false,
          { "KVX2[PC1] a\r\n", "KVX2[PC1] the code is ", "KVX14 - not now\r\n", "KVX13" },
          { "stop" },
          { "[PC1] a", "[PC1] the code is ", "KVX14 - not now" },
          { 0, 10, 1000, 10 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Machine end(5);
        const quint16 port = freeLinkPort();
        ASSERT_NE(port, 0);
        end.onLoopback(port, c.atMaster);
        CommandLog log(end);
        int handled = 0;
        QObject::connect(&end.link, &MachineLink::messageReceived, [&] { ++handled; });
        QTcpServer fakeMaster;
        QTcpSocket fakeSlave;
        QTcpSocket *peer = nullptr;
        if (c.atMaster) {
            end.link.enableMaster();
            fakeSlave.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), port);
            ASSERT_TRUE(waitFor([&] { return end.link.connectedMachineCount() == 1; }));
            peer = &fakeSlave;
        } else {
            ASSERT_TRUE(fakeMaster.listen(QHostAddress(QStringLiteral("127.0.0.1")), port));
            end.link.slaveconnect(QStringLiteral("127.0.0.1"));
            ASSERT_TRUE(waitFor([&] { return fakeMaster.hasPendingConnections(); }));
            peer = fakeMaster.nextPendingConnection();
            peer->write("KVXMASTERLINK");
            ASSERT_TRUE(waitFor([&] { return end.link.connectedMachineCount() == 1; }));
        }
        // Each write is read before the next goes: every one makes at least one message.
        for (qsizetype i = 0; i < c.writes.size(); ++i) {
            const QByteArray &w = c.writes[i];
            clock.advance(i < c.pausesMs.size() ? c.pausesMs[i] : 0);
            const int before = handled;
            peer->write(w);
            ASSERT_TRUE(waitFor([&] { return handled > before; })) << w.toStdString();
        }
        EXPECT_EQ(log.commands, c.commands);
        EXPECT_EQ(log.chat, c.chat);
        end.link.disableNetwork();
    }
}

// A master that pours megabytes of chat into the link, ordinary lines and one that never
// ends: the slave reads it all as it comes, keeps each line within its limit, and the GO
// behind it fires.
TEST_F(MachineLinkTest, AFloodOfChatIsReadToItsEndAndTheGoBehindItFires)
{
    Machine slave(3);
    const quint16 port = freeLinkPort();
    slave.onLoopback(port, false);
    QTcpServer fakeMaster;
    ASSERT_TRUE(fakeMaster.listen(QHostAddress(QStringLiteral("127.0.0.1")), port));
    qsizetype lines = 0, longest = 0;
    slave.link.hooks().appendChatLine = [&](const QString &l) {
        ++lines;
        longest = std::max(longest, l.size());
    };
    slave.link.slaveconnect(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(waitFor([&] { return fakeMaster.hasPendingConnections(); }));
    QTcpSocket *peer = fakeMaster.nextPendingConnection();
    const QByteArray line = "KVX2[PC1] " + QByteArray(90, 'x') + "\r\n";
    peer->write("KVXMASTERLINK" + line.repeated(20000) + "KVX2" + QByteArray(2'000'000, 'y')
                + "\r\nKVX11Q3.00");
    ASSERT_TRUE(waitFor([&] { return !slave.fired.empty(); }, 20000));
    EXPECT_EQ(slave.fired, std::vector<int> { 3 });
    EXPECT_GE(lines, 20001);
    EXPECT_LE(longest, link::kMaxChatLineBytes);
    slave.link.disableNetwork();
}

// A peer that takes each read as one message, as older slaves do, written in Python: it
// takes a millisecond over each and prints each read on a line of its own.
const char *kReadPrinter = R"(
import socket, sys, time
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
s.settimeout(5)
for _ in range(int(sys.argv[2])):
    time.sleep(0.001)
    d = s.recv(4096)
    if not d:
        break
    print(d.decode("latin-1"), flush=True)
)";

// Messages the master sends back to back (a trigger-list fire is a GO and a marker, a
// slave's alert comes back twice) reach such a slave as reads of their own.
TEST_F(MachineLinkTest, TheMasterSendsEachMessageAfterThePreviousHasArrived)
{
    Machine master(3);
    const quint16 port = freeLinkPort();
    master.onLoopback(port, true);
    master.link.enableMaster();
    QProcess peer;
    peer.start(QStringLiteral("python3"),
               { QStringLiteral("-c"), QString::fromLatin1(kReadPrinter), QString::number(port),
                 QStringLiteral("6") });
    ASSERT_TRUE(waitFor([&] { return master.link.connectedMachineCount() == 1; }, 20000));
    master.link.callAlert();
    master.link.callAlert();
    master.list.cueadvance();
    master.link.triggerSend(1, 5);
    master.link.sendChat(QStringLiteral("[PC1] done"));
    ASSERT_TRUE(waitFor([&] { return peer.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(QString::fromLatin1(peer.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              QStringList(
                  { "KVXMASTERLINK", "KVX3", "KVX3", "KVX11Q1.00", "KVX715", "KVX2[PC1] done\r" }));
    master.link.disableNetwork();
}

// With "masterAddress" set, a slave follows no other host that answers for itself (here
// 127.0.0.2, with a master ready to fire GO 5.00), not even while its link is down; the
// master at that address is followed as before. The other host is noted once in the log.
TEST_F(MachineLinkTest, APinnedSlaveFollowsOnlyItsMaster)
{
    settings().network.masterAddress = QStringLiteral(" 127.0.0.1 ");
    Machine master(5), slave(5);
    const quint16 port = freeLinkPort();
    master.onLoopback(port, true);
    slave.onLoopback(port, false);
    QStringList log;
    slave.link.hooks().log = [&](const QString &line) {
        log << line;
    };
    RogueMaster rogue(port);
    slave.link.enableSlave();
    rogue.announce(3);
    ASSERT_TRUE(waitFor([&] { return !log.isEmpty(); }));
    EXPECT_FALSE(waitFor([&] { return slave.link.slaveState() != 0; }, 300));
    EXPECT_EQ(log,
              QStringList { QStringLiteral("Machine link: an answer from 127.0.0.2 was ignored: "
                                           "this slave follows only its master at 127.0.0.1") });
    slave.link.slaveconnect(QStringLiteral("127.0.0.2"));
    EXPECT_EQ(slave.link.slaveState(), 0);

    master.link.enableMaster();
    ASSERT_TRUE(waitFor([&] {
        clock.advance(5);
        return slave.link.connectedMachineCount() == 1;
    }));
    EXPECT_EQ(slave.link.slaveMasterAddress(), QStringLiteral("127.0.0.1"));
    master.list.goCueByNumber(QStringLiteral("2"));
    ASSERT_TRUE(waitFor([&] { return slave.fired.size() == 1; }));
    EXPECT_EQ(slave.fired, std::vector<int> { 2 });
    EXPECT_FALSE(rogue.reached());

    // A setting that names no address pins the slave to nobody.
    master.link.disableNetwork();
    settings().network.masterAddress = QStringLiteral("the master");
    ASSERT_TRUE(waitFor([&] { return slave.link.slaveState() == 0; }));
    master.link.enableMaster();
    EXPECT_FALSE(waitFor(
        [&] {
            clock.advance(5);
            return slave.link.slaveState() != 0;
        },
        500));
    slave.link.disableNetwork();
    master.link.disableNetwork();
}

// "KVX6", and "KVX5" when its filter lets it in, reload the slave's show unless the slave
// holds unsaved changes: then the show stays, the log says why, and a chat line tells the
// master's operator (and, relayed, the slave's own box).
TEST_F(MachineLinkTest, AReloadNeverThrowsAwayTheSlavesUnsavedChanges)
{
    Machine master(1), slave(1);
    linkUp(master, slave);
    ChatConsole masterChat(master.link), slaveChat(slave.link);
    masterChat.setComputerName(QStringLiteral("MASTER"));
    slaveChat.setComputerName(QStringLiteral("SLAVE"));
    master.link.hooks().appendChatLine = [&](const QString &l) {
        masterChat.appendChatLine(l);
    };
    slave.link.hooks().appendChatLine = [&](const QString &l) {
        slaveChat.appendChatLine(l);
    };
    bool unsaved = false;
    int reloads = 0;
    QStringList log;
    slave.link.hooks().unsavedChanges = [&] {
        return unsaved;
    };
    slave.link.hooks().reloadShow = [&] {
        ++reloads;
    };
    slave.link.hooks().log = [&](const QString &line) {
        log << line;
    };
    int handled = 0;
    QObject::connect(&slave.link, &MachineLink::messageReceived, [&] { ++handled; });
    const QString declined = QStringLiteral("[SLAVE] Show not reloaded: this machine has unsaved "
                                            "changes");
    struct Case
    {
        const char *message;
        bool unsaved;
        bool filter;
        int reloads;
        bool declined;
    };
    const Case cases[] = {
        { "KVX6", false, true, 1, false }, { "KVX6", true, true, 0, true },
        { "KVX5", true, true, 0, true },   { "KVX5", false, true, 1, false },
        { "KVX5", true, false, 0, false }, { "KVX6", true, false, 0, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.message) + (c.unsaved ? " unsaved" : "")
                     + (c.filter ? "" : " filtered"));
        unsaved = c.unsaved;
        settings().network.netfilterupdate = c.filter ? -1 : 0;
        reloads = 0;
        log.clear();
        const int before = handled;
        const qsizetype masterLines = masterChat.incomingLineCount();
        const qsizetype slaveLines = slaveChat.incomingLineCount();
        master.link.sendnetworkdata(c.message);
        ASSERT_TRUE(waitFor([&] { return handled > before; }));
        EXPECT_EQ(reloads, c.reloads);
        if (c.declined) {
            EXPECT_EQ(log,
                      QStringList { QStringLiteral("Machine link: the show was not reloaded "
                                                   "for the master: it has unsaved changes") });
            // Relayed back by the master, the line is in both boxes.
            ASSERT_TRUE(waitFor([&] { return slaveChat.incomingLineCount() > slaveLines; }));
            EXPECT_TRUE(slaveChat.incomingText().endsWith(declined));
            EXPECT_EQ(masterChat.incomingLineCount(), masterLines + 1);
            EXPECT_TRUE(masterChat.incomingText().endsWith(declined));
        } else {
            EXPECT_TRUE(log.isEmpty());
            EXPECT_FALSE(
                waitFor([&] { return masterChat.incomingLineCount() != masterLines; }, 100));
        }
    }
}

TEST_F(MachineLinkTest, PortOutsideTheRangeBecomesTheDefaultAndIsSaved)
{
    MachineLink link;
    for (const qint16 bad : { qint16(0), qint16(10000), qint16(-3) }) {
        settings().network.netport = bad;
        EXPECT_EQ(link.linkPort(), 680) << bad;
        EXPECT_EQ(settings().network.netport, 680);
        settings().network.netport = 0;
        registrycontrols::readSettings(registrycontrols::SettingsSection::Network);
        EXPECT_EQ(settings().network.netport, 680) << "saved";
    }
    settings().network.netport = 9999;
    EXPECT_EQ(link.linkPort(), 9999);
}

TEST_F(MachineLinkTest, AMasterWhosePortIsTakenSaysSo)
{
    const quint16 port = freeLinkPort();
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress(QStringLiteral("127.0.0.1")), port));
    MachineLink link;
    link.setFixedPort(port);
    link.setDiscoveryAddresses(QHostAddress(QStringLiteral("127.0.0.1")),
                               QHostAddress(QStringLiteral("127.0.0.2")));
    QStringList errors;
    link.hooks().showError = [&](const QString &t, const QString &m) {
        errors << t + u'|' + m;
    };
    link.enableMaster();
    EXPECT_EQ(link.indicator(), MachineLink::Indicator::Error);
    EXPECT_EQ(errors,
              QStringList { QStringLiteral("Networking|KVX Network tracking port "
                                           "unavailable. Tracking will not function") });
    EXPECT_EQ(link.role(), MachineLink::Role::Master);
}

TEST_F(MachineLinkTest, SwitchingRolesClosesTheOtherSide)
{
    Machine master(1), slave(1);
    linkUp(master, slave);
    master.link.enableSlave();
    EXPECT_EQ(master.link.connectedMachines(),
              QStringList { QStringLiteral("Connected machines") });
    EXPECT_EQ(master.link.nextSlaveIndex(), 0);
    // The slave lost its master and searches again.
    ASSERT_TRUE(waitFor([&] { return slave.link.indicator() == MachineLink::Indicator::Offline; }));
    slave.link.disableNetwork();
    EXPECT_EQ(slave.link.indicator(), MachineLink::Indicator::Hidden);
    EXPECT_EQ(slave.link.slaveState(), 0);
    master.link.disableNetwork();
}

} // namespace
} // namespace kvx::test
