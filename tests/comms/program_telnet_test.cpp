// The real program and a telnet device that reboots: kvxpro3 runs without a display on a show
// whose cues send text to telnet connection 1 (reconnect on); the cues are fired by OSC. A
// Python device takes a cue's text, hangs up, comes back a moment later, and must be called
// again by the program and receive a later cue's text.
#include "comms_fixture.h"
#include "comms_peers.h"

#include "cuelist/cue_record.h"

#include "show/show_file_writer.h"
#include "support/test_support.h"

#include "../shell/fresh_settings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

namespace kvx {
namespace {

using test::ChildProgram;
using Fmt = SerialEventFields;

// Listens on a free loopback port and prints it; prints what each of two connections sends
// up to its first CR LF. After the first it closes the connection and its listener, and
// listens again on the same port a second later.
const char kDevice[] = R"(
import socket, sys, time
def listen(port):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", port))
    s.listen(1)
    return s
srv = listen(0)
port = srv.getsockname()[1]
print(port, flush=True)
for n in (1, 2):
    c, _ = srv.accept()
    print("connected %d" % n, flush=True)
    c.settimeout(60)
    data = b""
    while not data.endswith(b"\r\n"):
        d = c.recv(100)
        if not d:
            break
        data += d
    print("got %d %s" % (n, data.decode("latin-1").strip()), flush=True)
    c.close()
    srv.close()
    if n == 1:
        time.sleep(1)
        srv = listen(port)
        print("listening again", flush=True)
)";

// An OSC message without arguments, as a control desk sends it.
QByteArray oscMessage(const QByteArray &address)
{
    QByteArray m = address;
    m.append(QByteArray(4 - address.size() % 4, '\0'));
    m.append(",\0\0\0", 4);
    return m;
}

class ProgramTelnet : public test::CommsShowFixture
{
};

TEST_F(ProgramTelnet, ADeviceThatRebootsIsCalledAgainAndGetsTheNextCue)
{
    ChildProgram device(QStringLiteral("python3"), { QStringLiteral("-c"), kDevice });
    const QByteArray portLine = device.waitFor("\n", 20000);
    const int port = portLine.trimmed().toInt();
    ASSERT_GT(port, 0) << portLine.toStdString();

    // Twelve cues in running order, cue n sending "CUE n" to telnet 1.
    constexpr int kCues = 12;
    show.cueArray.resize(kCues + 1);
    show.cueArray[0].nextCue = 1;
    show.cueArray[0].listRow = 1;
    for (int i = 1; i <= kCues; ++i) {
        CueRecord &c = show.cueArray[size_t(i)];
        c.cueNumber = QStringLiteral("%1.00").arg(i);
        c.prevCue = int16_t(i - 1);
        c.nextCue = i < kCues ? int16_t(i + 1) : NO_NEXT_CUE;
        c.listRow = int16_t(i + 1);
        ASSERT_TRUE(add(i, QStringLiteral("CUE %1").arg(i), Fmt::Ascii, 4, true));
    }
    NetConnection &telnet = show.netConnectionTable[0];
    telnet.address = QStringLiteral("127.0.0.1");
    telnet.port = port;
    telnet.name = QStringLiteral("Projector");
    telnet.enabled = -1;
    telnet.reconnect = -1;
    QTemporaryDir dir;
    const QString showPath = dir.filePath(QStringLiteral("telnet.kvx3"));
    ASSERT_EQ(saveShowFile(show, showPath), -1);

    const quint16 oscPort = test::freeLocalPort();
    test::writeSettingsFile(dir.filePath(QStringLiteral("s.ini")), [&](Settings &s) {
        s.network.oscEnable = -1;
        s.network.oscPort = oscPort;
        s.network.oscListenAddress = QStringLiteral("127.0.0.1");
    });
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("KVX_SETTINGS_FILE"), dir.filePath(QStringLiteral("s.ini")));
    env.insert(QStringLiteral("KVX_HEADLESS_PROMPTER"), QStringLiteral("1"));
    env.insert(QStringLiteral("KVX_STARTUP_TIMING"), QStringLiteral("1")); // says when it is up
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KVX_BINARY_DIR "/src/kvxpro3"), { showPath });
    ASSERT_TRUE(program.waitForStarted(10000));
    const auto go = [oscPort] {
        QUdpSocket desk;
        desk.writeDatagram(oscMessage("/cuelist/go"), QHostAddress::LocalHost, oscPort);
    };

    // The show opens and calls the device; the OSC input is open once the start-up ended.
    QByteArray programSaid;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            programSaid += program.readAllStandardError();
            return programSaid.contains("start-up ended");
        },
        60000))
        << programSaid.toStdString();
    // GO until the device has a cue's text: a GO that meets the connection still being made
    // is lost (as the show expects), the next one goes through. The cue that arrived.
    const auto goUntilReceived = [&](const QByteArray &got) {
        QByteArray said;
        for (int tries = 0; tries < 6 && !said.contains(got); ++tries) {
            go();
            said = device.waitFor(got, 3000);
        }
        const qsizetype at = said.indexOf(got);
        return at < 0 ? 0 : said.mid(at + got.size()).split('\n').first().toInt();
    };
    ASSERT_TRUE(device.waitFor("connected 1", 10000).contains("connected 1"));
    const int first = goUntilReceived("got 1 CUE ");
    ASSERT_GE(first, 1) << device.waitFor("got 1", 0).toStdString();

    // The device hangs up and comes back: within the upkeep's 10 s (and a margin for a busy
    // machine) the program calls it again, and the next GO's text arrives.
    ASSERT_TRUE(device.waitFor("listening again", 20000).contains("listening again"));
    ASSERT_TRUE(device.waitFor("connected 2", 40000).contains("connected 2"))
        << device.waitFor("connected 2", 0).toStdString();
    const int second = goUntilReceived("got 2 CUE ");
    EXPECT_GT(second, first) << device.waitFor("got 2", 0).toStdString();

    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
    programSaid += program.readAllStandardError();
    EXPECT_FALSE(programSaid.contains("Telnet")) << programSaid.toStdString();
}

} // namespace
} // namespace kvx
