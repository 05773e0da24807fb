// OSC input and replies on real sockets, driven from outside by liblo's oscsend and read
// back with oscdump; and the address table, message by message.
#include "network_fixture.h"

#include "show/conversions.h"

#include <QNetworkDatagram>
#include <QProcess>

#include <limits>

namespace kvx::test {
namespace {

// Checks OSC input at two levels. The socket tests open an OscLink on loopback, send datagrams to
// it or hand them to receive(), and watch which cue fires and which address hears the reply. The
// dispatch tests need no socket: a datagram goes through parseText or parsePacket, the message
// goes through OscDispatch::route, and the hooks write their arguments into a CallLog. The socket
// tests work from the global settings, so SetUp fills these in before a test opens its link.
class OscInputTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first: it resets the global settings to their defaults and would
        // wipe the OSC values set below.
        NetworkFixture::SetUp();
        NetworkSettings &n = settings().network;
        n.oscEnable = -1;
        n.oscAllowResponse = -1;
        // Two calls give two different ports, because freeLinkPort moves its static counter on
        // each try. Its probe sockets close when it returns, which leaves the port free for the
        // test to bind.
        n.oscPort = freeLinkPort();
        n.oscPortResponse = freeLinkPort();
        n.oscListenAddress = QStringLiteral("127.0.0.1");
    }

    static QString port(int p) { return QString::number(p); }
};

TEST_F(OscInputTest, OscsendFiresTheCueAndOscdumpHearsTheReply)
{
    Machine m(5);
    // The number is made to differ from the index, so the test can tell a lookup by number from
    // one by position.
    m.show.cueArray[3].cueNumber = QStringLiteral("12.25");
    ASSERT_TRUE(m.osc.enableOscNet());

    QProcess dump;
    // With -L oscdump flushes after each line even into a pipe; otherwise its output could sit in
    // a buffer while the test waits for it.
    dump.start(QStringLiteral("oscdump"),
               { QStringLiteral("-L"), port(settings().network.oscPortResponse) });
    ASSERT_TRUE(dump.waitForStarted());
    // An ASSERT inside a lambda leaves only the lambda, and needs it to return void.
    // waitForFinished blocks without running this thread's event loop, so the datagram stays
    // queued in the socket until a later waitFor processes events.
    const auto oscsend = [&](const QStringList &args) {
        QProcess p;
        p.start(QStringLiteral("oscsend"),
                QStringList { QStringLiteral("127.0.0.1"), port(settings().network.oscPort) }
                    + args);
        ASSERT_TRUE(p.waitForFinished(5000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };

    oscsend({ QStringLiteral("/cuelist/goCue"), QStringLiteral("f"), QStringLiteral("12.25") });
    ASSERT_TRUE(waitFor([&] { return !m.fired.empty(); }));
    // The hook notes the index in cueArray, not the cue number: 12.25 was given to element 3, and
    // element 0 is the header.
    EXPECT_EQ(m.fired, std::vector<int> { 3 });
    EXPECT_EQ(m.osc.oscLastSender(), QStringLiteral("127.0.0.1"));

    // oscdump may take a moment to bind: ask until the answer shows.
    QByteArray heard;
    // Each round asks again and listens for up to 200 ms, within the outer limit of 5 seconds. The
    // output is collected across rounds, since one read may end in the middle of a line.
    ASSERT_TRUE(waitFor([&] {
        oscsend({ QStringLiteral("/cuelist/getCurrentname") });
        waitFor([&] { return dump.bytesAvailable() > 0; }, 200);
        heard += dump.readAll();
        return heard.contains("/cuelist/currentName");
    }));
    EXPECT_TRUE(heard.contains("/cuelist/currentName s \"12.25 - Cue 3\"")) << heard.toStdString();
    // oscdump runs until it is stopped, so it is killed and then waited for before the QProcess
    // goes out of scope.
    dump.kill();
    dump.waitForFinished();
}

TEST_F(OscInputTest, RepliesGoToTheClientThatAsked)
{
    Machine m(2);
    m.list.cueadvance();
    ASSERT_TRUE(m.osc.enableOscNet());
    const quint16 reply = quint16(settings().network.oscPortResponse);
    QUdpSocket clientA, clientB;
    // Both clients take the same port on different loopback addresses, so only the destination
    // address decides which of them hears a reply.
    ASSERT_TRUE(clientA.bind(QHostAddress(QStringLiteral("127.0.0.3")), reply));
    ASSERT_TRUE(clientB.bind(QHostAddress(QStringLiteral("127.0.0.4")), reply));

    const QByteArray request("KVX/cuelist/getNextName");
    // A message from .3 comes first and asks for no reply. The request from .4 must then be
    // answered to .4, not to the address that spoke earlier.
    m.osc.receive("KVX/cuelist/highlightNext", QHostAddress(QStringLiteral("127.0.0.3")));
    m.osc.receive(request, QHostAddress(QStringLiteral("127.0.0.4")));
    ASSERT_TRUE(waitFor([&] { return clientB.hasPendingDatagrams(); }));
    EXPECT_EQ(clientB.receiveDatagram().data(),
              osc::encodeString(QStringLiteral("/cuelist/nextName"), m.list.state().nextCueName));
    EXPECT_FALSE(clientA.hasPendingDatagrams());

    // With incoming triggers off nothing is read, and the sender stays the last one.
    m.osc.setTriggersDisabledQuery([] { return true; });
    m.osc.receive(request, QHostAddress(QStringLiteral("127.0.0.3")));
    EXPECT_EQ(m.osc.oscLastSender(), QStringLiteral("127.0.0.4"));
}

TEST_F(OscInputTest, SendersFollowTheDestinationRules)
{
    Machine m(1);
    const quint16 reply = quint16(settings().network.oscPortResponse);
    QUdpSocket listener;
    ASSERT_TRUE(listener.bind(QHostAddress(QStringLiteral("127.0.0.5")), reply));
    NetworkSettings &n = settings().network;
    m.osc.enableOscNet();

    // Nobody has spoken yet: replies and integers go nowhere; no destination, nothing.
    m.osc.oscSendResponseString(QStringLiteral("/r"), QStringLiteral("x"), true);
    // This goes out before oscDestinationIp is set and must be dropped. Had any of the sends ahead
    // of the chanMute float reached the listener, it would be read first below and fail the byte
    // comparison.
    m.osc.oscSendResponseFloat(QStringLiteral("/f"), 1.0f, false);
    n.oscDestinationIp = QStringLiteral("127.0.0.5");
    m.osc.oscSendResponseInteger(QStringLiteral("/i"), 1, false);
    m.osc.oscSendResponseFloat(QStringLiteral("/mixer/chanMute/5"), 1.0f, false);
    ASSERT_TRUE(waitFor([&] { return listener.hasPendingDatagrams(); }));
    EXPECT_EQ(listener.receiveDatagram().data(),
              osc::encodeFloat(QStringLiteral("/mixer/chanMute/5"), 1.0f));
    // OSC switched off: not even replies.
    n.oscEnable = 0;
    // The socket is still open here; only the setting has changed, so the switch has to take
    // effect without another enableOscNet call. The request names .5 as its sender because the
    // listener would hear a reply there.
    m.osc.receive("KVX/cuelist/getCurrentname", QHostAddress(QStringLiteral("127.0.0.5")));
    m.osc.oscSendResponseFloat(QStringLiteral("/f"), 1.0f, false);
    QCoreApplication::processEvents();
    // Absence can only be shown by waiting: the test passes when 100 ms go by with nothing
    // received.
    EXPECT_FALSE(waitFor([&] { return listener.hasPendingDatagrams(); }, 100));
}

TEST_F(OscInputTest, ASecondBindIsReportedAndTheFirstKeepsWorking)
{
    Machine m(2);
    QStringList errors;
    // Both links report into the same list, so the single entry expected below also shows that the
    // first link reported nothing.
    m.osc.setErrorReporter([&](const QString &t, const QString &x) { errors << t + u'|' + x; });
    ASSERT_TRUE(m.osc.enableOscNet());
    // This link reads the same global settings, and so tries the address and port that m.osc
    // already holds.
    OscLink other;
    other.setErrorReporter([&](const QString &t, const QString &x) { errors << t + u'|' + x; });
    EXPECT_FALSE(other.enableOscNet());
    EXPECT_EQ(errors,
              QStringList { QStringLiteral("OSC Control|Unable to open socket: Address may "
                                           "be in use or the network interface is "
                                           "disconnected") });
    QUdpSocket client;
    // The length is given because the data holds zeros, at which a plain C string would end: 11
    // address characters and a zero make 12 bytes, and the comma with three zeros makes 16.
    client.writeDatagram(QByteArray("/cuelist/go\0,\0\0\0", 16),
                         QHostAddress(QStringLiteral("127.0.0.1")),
                         quint16(settings().network.oscPort));
    ASSERT_TRUE(waitFor([&] { return !m.fired.empty(); }));
    m.osc.disableOscNet();
    EXPECT_FALSE(m.osc.isOpen());
}

// The operations the address table reached, each as its name and arguments.
struct CallLog
{
    QStringList calls;
    // The returned function keeps a bare pointer to this log and to the name, so both must outlive
    // any call of the hook. The tests pass string literals and a log local to the test.
    std::function<void()> note(const char *name)
    {
        return [this, name] {
            calls << name;
        };
    }
    std::function<void(int)> noteInt(const char *name)
    {
        return [this, name](int v) {
            calls << QStringLiteral("%1 %2").arg(name).arg(v);
        };
    }
    // T appears only in the result, so callers must name it. Channel 3 with -100.0f is noted as
    // "level 3 -100", since arg() prints a float without trailing zeros.
    template<typename T> std::function<void(int, T)> noteChannel(const char *name)
    {
        return [this, name](int c, T v) {
            calls << QStringLiteral("%1 %2 %3").arg(name).arg(c).arg(v);
        };
    }
};

// The address table: each text-form datagram and the operation it reaches.
TEST(OscDispatchTest, RoutesEachAddressToItsOperation)
{
    OscDispatch d;
    CallLog log;
    QStringList &calls = log.calls;
    OscDispatch::Hooks &h = d.hooks();
    const auto note = [&](const char *name) {
        return log.note(name);
    };
    const auto noteInt = [&](const char *name) {
        return log.noteInt(name);
    };
    h.go = note("go");
    h.stopPress = note("esc");
    h.backPress = note("backspace");
    // The flag is printed as a digit: /cuelist/next arrives as "next 1" and /cuelist/highlightNext
    // as "next 0".
    h.highlightNext = [&](bool s) {
        calls << QStringLiteral("next %1").arg(s);
    };
    h.goCueByNumber = [&](const QString &n) {
        calls << QStringLiteral("goCue ") + n;
    };
    h.replyCurrentName = note("current");
    h.fireTrigger = noteInt("fire");
    h.findMarker = [&](int l, int m) {
        calls << QStringLiteral("mark %1 %2").arg(l).arg(m);
    };
    h.fadeAllPlayers = noteInt("fade");
    h.stopPlayer = noteInt("stop");
    h.setSystemLevel = [&](float db) {
        calls << QStringLiteral("system %1").arg(db);
    };
    h.levelChange = log.noteChannel<float>("level");
    h.panChange = log.noteChannel<float>("pan");
    h.muteChange = log.noteChannel<int>("mute");
    h.resetMute = note("resetMute");

    struct Case
    {
        const char *datagram;
        const char *call; // "" = nothing
    };
    // The expected text is built with the same conversion and formatting as the call, so it
    // doesn't depend on a dB figure typed by hand. It is made at run time and checked after the
    // table.
    const float fader = conversions::unitFaderToDb(0.5f);
    const QString faderCall = QStringLiteral("level 3 %1").arg(fader);
    // The rows mark the edges of each rule. Addresses match by exact case, and a line end left in
    // the address matches nothing. Player 64 is taken, while 0 and 65 are dropped. A fade time
    // that is absent or 0 becomes 10, and halves go to the even number: 2.5 gives 2 and 3.5 gives
    // 4. Levels stop at 0 and -100 dB.
    const Case cases[] = {
        { "KVX/cuelist/go", "go" },
        { "KVX/cuelist/stop", "esc" },
        { "KVX/cuelist/back", "backspace" },
        { "KVX/cuelist/next", "next 1" },
        { "KVX/cuelist/highlightNext", "next 0" },
        { "KVX/cuelist/goCue 5", "goCue 5" },
        { "KVX/cuelist/goCue 12.25", "goCue 12.25" },
        { "KVX/cuelist/goCue", "goCue 0" },
        { "KVX/cuelist/getCurrentname", "current" },
        { "KVX/cuelist/getCurrentName", "" },
        { "KVX/cuelist/go\r\n", "" },
        { "KVX/triggerlist/go/2", "fire 2" },
        { "KVX/triggerlist/go", "" },
        { "KVX/triggerlist/findMarker/2 3", "mark 2 3" },
        { "KVX/triggerlist/findMarker/2 3.0", "" },
        { "KVX/triggerlist/findMarker/2 5", "" },
        { "KVX/system/fadeAllPlayers", "fade 10" },
        { "KVX/system/fadeAllPlayers 0", "fade 10" },
        { "KVX/system/fadeAllPlayers 2.5", "fade 2" },
        { "KVX/system/fadeAllPlayers 3.5", "fade 4" },
        { "KVX/system/setMasterLevel 6", "system 0" },
        { "KVX/player/stop/0", "" },
        { "KVX/player/stop/65", "" },
        { "KVX/player/stop/64", "stop 64" },
        { "KVX/mixer/setLevel/3 6.0", "level 3 0" },
        { "KVX/mixer/setLevel/3 -200", "level 3 -100" },
        { "KVX/mixer/chanPan/3 -2", "pan 3 -100" },
        { "KVX/mixer/chanMute/4 1", "mute 4 127" },
        { "KVX/mixer/chanMute/65 1", "" },
        { "KVX/mixer/masterMute 1.0", "resetMute" },
        { "KVX/other/go", "" },
        { "KVX", "" },
    };
    for (const Case &c : cases) {
        calls.clear();
        // A datagram the parser refuses is never routed, so an empty expectation covers both a
        // refused datagram and a message that reaches no operation.
        if (const auto m = osc::parseText(c.datagram))
            d.route(*m);
        EXPECT_EQ(calls, *c.call ? QStringList { QLatin1String(c.call) } : QStringList {})
            << c.datagram;
    }
    calls.clear();
    d.route(*osc::parseText("KVX/mixer/chanFader/3 0.5"));
    EXPECT_EQ(calls, QStringList { faderCall });
    // The float 5.0 and the int 5 name the same cue.
    calls.clear();
    // The log is not cleared between the two calls, so the comparison below sees both entries, in
    // order.
    d.route(*osc::parsePacket(osc::encodeFloat(QStringLiteral("/cuelist/goCue"), 5.0f)));
    d.route(*osc::parsePacket(osc::encodeInteger(QStringLiteral("/cuelist/goCue"), 5)));
    EXPECT_EQ(calls, QStringList({ QStringLiteral("goCue 5"), QStringLiteral("goCue 5") }));
}

// A mixer or system level message whose argument is no number (none, a text, NaN or an
// infinity) does what the same message with 0 does, except a level in dB, which goes to
// -100 dB: never to full.
TEST(OscDispatchTest, MixerAndSystemArgumentThatIsNoNumber)
{
    OscDispatch d;
    CallLog log;
    QStringList &calls = log.calls;
    OscDispatch::Hooks &h = d.hooks();
    h.levelChange = log.noteChannel<float>("level");
    h.panChange = log.noteChannel<float>("pan");
    h.muteChange = log.noteChannel<int>("mute");
    h.soloChange = log.noteChannel<int>("solo");
    h.autoFade = log.noteInt("fade");
    h.linkChange = log.noteInt("link");
    h.resetMute = log.note("resetMute");
    h.resetSolo = log.note("resetSolo");
    h.restoreMixer = log.note("restore");
    h.saveMixer = log.note("save");
    h.createCue = log.note("createCue");
    h.setSystemLevel = [&calls](float db) {
        calls << QStringLiteral("system %1").arg(db);
    };

    const auto noArgument = [](const QString &address) {
        QByteArray bytes = address.toLatin1();
        // Adds one to four zeros, never none, because an OSC address needs its terminator.
        // "/mixer/save" has 11 characters and gets one; "/mixer/fadeOut/2" has 16 and gets four.
        // The comma alone then says that no argument follows.
        bytes.append(4 - bytes.size() % 4, '\0');
        return bytes + QByteArray(",\0\0\0", 4);
    };
    const struct
    {
        const char *address;
        const char *call;
    } rows[] = {
        { "/mixer/setLevel/2", "level 2 -100" },
        { "/mixer/chanLevel/2", "level 2 -100" },
        { "/mixer/chanFader/2", "level 2 -100" },
        { "/mixer/setPan/2", "pan 2 0" },
        { "/mixer/chanPan/2", "pan 2 0" },
        { "/mixer/setMute/2", "mute 2 0" },
        { "/mixer/chanMute/2", "mute 2 0" },
        { "/mixer/setSolo/2", "solo 2 0" },
        { "/mixer/chanSolo/2", "solo 2 0" },
        { "/mixer/fadeOut/2", "fade 2" },
        { "/mixer/setLink", "link 0" },
        { "/mixer/masterLink", "link 0" },
        { "/mixer/clearMasterMute", "resetMute" },
        { "/mixer/masterMute", "resetMute" },
        { "/mixer/clearMasterSolo", "resetSolo" },
        { "/mixer/masterSolo", "resetSolo" },
        { "/mixer/restore", "restore" },
        { "/mixer/save", "save" },
        { "/mixer/createCue", "createCue" },
        { "/system/setMasterLevel", "system -100" },
        { "/system/masterFader", "system -100" },
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto &row : rows) {
        const QString address = QLatin1String(row.address);
        const std::pair<const char *, QByteArray> arguments[] = {
            { "none", noArgument(address) },
            { "text", osc::encodeString(address, QStringLiteral("loud")) },
            { "NaN", osc::encodeFloat(address, std::numeric_limits<float>::quiet_NaN()) },
            { "+inf", osc::encodeFloat(address, inf) },
            { "-inf", osc::encodeFloat(address, -inf) },
        };
        for (const auto &[kind, datagram] : arguments) {
            calls.clear();
            const std::optional<osc::OscMessage> m = osc::parsePacket(datagram);
            // Every one of these datagrams must parse, NaN and the infinities included, so it is
            // route that has to deal with the unusable value.
            ASSERT_TRUE(m) << row.address << " " << kind;
            d.route(*m);
            // Joining the entries makes a second, unwanted call show up as a mismatch as well.
            EXPECT_EQ(calls.join(QStringLiteral("; ")).toStdString(), row.call)
                << row.address << " " << kind;
        }
    }
}

} // namespace
} // namespace kvx::test
