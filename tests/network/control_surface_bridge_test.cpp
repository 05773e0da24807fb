// The control-surface bridge: controller messages in, controller messages and OSC
// feedback out (read off a real socket, byte for byte).
#include "network_fixture.h"

#include "network/osc/control_surface_bridge.h"
#include "show/conversions.h"

#include <QNetworkDatagram>

namespace kvx::test {
namespace {

// Drives the bridge between a mixer's control surface and OSC clients from both sides. Controller
// messages go in through receiveControllerMessage and come out as hook calls, which the fixture
// writes as text into calls. Mixer changes go the other way, to the surface through remoteSendCC
// into cc and to OSC clients as datagrams on a loopback socket, read by heard(). Both lists grow
// until a test clears them.
class BridgeTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        NetworkSettings &n = settings().network;
        n.oscEnable = n.oscFullMixerControl = n.oscAllowResponse = -1;
        n.oscPort = freeLinkPort();
        n.oscPortResponse = freeLinkPort();
        n.oscListenAddress = QStringLiteral("127.0.0.1");
        n.oscDestinationIp = QStringLiteral("127.0.0.6");
        MidiSettings &m = settings().midi;
        m.mixerControlOutPort = 1;
        m.mixerSendFader = m.mixerSendPan = m.mixerSendMute = m.mixerSendSolo = -1;
        // enableOscNet takes no arguments, so the ports and addresses have to be in the settings
        // before this call.
        ASSERT_TRUE(osc.enableOscNet());
        // Bound before a test sends anything, so feedback waits in the socket until heard() reads
        // it.
        ASSERT_TRUE(
            feedback.bind(QHostAddress(QStringLiteral("127.0.0.6")), quint16(n.oscPortResponse)));
        ControlSurfaceBridge::Hooks &h = bridge.hooks();
        // Reads the flag at each call, so a test can close the mixer window halfway by changing
        // mixerOpen.
        h.mixerVisible = [this] {
            return mixerOpen;
        };
        h.remoteSendCC = [this](int s, int c, int v) {
            cc << QStringLiteral("%1 %2 %3").arg(s).arg(c).arg(v);
        };
        h.levelChange = [this](int c, float db) {
            calls << QStringLiteral("level %1 %2").arg(c).arg(db);
        };
        h.panChange = [this](int c, float p) {
            calls << QStringLiteral("pan %1 %2").arg(c).arg(p, 0, 'f', 2);
        };
        h.muteChange = [this](int c, int v) {
            calls << QStringLiteral("mute %1 %2").arg(c).arg(v);
        };
        h.resetMute = [this] {
            calls << QStringLiteral("resetMute");
        };
        h.go = [this] {
            calls << QStringLiteral("go");
        };
    }

    // The OSC datagrams that have arrived so far.
    QList<QByteArray> heard()
    {
        QList<QByteArray> out;
        // The condition is never true, so this spends the whole 50 ms letting datagrams arrive. An
        // empty result therefore means that nothing came within that time.
        waitFor([] { return false; }, 50);
        // Empties the socket, so the next call returns only what was sent after this one.
        while (feedback.hasPendingDatagrams())
            out << feedback.receiveDatagram().data();
        return out;
    }

    // Has to stay above bridge, which is constructed from it: members are built in the order they
    // are declared.
    OscLink osc;
    ControlSurfaceBridge bridge { osc };
    QUdpSocket feedback;
    bool mixerOpen = true;
    QStringList calls, cc;
};

TEST_F(BridgeTest, ControllerMessagesDriveTheMixer)
{
    struct Case
    {
        int status, controller, value;
        const char *call;
    };
    // Channels count from 1 and controllers from 0, in banks of 32 channels. On 176, controller 5
    // is the fader of channel 6 and 70 the mute of channel 7 (70 - 64 + 1). On 177, controller 40
    // is the pan of channel 41 (33 + 40 - 32).
    const Case cases[] = {
        { 176, 5, 127, "level 6 0" },
        { 176, 5, 0, "level 6 -100" },
        { 177, 40, 127, "pan 41 100.00" },
        // No more than a data byte holds, whatever arrives.
        { 176, 5, 255, "level 6 0" },
        { 176, 5, -3, "level 6 -100" },
        { 177, 40, 300, "pan 41 100.00" },
        { 176, 70, 127, "mute 7 127" },
        { 178, 9, 127, "go" },
        { 178, 9, 0, "" },
        { 178, 3, 0, "resetMute" },
        { 178, 3, 127, "" },
        { 178, 20, 127, "" },
        { 179, 5, 127, "" },
    };
    for (const Case &c : cases) {
        calls.clear();
        bridge.receiveControllerMessage(c.status, c.controller, c.value);
        EXPECT_EQ(calls, *c.call ? QStringList { QLatin1String(c.call) } : QStringList {})
            << c.status << " " << c.controller << " " << c.value;
    }
    calls.clear();
    bridge.receiveControllerMessage(176, 5, 64);
    // 64 of 127 is 50.4 percent, expected here as fader position -50.
    EXPECT_EQ(calls, QStringList { QStringLiteral("level 6 %1").arg(conversions::faderToDb(-50)) });

    // "Toggle" mode, a closed mixer window and another controller type ignore the surface.
    calls.clear();
    // Entry 7 belongs to channel 7, the one controller 70 mutes in the table above.
    bridge.remoteMuteMode()[7] = 1;
    bridge.receiveControllerMessage(176, 70, 127);
    mixerOpen = false;
    bridge.receiveControllerMessage(178, 9, 127);
    // Opened again so that only the controller type can stop the next message.
    mixerOpen = true;
    settings().midi.mixerControllerType = 1;
    bridge.receiveControllerMessage(178, 9, 127);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(BridgeTest, FeedbackGoesToTheSurfaceAndToOscClients)
{
    bridge.channelLevelChanged(5, -6.0f, true);
    EXPECT_EQ(cc, QStringList { QStringLiteral("176 4 111") });
    EXPECT_EQ(heard(),
              QList<QByteArray> { osc::encodeFloat(QStringLiteral("/mixer/chanFader/5"),
                                                   conversions::dbToUnitFader(-6.0f)) });
    // Unchanged: the surface hears it again, OSC clients only when forced.
    bridge.channelLevelChanged(5, -6.0f, true);
    EXPECT_TRUE(heard().isEmpty());
    bridge.forceFeedbackOn();
    bridge.channelLevelChanged(5, -6.0f, false);
    bridge.forceFeedbackOff();
    EXPECT_EQ(heard().size(), 1);
    // Three level changes but two surface messages: the forced one passed false as its last
    // argument and went to OSC clients only.
    EXPECT_EQ(cc.size(), 2);

    cc.clear();
    bridge.channelPanChanged(40, 0.0f, true);
    // Channel 40 is the eighth of the second bank, so its pan is controller 32 + 7 on 177. A pan
    // of 0 is sent as 63, the middle of 0 to 127.
    EXPECT_EQ(cc, QStringList { QStringLiteral("177 39 63") });
    bridge.channelMuteOn(5);
    EXPECT_EQ(cc.last(), QStringLiteral("176 68 127"));
    // This batch also covers the pan change above, so only its last datagram is compared.
    const QList<QByteArray> mute = heard();
    ASSERT_FALSE(mute.isEmpty());
    // The mute datagram as clients see it.
    EXPECT_EQ(mute.last(),
              QByteArray::fromHex("2F6D697865722F6368616E4D7574652F350000002C6600003F800000"));

    bridge.masterLinkOn();
    bridge.masterLinkOn();
    // Exactly one datagram for two calls: switching on a link that is already on sends nothing
    // more.
    EXPECT_EQ(heard(),
              QList<QByteArray> { osc::encodeFloat(QStringLiteral("/mixer/masterLink"), 1.0f) });

    // The system level is a reply: nobody has asked yet, so only the surface hears it.
    cc.clear();
    bridge.hooks().systemLevelDb = [] {
        return 0.0f;
    };
    bridge.masterLevelChanged();
    EXPECT_EQ(cc, QStringList { QStringLiteral("178 1 127") });
    EXPECT_TRUE(heard().isEmpty());
}

TEST_F(BridgeTest, RefreshResendsEveryFaderAndPan)
{
    bridge.channelLevelChanged(40, 0.0f, false);
    bridge.channelLevelChanged(8, -100.0f, false);
    settings().midi.mixerSendFader = 0; // the refresh ignores the switches
    bridge.refreshControllerFeedback();
    // One fader and one pan message for each of 64 channels. The two level changes above passed
    // false, so they add nothing to the count.
    EXPECT_EQ(cc.size(), 128);
    EXPECT_TRUE(cc.contains(QStringLiteral("177 7 127")));
    EXPECT_TRUE(cc.contains(QStringLiteral("176 7 0")));
}

} // namespace
} // namespace kvx::test
