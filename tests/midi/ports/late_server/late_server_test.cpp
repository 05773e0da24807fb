// The JACK server starts after the program (a session started in the wrong order): the MIDI
// ports wait on their settings after one box, and open by themselves once the server and
// their devices are there. A program of its own: the server it waits for must be the only
// one its process has known.
#include "../../../platform/audio/jack/jack_server.h"
#include "../jack/raw_jack_midi.h"
#include "../midi_in_fixture.h"
#include "support/jack_xruns.h"

#include "midi/ports/midi_port_watch.h"
#include "platform/midi/rtmidi_ports.h"

namespace kvx::test {
namespace {

class LateServer : public MidiInFixture
{
public:
    // A server made and stopped again: its name is known, nothing runs under it.
    static void SetUpTestSuite()
    {
        server = audio::test::JackServer::startPatiently(48000, 512, 2, "kvxlate_");
        if (!server)
            return;
        server->stop();
        qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(server->name()));
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(server) << "jackd did not come up";
        MidiInFixture::SetUp(); // the ports open, as at the program's start
    }
    void TearDown() override
    {
        jack.stopWatchingDevices();
        MidiInFixture::TearDown();
    }

    midi::MidiPortFactory &factory() override { return jack; }
    void configurePorts() override
    {
        ms.cueControlInPort = 1; // the first device there will be
        ms.mtcInPort = 0;
        ms.mixerControlInPort = 0;
        show.midiPortASetting = 1; // the system port, for other programs to connect to
    }

    static inline std::unique_ptr<audio::test::JackServer> server;
    midi::RtMidiPortFactory jack { midi::MidiApi::Jack };
};

TEST_F(LateServer, TheCueControlInputOpensByItselfAndANoteFiresItsCue)
{
    EXPECT_EQ(in->MIDIInput1().state(), midi::MidiInputPort::Closed);
    EXPECT_FALSE(out->portAOpen());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "MIDI Devices");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("The JACK server is not running"));
    EXPECT_EQ(ms.cueControlInPort, 1);
    EXPECT_EQ(show.midiPortASetting, 1);

    MidiPortWatch watch(*out, *in, &clock);
    clock.advance(MidiPortWatch::kIntervalMs);
    ASSERT_TRUE(server->start());
    RawJackMidiClient desk("desk", server->name());
    ASSERT_TRUE(desk.ok());
    EXPECT_TRUE(waitUntil(
        [&] {
            clock.advance(MidiPortWatch::kIntervalMs);
            return in->MIDIInput1().state() == midi::MidiInputPort::Started && out->portAOpen();
        },
        5000));
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(ms.cueControlInPort, 1);

    show.midiCueTriggers[60].noteCue = 1;
    JackXrunCounter xruns(server->name());
    EXPECT_TRUE(retriedOnXruns(xruns, 3, [&] {
        EXPECT_TRUE(desk.sendInOnePeriod({ { 0x90, 0x3C, 0x64 } }));
        return waitUntil([this] { return !logLines().isEmpty(); }, 3000);
    }));
    EXPECT_EQ(logLines(), QStringList { QStringLiteral("<GO> 1.00  Cue 1") });
}

} // namespace
} // namespace kvx::test
