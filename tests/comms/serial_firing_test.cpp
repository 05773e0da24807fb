// Firing a cue's serial/network events from the cue list's GO to real peers: a socat pty,
// a Python TCP server, a UDP listener and liblo's oscdump.
#include "comms_fixture.h"
#include "comms_peers.h"

#include "comms/com_device_map.h"
#include "comms/comms_ports.h"
#include "cuelist/cue_list.h"
#include "shell/operations_log.h"
#include "support/test_support.h"

#include <QTcpServer>

namespace kvx {
namespace {

using test::ChildProgram;
using test::PtyPair;
using test::UdpListener;
using Fmt = SerialEventFields;

// Accepts one connection on 127.0.0.1, prints its port, then the hex of what arrived up to
// the first CR LF.
const char kTcpServer[] = R"(
import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(1)
print(s.getsockname()[1], flush=True)
c, _ = s.accept()
c.settimeout(5)
data = b""
while not data.endswith(b"\r\n"):
    d = c.recv(100)
    if not d:
        break
    data += d
print("got " + data.hex(), flush=True)
)";

// Joins a real cue list to the event store and the ports, so that a GO takes the whole way:
// cueadvance() selects the cue, the cueSerial hook asks the store for its events, and the store
// sends them through the ports.
class SerialFiring : public test::CommsShowFixture
{
protected:
    SerialFiring()
    {
        // Replaces the fixture's store by one that knows the ports. The source of the selected cue
        // is set afterwards, since it belongs to the new object.
        events = SerialEvents(&show, &ports);
        events.setSelectedCue([this] { return list.state().selectedCueIndex; });
        // Header, cue 1, cue 2 in running order.
        show.cueArray.resize(3);
        // Cues are linked by index, while listRow counts from 1 with the header in row 1.
        show.cueArray[0].nextCue = 1;
        show.cueArray[0].listRow = 1;
        show.cueArray[1].prevCue = 0;
        show.cueArray[1].nextCue = 2;
        show.cueArray[1].listRow = 2;
        show.cueArray[2].prevCue = 1;
        show.cueArray[2].nextCue = NO_NEXT_CUE;
        show.cueArray[2].listRow = 3;
        list.setCueArray(&show.cueArray);
        list.setOperationsLog(&log);
        list.hooks().cueSerial = [this] {
            return events.cueSerial();
        };
        // Comes last, when the list has its cues and hooks.
        list.resetForNewShow();
    }
    // The device map is not part of the fixture; without this, later tests would still find port 1
    // mapped to a pty that is gone.
    ~SerialFiring() override { comdevices::setDevicePath(1, QString()); }

    // Makes the fixture's helpers choose the cue in the list itself, where the store looks for it.
    void selectCue(int cue) override { list.state().selectedCueIndex = cue; }

    // Works on the show's own tables by pointer, so a test fills in the tables first and then
    // opens the ports.
    CommsPorts ports { &show.serialPortTable, &show.netConnectionTable };
    OperationsLog log;
    CueList list;
};

// Event ports 0 and 1 are the first two serial ports. From 4 on they are network connections, with
// the table index four lower: port 4 is entry 0, port 12 is entry 8 and port 13 is entry 9.
TEST_F(SerialFiring, GoSendsEachKindOfEventToItsPeer)
{
    ASSERT_TRUE(test::haveProgram(QStringLiteral("oscdump")));
    PtyPair pty;
    ASSERT_TRUE(pty.ready());
    ASSERT_TRUE(comdevices::setDevicePath(1, pty.programEnd()));
    ChildProgram tcp(QStringLiteral("python3"), { QStringLiteral("-c"), kTcpServer });
    // The server prints its port once it is listening, so this line also says that it can be
    // called.
    const QByteArray portLine = tcp.waitFor("\n");
    ASSERT_FALSE(portLine.isEmpty());
    UdpListener udp;
    const quint16 oscPort = test::freeLocalPort();
    ChildProgram oscdump(QStringLiteral("oscdump"),
                         { QStringLiteral("-L"), QString::number(oscPort) });
    QTest::qWait(300); // let oscdump bind

    show.serialPortTable[0].enabled = -1;
    show.netConnectionTable[0] = { QStringLiteral("127.0.0.1"),
                                   portLine.trimmed().toInt(),
                                   QStringLiteral("Projector"),
                                   -1,
                                   0,
                                   0 };
    show.netConnectionTable[8]
        = { QStringLiteral("127.0.0.1"), udp.port(), QStringLiteral("Media"), 0, 0, 0 };
    show.netConnectionTable[9]
        = { QStringLiteral("127.0.0.1"), oscPort, QStringLiteral("Desk"), 0, 0, 0 };
    ports.restartComms();
    // The connection is made in the background, and a text sent before it stands would be lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ports.getTelnetState(0) == 7; }, 3000));
    ASSERT_EQ(show.serialPortTable[0].isOpen, 1);

    add(1, QStringLiteral("0D 0A"), Fmt::Hex, 0, false);
    add(1, QStringLiteral("PWR ON"), Fmt::Ascii, 4, true);
    add(1, QStringLiteral("LAMP"), Fmt::Ascii, 12, true);
    add(1, QStringLiteral("/cue/go 1 \"hello world\" 2.5"), Fmt::Osc, 13, true);
    add(1, QStringLiteral("NEVER"), Fmt::Ascii, 1, true); // serial port 2 is not open
    // One GO fires all five events; the one for the closed port must not keep the cue from
    // becoming current.
    list.cueadvance();
    EXPECT_EQ(list.state().currentCueIndex, 1);

    // Asks for one byte more than expected, so that a CR LF added against the event's setting
    // would show.
    EXPECT_EQ(pty.read(3, 1000), QByteArray("\r\n"));
    EXPECT_TRUE(tcp.waitFor("got ").contains("got " + QByteArray("PWR ON\r\n").toHex()));
    // The event asks for CR LF, but a UDP datagram carries the text alone.
    EXPECT_EQ(udp.take(1), QList<QByteArray> { "LAMP" });
    EXPECT_TRUE(oscdump.waitFor("\n").contains("/cue/go isf 1 \"hello world\" 2.500000"));
}

TEST_F(SerialFiring, NothingLeavesWhileOutputIsDisabledOrForAnEmptySlot)
{
    UdpListener udp;
    show.netConnectionTable[8]
        = { QStringLiteral("127.0.0.1"), udp.port(), QStringLiteral("Media"), 0, 0, 0 };
    ports.openTelnet();
    add(1, QStringLiteral("ONE"), Fmt::Ascii, 12);
    add(2, QStringLiteral("TWO"), Fmt::Ascii, 12);
    // Disabled for the first GO only. The listener is read after output is enabled again, so a
    // text merely held back and sent later would be found too.
    ports.setNetOutputDisabled(true);
    list.cueadvance();
    ports.setNetOutputDisabled(false);
    // A slot whose arrays were emptied behind the cue's back sends nothing either.
    SerialEvents::resetSlot(show.serialEventArray[size_t(slotOf(2))]);
    list.cueadvance();
    EXPECT_EQ(list.state().currentCueIndex, 2);
    EXPECT_EQ(udp.take(1, 300), QList<QByteArray> {});
}

// The editor's fields go straight to the port. Nothing is stored, so the header cue's number
// "0.00" does not matter and no message appears.
TEST_F(SerialFiring, TestButtonSendsTheEditorsMessageAsIsOrAsHexBytes)
{
    UdpListener udp;
    show.netConnectionTable[8]
        = { QStringLiteral("127.0.0.1"), udp.port(), QStringLiteral("Media"), 0, 0, 0 };
    ports.openTelnet();
    SerialEventFields f;
    f.cueNumber = QStringLiteral("0.00"); // the test ignores the cue
    f.text = QStringLiteral("0d 0a 41");
    f.format = Fmt::Hex;
    f.port = 12;
    events.testEvent(f);
    // The small "d" and "a" are dropped, which leaves the digits 0, 0, 4, 1 and so the pairs "00
    // 41". The rewritten text comes back in the caller's fields.
    EXPECT_EQ(f.text, QStringLiteral("00 41")); // rewritten before sending
    f.text = QStringLiteral("41 42");
    events.testEvent(f);
    f.text = QStringLiteral("ab c");
    f.format = Fmt::Ascii;
    events.testEvent(f);
    // ASCII text keeps its small letters and its blank; only HEX text is put into pairs.
    EXPECT_EQ(udp.take(3), (QList<QByteArray> { QByteArray("\x00\x41", 2), "AB", "ab c" }));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(show.serialEventArray.size(), 1u);
}

} // namespace
} // namespace kvx
