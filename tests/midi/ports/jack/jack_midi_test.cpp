// MIDI across real JACK MIDI ports on a private dummy server: an outside program sends to
// the cue-control input and listens on output port A.
#include "midi_peers_fixture.h"
#include "support/jack_xruns.h"

#include "midi/ports/midi_port_watch.h"

#include <rtmidi/RtMidi.h>

#include <thread>

namespace kvx::test {
namespace {

class JackMidiTest : public MidiPeersFixture
{
public:
    // One server and one pair of peers for the whole suite.
    static void SetUpTestSuite()
    {
        startPeers("kvxmidi_");
        if (server)
            xruns = std::make_unique<JackXrunCounter>(server->name());
    }
    static void TearDownTestSuite()
    {
        xruns.reset();
        MidiPeersFixture::TearDownTestSuite();
    }

    void SetUp() override
    {
        MidiPeersFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(in->MIDIInput1().state(), midi::MidiInputPort::Started);
    }

    // Hands the lines to the peer, which sends them while the test runs the event loop.
    void peerSends(const QStringList &lines)
    {
        for (const QString &l : lines)
            sender->command(l);
    }
    // Hands the lines to the peer until `heard` holds. A client that misses its cycle on an
    // overloaded machine loses that cycle's MIDI: a send that went missing while the server
    // reported an xrun goes again, at most three times in all.
    bool peerSendsUntil(const QStringList &lines, const std::function<bool()> &heard)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int xrunsBefore = xruns->count();
            peerSends(lines);
            if (waitUntil(heard, 3000))
                return true;
            if (xruns->count() == xrunsBefore)
                return false;
        }
        return false;
    }
    // Lets anything still on its way through JACK arrive (a few periods).
    void settle()
    {
        waitUntil([] { return false; }, 100);
    }

    static inline std::unique_ptr<JackXrunCounter> xruns;
};

TEST_F(JackMidiTest, NotesFromAnOutsideSenderFireCuesWithChannelFilterAndDebounce)
{
    show.midiCueTriggers[60].noteCue = 1;
    ms.noteTrig[1] = 61; // GO NEXT CUE
    show.cueListenChannel = 1;
    ASSERT_TRUE(peerSendsUntil(
        { QStringLiteral("90 3C 00"), QStringLiteral("91 3C 64"), QStringLiteral("90 3C 64") },
        [this] { return !logLines().isEmpty(); }));
    settle();
    EXPECT_EQ(logLines(), QStringList { QStringLiteral("<GO> 1.00  Cue 1") });

    // Two GO notes 50 ms apart give one GO; a third 300 ms later gives a second.
    peerSends({ QStringLiteral("90 3D 64"), QStringLiteral("wait 50"), QStringLiteral("90 3D 64"),
                QStringLiteral("wait 300"), QStringLiteral("90 3D 64") });
    ASSERT_TRUE(waitUntil([this] { return logLines().size() >= 3; }, 3000));
    settle();
    EXPECT_EQ(logLines(),
              (QStringList { QStringLiteral("<GO> 1.00  Cue 1"), QStringLiteral("<GO> 2.00  Cue 2"),
                             QStringLiteral("<GO> 3.00  Cue 3") }));
}

TEST_F(JackMidiTest, MscGoToAllDevicesFiresOneGo)
{
    ms.mscID = 0x7F; // the own ID is the all-call ID too
    in->MIDIINOpen();
    ASSERT_TRUE(peerSendsUntil({ QStringLiteral("F0 7F 7F 02 10 01 F7") },
                               [this] { return !logLines().isEmpty(); }));
    settle();
    EXPECT_EQ(logLines(), QStringList { QStringLiteral("<GO> 1.00  Cue 1") });
}

TEST_F(JackMidiTest, AnOutsideListenerHearsAllNotesOffAndNothingWhileOutputIsDisabled)
{
    out->ALLNOTESOFF();
    QStringList heard;
    for (int i = 0; i < 16; ++i)
        heard << listener->nextLine(3000);
    QStringList expected;
    for (int ch = 0; ch < 16; ++ch)
        expected << QStringLiteral("B%1 7B 00").arg(ch, 0, 16).toUpper();
    EXPECT_EQ(heard, expected);

    out->setMidiOutputDisabled(true);
    out->ALLNOTESOFF();
    out->MIDISendNow(0x90, 60, 100, QStringLiteral("A"));
    out->MIDISendMMC(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Output on again: the first thing the listener hears is what is sent now.
    out->setMidiOutputDisabled(false);
    out->MIDISendNow(0x80, 1, 2, QStringLiteral("A"));
    EXPECT_EQ(listener->nextLine(3000), QStringLiteral("80 01 02"));
}

TEST_F(JackMidiTest, APortWhoseDeviceGoesAwayIsReportedOnceAndTheProgramGoesOn)
{
    auto gone = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "vanishing");
    gone->openVirtualPort("out");
    const int device
        = indexOf(*jack.createInput(QStringLiteral("probe")), QStringLiteral("vanishing"));
    ASSERT_GE(device, 0);
    ms.mtcInPort = int16_t(device + 1);
    in->MIDIINOpen();
    ASSERT_EQ(in->MIDIInput2().state(), midi::MidiInputPort::Started);

    MidiPortWatch watch(*out, *in, &clock);
    midi::closeRtMidiOutput(*gone);
    gone.reset(); // the other program ends
    clock.advance(MidiPortWatch::kIntervalMs);
    clock.advance(MidiPortWatch::kIntervalMs);
    EXPECT_EQ(in->MIDIInput2().state(), midi::MidiInputPort::Closed);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(QStringLiteral("MTC MIDI Port: ")));
    // The rest still works.
    show.midiCueTriggers[60].noteCue = 1;
    ASSERT_TRUE(
        peerSendsUntil({ QStringLiteral("90 3C 64") }, [this] { return !logLines().isEmpty(); }));
}

} // namespace
} // namespace kvx::test
