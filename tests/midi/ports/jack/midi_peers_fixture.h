#pragma once
// The MIDI input fixture on a private dummy JACK server with two outside peers for the whole
// suite: "peersend:out" feeds the cue-control input, "peerlisten:in" hears output port A.
#include "../../../platform/audio/jack/jack_server.h"
#include "../midi_in_fixture.h"
#include "midi_peer.h"

#include "platform/midi/rtmidi_ports.h"

#include <memory>

namespace kvx::test {

class MidiPeersFixture : public MidiInFixture
{
public:
    // From the suite's SetUpTestSuite: `prefix` names the server apart from other suites'.
    static void startPeers(const char *prefix)
    {
        server = audio::test::JackServer::startPatiently(48000, 512, 2, prefix);
        if (!server)
            return;
        qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(server->name()));
        sender = std::make_unique<MidiPeer>("send", server->name());
        listener = std::make_unique<MidiPeer>("listen", server->name());
    }
    static void TearDownTestSuite()
    {
        listener.reset();
        sender.reset();
        server.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(server) << "jackd did not come up";
        ASSERT_TRUE(sender->ready() && listener->ready()) << "python3-rtmidi peer did not start";
        MidiInFixture::SetUp();
        ASSERT_GE(ms.cueControlInPort, 1) << "peersend:out not listed";
        ASSERT_GE(show.midiPortASetting, 2) << "peerlisten:in not listed";
        ASSERT_TRUE(out->portAOpen());
    }

    midi::MidiPortFactory &factory() override { return jack; }
    void configurePorts() override
    {
        ms.cueControlInPort = int16_t(
            indexOf(*jack.createInput(QStringLiteral("probe")), QStringLiteral("peersend:out"))
            + 1);
        show.midiPortASetting = int16_t(
            indexOf(*jack.createOutput(QStringLiteral("probe")), QStringLiteral("peerlisten:in"))
            + 2);
        ms.mtcInPort = 0;
        ms.mixerControlInPort = 0;
    }

    static inline std::unique_ptr<audio::test::JackServer> server;
    static inline std::unique_ptr<MidiPeer> sender;
    static inline std::unique_ptr<MidiPeer> listener;
    midi::RtMidiPortFactory jack { midi::MidiApi::Jack };

    // Index of the first device of `port` whose name holds `wanted`, or -1.
    template<typename Port> static int indexOf(Port &port, const QString &wanted)
    {
        for (int i = 0; i < port.deviceCount(); ++i)
            if (port.deviceName(i).value_or(QString()).contains(wanted))
                return i;
        return -1;
    }
};

} // namespace kvx::test
