// Opening the three inputs from their settings, and the messages for bad settings.
#include "midi/ports/midi_port_watch.h"
#include "midi_in_fixture.h"

namespace kvx::test {
namespace {

using MidiInPorts = MidiInFixture;

QString portText(const char *port, const char *reason)
{
    return QStringLiteral("MIDI Devices|%1: Cannot open specified port [%2]. Please re-map to new "
                          "device!")
        .arg(QLatin1String(port), QLatin1String(reason));
}

TEST_F(MidiInPorts, SettingsOpenTheirDevicesAndBadOnesAreReported)
{
    using P = midi::MidiInputPort;
    EXPECT_EQ(in->MIDIInput1().state(), P::Started);
    EXPECT_EQ(in->MIDIInput2().state(), P::Started);
    EXPECT_EQ(in->MIDIRemoteIn().state(), P::Started);
    EXPECT_TRUE(prompter.messages.empty());

    ms.cueControlInPort = 4; // the last of four devices: fine
    ms.mtcInPort = 5; // out of range
    ms.mixerControlInPort = 2;
    bus.setOpenable(1, false); // the surface's device is busy
    in->MIDIINOpen();
    in->MIDIINOpen(); // twice in a row: each port still started once
    EXPECT_EQ(in->MIDIInput1().state(), P::Started);
    EXPECT_EQ(in->MIDIInput2().state(), P::Closed);
    EXPECT_EQ(in->MIDIRemoteIn().state(), P::Closed);
    // The settings are kept for the devices to come; each is said once.
    EXPECT_EQ(ms.cueControlInPort, 4);
    EXPECT_EQ(ms.mtcInPort, 5);
    EXPECT_EQ(ms.mixerControlInPort, 2);
    QStringList shown;
    for (const auto &m : prompter.messages)
        shown << m.title + QLatin1Char('|') + m.text;
    EXPECT_EQ(shown,
              (QStringList { portText("MTC MIDI Port", "Port out of range"),
                             portText("Live Mixer MIDI In Port", "Port unavailable") }));
    // Setting 0 closes a port without a word.
    ms.cueControlInPort = 0;
    prompter.messages.clear();
    in->MIDIINOpen();
    EXPECT_EQ(in->MIDIInput1().state(), P::Closed);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(MidiInPorts, OwnIdTextAndActiveSensingFilter)
{
    for (auto [id, text] : { std::pair { 5, "05" }, { 15, "0F" }, { 16, "10" }, { 127, "7F" } }) {
        ms.mscID = int16_t(id);
        in->MIDIINOpen();
        EXPECT_EQ(in->mscIdText(), QLatin1String(text));
    }
    in->openMonitor();
    send(Desk, bytes({ 0xFE }));
    in->filterActiveOFF();
    send(Desk, bytes({ 0xFE }));
    EXPECT_EQ(hookCalls(), QStringList { QStringLiteral("monitor:254,0,0,") });
    in->MIDIINOpen(); // reopening sets the filter again
    EXPECT_TRUE(in->MIDIInput1().activeSensingFilter());
}

TEST_F(MidiInPorts, ADeviceThatGoesAwayIsReportedOnceAndOpensAgainWhenItIsBack)
{
    QStringList log;
    MidiPortWatch watch(*out, *in, &clock);
    watch.setLog([&log](const QString &text) { log << text; });
    bus.setPresent(Desk, false);
    bus.setPresent(EchoOut, false);
    clock.advance(MidiPortWatch::kIntervalMs);
    clock.advance(3 * MidiPortWatch::kIntervalMs);
    EXPECT_EQ(in->MIDIInput1().state(), midi::MidiInputPort::Closed);
    EXPECT_FALSE(out->portAOpen());
    EXPECT_EQ(in->MIDIInput2().state(), midi::MidiInputPort::Started); // untouched
    QStringList shown;
    for (const auto &m : prompter.messages)
        shown << m.text.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(shown,
              (QStringList { QStringLiteral("MIDI Output Port A"),
                             QStringLiteral("Cue Control MIDI Port") }));
    // A show opened meanwhile says nothing more.
    out->OpenMIDI();
    in->MIDIINOpen();
    EXPECT_EQ(prompter.messages.size(), 2u);

    // Back: both open by themselves on their settings, and a note fires its cue again.
    bus.setPresent(Desk, true);
    bus.setPresent(EchoOut, true);
    clock.advance(MidiPortWatch::kIntervalMs);
    EXPECT_EQ(in->MIDIInput1().state(), midi::MidiInputPort::Started);
    EXPECT_TRUE(out->portAOpen());
    EXPECT_EQ(ms.cueControlInPort, 1 + Desk);
    EXPECT_EQ(show.midiPortASetting, 2 + EchoOut);
    EXPECT_EQ(log,
              (QStringList { QStringLiteral("MIDI Output Port A: echo is back: the port is "
                                            "open again"),
                             QStringLiteral("Cue Control MIDI Port: desk is back: the port "
                                            "is open again") }));
    EXPECT_EQ(prompter.messages.size(), 2u);
    show.midiCueTriggers[60].noteCue = 1;
    send(Desk, bytes({ 0x90, 60, 100 }));
    EXPECT_EQ(logLines(), QStringList { QStringLiteral("<GO> 1.00  Cue 1") });
}

// The service the devices live on is not running at the start (a JACK server started after
// the program): one box for every port, the settings kept, and each port opens by itself
// once the service runs.
TEST_F(MidiInPorts, PortsWaitForAServiceThatStartsLater)
{
    in->MIDIINOpen();
    bus.setServiceRunning(false);
    in->MIDIINOpen();
    out->OpenMIDI();
    MidiPortWatch watch(*out, *in, &clock);
    clock.advance(2 * MidiPortWatch::kIntervalMs);
    EXPECT_EQ(in->MIDIInput1().state(), midi::MidiInputPort::Closed);
    EXPECT_FALSE(out->portAOpen());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.startsWith("The JACK server is not running"));
    EXPECT_EQ(ms.cueControlInPort, 1 + Desk);
    EXPECT_EQ(show.midiPortASetting, 2 + EchoOut);

    bus.setServiceRunning(true);
    clock.advance(MidiPortWatch::kIntervalMs);
    EXPECT_EQ(in->MIDIInput1().state(), midi::MidiInputPort::Started);
    EXPECT_EQ(in->MIDIInput2().state(), midi::MidiInputPort::Started);
    EXPECT_EQ(in->MIDIRemoteIn().state(), midi::MidiInputPort::Started);
    EXPECT_TRUE(out->portAOpen());
    EXPECT_EQ(prompter.messages.size(), 1u);
}

} // namespace
} // namespace kvx::test
