// The live mixer under a control surface on real JACK MIDI ports of a private dummy server:
// an outside program sends the surface's controllers to the live-mixer input and listens
// on the mixer's output for the feedback.
#include "../../../midi/ports/jack/midi_peers_fixture.h"

#include "audio/engine/player_state.h"
#include "audio/live_mixer/live_mixer.h"
#include "network/live_mixer_binding.h"
#include "network/osc/control_surface_bridge.h"
#include "network/osc/osc_link.h"
#include "show/settings/settings.h"

#include <QRegularExpression>

namespace kvx::test {
namespace {

class LiveMixerJackTest : public MidiPeersFixture
{
public:
    static void SetUpTestSuite() { startPeers("kvxlivemix_"); }

    void configurePorts() override
    {
        MidiPeersFixture::configurePorts();
        // The surface's controllers come from the same outside sender.
        ms.mixerControlInPort = ms.cueControlInPort;
        ms.mixerControlOutPort = int16_t(
            indexOf(*jack.createOutput(QStringLiteral("probe")), QStringLiteral("peerlisten:in"))
            + 1);
        MidiSettings &g = settings().midi;
        g.mixerControlOutPort = ms.mixerControlOutPort;
        g.mixerControllerType = 0;
        g.mixerSendFader = g.mixerSendPan = g.mixerSendMute = -1;
    }

    void SetUp() override
    {
        MidiPeersFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GE(ms.mixerControlOutPort, 1);
        out->openRemote();
        ASSERT_TRUE(out->MIDIRemoteOut().isOpen());
        LiveMixerHooks &h = mixer.hooks;
        h.playerStates = [this] {
            return &states;
        };
        h.setPlayerLevel = [this](int p, float db) {
            states[size_t(p)].level() = db;
        };
        // The audio control redraws the mixer's mute buttons after a mute.
        h.mutePlayer = [this](int p) {
            states[size_t(p)].muted = -1;
            mixer.updateMuteState();
        };
        h.unmutePlayer = [this](int p) {
            states[size_t(p)].muted = 0;
            mixer.updateMuteState();
        };
        states[1].playing = -1;
        bridge.initRemoteControl();
        bindLiveMixerRemote(mixer, bridge, osc.dispatch(), [] { return true; });
        mixer.load(false, false);
        bridge.hooks().remoteSendCC = [this](int s, int c, int v) {
            out->remoteSendCC(s, c, v);
        };
        in->hooks().receiveControllerMessage = [this](int s, int c, int v) {
            bridge.receiveControllerMessage(s, c, v);
        };
    }

    // The listener's lines up to and including `last` (all of them when it never comes).
    QStringList heardUntil(const QString &last)
    {
        QStringList lines;
        for (QString l = listener->nextLine(3000).toUpper(); !l.isEmpty();
             l = listener->nextLine(3000).toUpper()) {
            lines << l;
            if (l == last)
                break;
        }
        return lines;
    }
    // Strip 1's controllers among them (status B0); the masters go on B2.
    static QStringList stripLines(const QStringList &lines)
    {
        return lines.filter(QRegularExpression(QStringLiteral("^B0 ")));
    }

    std::vector<PlayerState> states = std::vector<PlayerState>(65);
    LiveMixer mixer { show };
    OscLink osc;
    ControlSurfaceBridge bridge { osc };
};

TEST_F(LiveMixerJackTest, MuteValuesAndLevelControllerWithFeedback)
{
    // Controller 64 is strip 1's mute: 65 mutes, 64 leaves it, 63 unmutes.
    sender->command(QStringLiteral("B0 40 41"));
    ASSERT_TRUE(waitUntil([&] { return states[1].muted == -1; }, 3000));
    QStringList lines = heardUntil(QStringLiteral("B2 03 7F")); // and the master mute
    EXPECT_EQ(stripLines(lines), QStringList { QStringLiteral("B0 40 7F") });
    sender->command(QStringLiteral("B0 40 40"));
    sender->command(QStringLiteral("B0 40 3F"));
    ASSERT_TRUE(waitUntil([&] { return states[1].muted == 0; }, 3000));
    lines = heardUntil(QStringLiteral("B2 03 00"));
    // Once, and nothing for the 64 before it.
    EXPECT_EQ(stripLines(lines), QStringList { QStringLiteral("B0 40 00") });

    // Controller 0 is strip 1's level; the refresh of the strip sends fader and pan back.
    // controller value, level, fader feedback
    const std::tuple<const char *, float, const char *> levels[] = {
        { "B0 00 7F", 0.f, "B0 00 7F" },
        { "B0 00 00", -100.f, "B0 00 00" },
    };
    for (const auto &[send, level, back] : levels) {
        sender->command(QString::fromLatin1(send));
        ASSERT_TRUE(waitUntil([&] { return mixer.strip(1).level == level; }, 3000)) << send;
        EXPECT_EQ(states[1].level(), level);
        mixer.updatePlayerMixerAll(1);
        // The remote move itself is not echoed: only the refresh's fader and centre pan.
        EXPECT_EQ(stripLines(heardUntil(QStringLiteral("B0 20 3F"))),
                  QStringList({ QString::fromLatin1(back), QStringLiteral("B0 20 3F") }));
    }
}

} // namespace
} // namespace kvx::test
