// The output ports against real peers: a socat pty pair, TCP servers and UDP listeners on
// 127.0.0.1.
#include "comms_peers.h"

#include "comms/com_device_map.h"
#include "comms/comms_ports.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

namespace kvx {
namespace {

using test::PtyPair;
using test::UdpListener;

class CommsPortsTest : public ::testing::Test
{
protected:
    CommsPortsTest()
    {
        Startup::initDeviceTables(show);
        ports.setLogSink([this](const QString &line) { logLines.append(line); });
    }
    ~CommsPortsTest() override
    {
        for (int n = comdevices::kFirstCom; n <= comdevices::kLastCom; ++n)
            comdevices::setDevicePath(n, QString());
    }

    NetConnection &net(int entry) { return show.netConnectionTable[size_t(entry)]; }
    SerialPortSettings &serial(int entry) { return show.serialPortTable[size_t(entry)]; }

    // A telnet connection to `server`, connected and accepted.
    QTcpSocket *connectTelnet(int connection, QTcpServer &server)
    {
        net(connection).address = QStringLiteral("127.0.0.1");
        net(connection).port = server.serverPort();
        net(connection).enabled = -1;
        ports.openTelnet();
        if (!QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 3000))
            return nullptr;
        (void)QTest::qWaitFor([&] { return ports.getTelnetState(connection) == 7; }, 3000);
        return server.nextPendingConnection();
    }

    static QByteArray readFrom(QTcpSocket *peer, qsizetype count, int ms = 2000)
    {
        QByteArray got;
        (void)QTest::qWaitFor(
            [&] {
                got += peer->readAll();
                return got.size() >= count;
            },
            ms);
        return got;
    }

    ShowData show;
    RecordingPrompter prompter;
    VirtualTimerClock clock;
    CommsPorts ports { &show.serialPortTable, &show.netConnectionTable, &clock };
    QStringList logLines;
};

TEST_F(CommsPortsTest, SettingsTextOfAPort)
{
    EXPECT_EQ(CommsPorts::settingsText(serial(0)), QStringLiteral("9600,N,8,1"));
    serial(1).parity = 4;
    serial(1).baud = 115200;
    serial(1).dataBits = 7;
    serial(1).stopBits = 2;
    EXPECT_EQ(CommsPorts::settingsText(serial(1)), QStringLiteral("115200,S,7,2"));
}

TEST_F(CommsPortsTest, SerialPortOpensOnItsDeviceWithItsSettingsAndSends)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ready());
    ASSERT_TRUE(comdevices::setDevicePath(2, pty.programEnd()));
    serial(1).enabled = -1;
    serial(1).portNumber = 1; // COM2
    serial(1).baud = 19200;
    serial(1).parity = 2;
    serial(1).dataBits = 7;
    serial(1).stopBits = 2;
    EXPECT_EQ(ports.openSerial(), 0);
    EXPECT_TRUE(prompter.messages.empty());
    ASSERT_EQ(serial(1).isOpen, 1);
    EXPECT_EQ(serial(0).isOpen, 0);

    // The line settings reached the device (a pty keeps 8 data bits and no parity
    // whatever it is asked, so speed and stop bits are what shows).
    QProcess stty;
    stty.start(QStringLiteral("stty"), { QStringLiteral("-F"), pty.programEnd(), "-a" });
    ASSERT_TRUE(stty.waitForFinished(5000));
    const QByteArray settings = stty.readAllStandardOutput();
    EXPECT_TRUE(settings.contains("speed 19200 baud")) << settings.constData();
    EXPECT_TRUE(settings.contains(" cstopb ")) << settings.constData();

    ports.sendSerial("PWR", 1, true, CommsPorts::Ascii);
    ports.sendSerial(QByteArray("\x02\x00", 2), 1, false, CommsPorts::Hex);
    EXPECT_EQ(pty.read(7), QByteArray("PWR\r\n\x02\x00", 7));

    // OSC never goes to a serial port; a closed port receives nothing.
    ports.sendSerial("/x 1", 1, false, CommsPorts::Osc);
    ports.closeSerial();
    EXPECT_EQ(serial(1).isOpen, 0);
    ports.sendSerial("LOST", 1, false, CommsPorts::Ascii);
    EXPECT_EQ(pty.read(1, 300), QByteArray());
}

TEST_F(CommsPortsTest, ALargeSerialWriteIsQueuedNotWaitedFor)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ready());
    ASSERT_TRUE(comdevices::setDevicePath(1, pty.programEnd()));
    serial(0).enabled = -1;
    ports.openSerial();
    ASSERT_EQ(serial(0).isOpen, 1);
    // Far more than a pty holds: the send returns with most of it still queued, and the
    // event loop delivers all of it, in order.
    QByteArray big(512 * 1024, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char('A' + i % 26);
    ports.sendSerial(big, 0, false, CommsPorts::Hex);
    EXPECT_GT(ports.serialBytesPending(0), big.size() / 2);
    EXPECT_EQ(pty.read(big.size(), 20000), big);
}

TEST_F(CommsPortsTest, SerialFailuresAreReportedAndLeaveThePortClosed)
{
    ASSERT_TRUE(comdevices::setDevicePath(1, QStringLiteral("/nonexistent/tty")));
    serial(0).enabled = -1;
    ports.openSerial();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Serial Settings"));
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Unable to Open Comm Port 1 with given settings. Review Settings "
                             "or Un-enable port!"));
    EXPECT_EQ(serial(0).isOpen, 0);

    // The test operation reports through its result only.
    EXPECT_EQ(ports.testSerial(0, 1, QStringLiteral("9600,N,8,1"), true), 2);
    EXPECT_EQ(ports.testSerial(0, 17, QStringLiteral("9600,N,8,1"), true), 2);
    EXPECT_EQ(ports.testSerial(4, 1, QStringLiteral("9600,N,8,1"), true), 2);
    EXPECT_EQ(prompter.messages.size(), 1u);

    PtyPair pty;
    ASSERT_TRUE(pty.ready());
    ASSERT_TRUE(comdevices::setDevicePath(3, pty.programEnd()));
    EXPECT_EQ(ports.testSerial(0, 3, QStringLiteral("9600,X,8,1"), true), 2);
    EXPECT_EQ(ports.testSerial(0, 3, QStringLiteral("9600,N,8,1"), true), 0);
    EXPECT_EQ(serial(0).isOpen, 1);
    // An open port keeps its device.
    EXPECT_EQ(ports.testSerial(0, 1, QStringLiteral("9600,N,8,1"), true), 2);
    EXPECT_EQ(ports.testSerial(0, 3, QStringLiteral("close"), false), 0);
    EXPECT_EQ(serial(0).isOpen, 0);
}

TEST_F(CommsPortsTest, UdpDestinationsTakeOnlyUsableAddressesAndNeverCrLf)
{
    UdpListener udp;
    struct Case
    {
        QString address;
        int port;
        bool received;
    };
    const Case cases[] = {
        { QStringLiteral("127.0.0.1"), udp.port(), true },
        { QStringLiteral("0.0.0.0"), udp.port(), false },
        { QString(), udp.port(), false },
        { QStringLiteral("127.0.0.1"), 0, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString() + ":" + std::to_string(c.port));
        net(8).address = c.address;
        net(8).port = c.port;
        ports.openTelnet();
        ports.sendSerial("HELLO", 12, true, CommsPorts::Ascii);
        const QList<QByteArray> got = udp.take(c.received ? 1 : 0, 300);
        EXPECT_EQ(got, c.received ? QList<QByteArray> { "HELLO" } : QList<QByteArray> {});
    }

    // Closing the telnet connections leaves the UDP sockets aimed; the output switch stops
    // everything; port numbers outside the list send nothing.
    net(8).address = QStringLiteral("127.0.0.1");
    net(8).port = udp.port();
    ports.openTelnet();
    ports.closeTelnetAll();
    ports.sendSerial("A", 12, false, CommsPorts::Ascii);
    ports.setNetOutputDisabled(true);
    ports.sendSerial("B", 12, false, CommsPorts::Ascii);
    ports.sendSerial("/b", 12, false, CommsPorts::Osc);
    ports.setNetOutputDisabled(false);
    ports.sendSerial("C", 20, false, CommsPorts::Ascii);
    ports.sendSerial("D", -1, false, CommsPorts::Ascii);
    EXPECT_EQ(udp.take(5, 500), QList<QByteArray> { "A" });
}

TEST_F(CommsPortsTest, TelnetSendsOnlyOnAStartedConnectedSocket)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket *peer = connectTelnet(2, server);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(net(2).isOpen, -1);
    EXPECT_EQ(ports.getTelnetState(2), 7);

    ports.sendSerial("GO", 6, true, CommsPorts::Ascii);
    EXPECT_EQ(readFrom(peer, 4), QByteArray("GO\r\n"));

    // A typed character goes out alone; the output switch stops it.
    ports.sendTelnetChar(65, 2);
    ports.setNetOutputDisabled(true);
    ports.sendTelnetChar(66, 2);
    ports.sendSerial("X", 6, false, CommsPorts::Ascii);
    ports.setNetOutputDisabled(false);
    EXPECT_EQ(readFrom(peer, 2, 300), QByteArray("A"));

    // Closed by us: nothing more leaves, and the state reads closed.
    ports.closeTelnet(2);
    EXPECT_EQ(net(2).isOpen, 0);
    EXPECT_EQ(ports.getTelnetState(2), 0);
    ports.sendSerial("Y", 6, false, CommsPorts::Ascii);
    EXPECT_EQ(readFrom(peer, 1, 300), QByteArray());
    EXPECT_EQ(ports.getTelnetState(9), 0);
    EXPECT_EQ(ports.getTelnetState(-1), 0);
}

TEST_F(CommsPortsTest, ASendWhileStillConnectingIsLostAndLogged)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    net(0).address = QStringLiteral("127.0.0.1");
    net(0).port = server.serverPort();
    net(0).enabled = -1;
    ports.openTelnet(); // connecting; the event loop has not run yet
    ports.sendSerial("EARLY", 4, false, CommsPorts::Ascii);
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_EQ(logLines[0], QStringLiteral("Telnet send lost: Telnet 1 is not connected"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 3000));
    QTcpSocket *peer = server.nextPendingConnection();
    (void)QTest::qWaitFor([&] { return ports.getTelnetState(0) == 7; }, 3000);
    ports.sendSerial("LATE", 4, false, CommsPorts::Ascii);
    EXPECT_EQ(readFrom(peer, 5, 1000), QByteArray("LATE"));
}

TEST_F(CommsPortsTest, UnsetAddressesCountAsFailedConnects)
{
    net(0).enabled = -1; // address 0.0.0.0
    net(1).enabled = -1;
    net(1).address.clear();
    ports.openTelnet();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Telnet Settings"));
    EXPECT_EQ(prompter.messages[1].text,
              QStringLiteral("Unable to Open Telnet Port 2 with given settings. Review Settings "
                             "or Un-enable port!"));
    EXPECT_EQ(net(0).isOpen, 0);
    EXPECT_EQ(ports.getTelnetState(0), 0);

    EXPECT_EQ(ports.testTelnet(3, 23, QStringLiteral("0.0.0.0")), 2);
    EXPECT_EQ(ports.testTelnet(8, 23, QStringLiteral("127.0.0.1")), 2);
    ASSERT_EQ(prompter.messages.size(), 4u);
    EXPECT_EQ(prompter.messages[3].text, QStringLiteral("Cannot test telnet port."));
    EXPECT_EQ(net(3).isOpen, 0);
}

TEST_F(CommsPortsTest, DeviceEventsReachTheTerminalAndTheUpkeepReconnects)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QList<std::pair<QString, int>> shown;
    QObject::connect(&ports, &CommsPorts::telnetDataArrived, [&](const QString &text, int c) {
        shown.append({ text, c });
    });
    net(1).reconnect = -1;
    QTcpSocket *peer = connectTelnet(1, server);
    ASSERT_NE(peer, nullptr);

    // Received while the terminal is closed: read and dropped.
    peer->write("dropped");
    QTest::qWait(100);
    ports.setTerminalOpen(true);
    peer->write("caf\xE9\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 2000));
    EXPECT_EQ(shown[0], std::make_pair(QStringLiteral("caf\u00E9\r\n"), 1));

    // The device hangs up: the notice, and the connection counts as dropped.
    peer->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return net(1).isOpen == 0; }, 2000));
    EXPECT_EQ(shown.last(), std::make_pair(QStringLiteral(" ** Telnet 2 : CLOSED **\r"), 1));

    // The upkeep reconnects a dropped connection that asks for it, every 10 s.
    ports.start();
    clock.advance(9999);
    EXPECT_FALSE(server.hasPendingConnections());
    clock.advance(1);
    EXPECT_EQ(net(1).isOpen, -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 3000));

    // A refused connection raises the error notice and clears the flag.
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = gone.serverPort();
    gone.close();
    EXPECT_EQ(ports.testTelnet(5, closedPort, QStringLiteral("127.0.0.1")), 0);
    EXPECT_EQ(net(5).isOpen, -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return net(5).isOpen == 0; }, 3000));
    EXPECT_TRUE(shown.last().first.startsWith(QStringLiteral("** Telnet 6 : ERROR ** - ")));
    EXPECT_EQ(shown.last().second, 5);
}

// A device still booting: its port is open but takes no call (its queue is full, so the
// call is dropped and the system would keep trying for minutes). On "up" it listens
// properly on the same port and says when a call came in.
const char kBootingDevice[] = R"(
import socket, sys
jam = socket.socket()
jam.bind(("127.0.0.1", 0))
jam.listen(0)
port = jam.getsockname()[1]
fillers = []
for _ in range(3):
    f = socket.socket()
    f.setblocking(False)
    try:
        f.connect(("127.0.0.1", port))
    except BlockingIOError:
        pass
    fillers.append(f)
print(port, flush=True)
sys.stdin.readline()
for f in fillers:
    f.close()
jam.close()
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", port))
s.listen(1)
print("up", flush=True)
c, _ = s.accept()
print("connected", flush=True)
c.recv(1)
)";

TEST_F(CommsPortsTest, TheUpkeepCallsAgainWhenACallGoesUnanswered)
{
    test::ChildProgram device(QStringLiteral("python3"), { QStringLiteral("-c"), kBootingDevice });
    const int port = device.waitFor("\n", 20000).trimmed().toInt();
    ASSERT_GT(port, 0);
    net(2).address = QStringLiteral("127.0.0.1");
    net(2).port = port;
    net(2).enabled = -1;
    net(2).reconnect = -1;
    ports.start();
    ports.openTelnet();
    QTest::qWait(300);
    ASSERT_EQ(ports.getTelnetState(2), CommsPorts::StateConnecting);
    EXPECT_EQ(net(2).isOpen, -1);

    // Not given up before a whole period has passed since the call: the first tick finds it
    // 10 s old at most, the second gives it up.
    clock.advance(19999);
    EXPECT_TRUE(logLines.isEmpty());
    EXPECT_EQ(net(2).isOpen, -1);
    clock.advance(1);
    EXPECT_EQ(logLines,
              QStringList { QStringLiteral("Telnet: Telnet 3 (127.0.0.1:%1) does not "
                                           "answer; calling again every 10 s")
                                .arg(port) });
    EXPECT_EQ(net(2).isOpen, -1); // called again
    EXPECT_EQ(ports.getTelnetState(2), CommsPorts::StateConnecting);
    clock.advance(10000);
    EXPECT_EQ(logLines.size(), 1); // said once

    // The device is up: the next call gets through.
    device.process().write("up\n");
    ASSERT_TRUE(device.waitFor("up", 20000).contains("up"));
    clock.advance(10000);
    EXPECT_TRUE(device.waitFor("connected", 20000).contains("connected"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ports.getTelnetState(2) == 7; }, 3000));
}

} // namespace
} // namespace kvx
