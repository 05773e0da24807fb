// The machine link on real loopback sockets: discovery, GO from master to slave, the
// receive filters, several messages in one read, slaves that stop reading.
#include "network_fixture.h"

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
        // Bursts let several messages meet in one read on the slave.
        if (i % 50 == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_EQ(master.fired, expected);
    EXPECT_TRUE(waitFor([&] { return slave.fired.size() >= 1000; }));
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
    const quint16 port = slave.link.linkPort();
    const QHostAddress two(QStringLiteral("127.0.0.2"));
    QTcpServer rogue;
    ASSERT_TRUE(rogue.listen(two, port));
    QObject::connect(&rogue, &QTcpServer::newConnection, [&] {
        QTcpSocket *s = rogue.nextPendingConnection();
        s->write("KVXMASTERLINK");
        s->flush();
        s->write("KVX11Q5.00");
    });
    QUdpSocket announcer;
    ASSERT_TRUE(announcer.bind(two, 0));
    for (int i = 0; i < 3; ++i)
        announcer.writeDatagram("KVXMLOC:127.0.0.2", two, port);
    const auto rogueReached = [&] {
        return rogue.findChildren<QTcpSocket *>().size() > 0;
    };
    ASSERT_TRUE(waitFor([&] { return !log.isEmpty() || rogueReached(); }));
    EXPECT_FALSE(rogueReached());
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
    announcer.writeDatagram("KVXMLOC:127.0.0.2", two, port);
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
// even when a read of it begins with a command. Each case is a peer's writes, one read
// each, to a slave from its master or to a master from a slave, on loopback.
TEST_F(MachineLinkTest, AChatLineEndsAtItsLineEndAndNowhereElse)
{
    struct Case
    {
        const char *name;
        bool atMaster; // the writes go to a master from a slave (else to a slave)
        QList<QByteArray> writes;
        QStringList commands;
        QStringList chat;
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
        for (const QByteArray &w : c.writes) {
            const int before = handled;
            peer->write(w);
            ASSERT_TRUE(waitFor([&] { return handled > before; })) << w.toStdString();
        }
        EXPECT_EQ(log.commands, c.commands);
        EXPECT_EQ(log.chat, c.chat);
        end.link.disableNetwork();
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
