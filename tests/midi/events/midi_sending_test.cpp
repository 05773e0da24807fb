// What a cue's MIDI events put on the wire: status from kind and channel, data bytes, the
// mixer snapshot conversions, ports, clamps, and nothing while MIDI output is off.
#include "midi_events_fixture.h"

#include "midi/events/midi_event_sender.h"

namespace kvx::test {
namespace {

using MidiSendingTest = MidiEventsFixture;

TEST_F(MidiSendingTest, CueMidiSendsTheChainInOrderOnTheStoredPorts)
{
    put(1, "Note On", 0, 60, 100);
    put(1, "Control Change", 1, 7, 90, false);
    put(1, "Note Off", 2, 60, 64); // sent with velocity 0
    put(1, "Program Change", 3, 133, 0); // the bank is dropped off the mixer channel
    put(1, "Pitch Bend", 15, 0, 64);
    select(1);
    EXPECT_TRUE(control.CueMIDI());
    EXPECT_EQ(heard(0), (QStringList { "90 3C 64", "82 3C 00", "C3 05", "EF 00 40" }));
    EXPECT_EQ(heard(1), QStringList { "B1 07 5A" });
}

MidiEvent programChange(int value1, int device = 15, uint8_t port = MIDI_PORT_A)
{
    MidiEvent e;
    e.kind = QStringLiteral("Program Change");
    e.device = int16_t(device);
    e.value1 = int16_t(value1);
    e.port = port;
    return e;
}

QStringList wire(const std::vector<MidiWireMessage> &messages)
{
    QStringList out;
    for (const MidiWireMessage &m : messages)
        out << QStringLiteral("%1%2 %3 %4")
                   .arg(m.portB ? "B:" : "")
                   .arg(m.status, 2, 16, QLatin1Char('0'))
                   .arg(m.data1, 2, 16, QLatin1Char('0'))
                   .arg(m.data2, 2, 16, QLatin1Char('0'))
                   .toUpper();
    return out;
}

TEST(MidiMessagesFor, MixerProgramChangeConversionsByMode)
{
    MixerSnapshot mixer;
    mixer.mixerPC = 16;
    mixer.mixerPort = MIDI_PORT_A;
    mixer.sendCC = true;
    struct Case
    {
        int mode;
        int value1;
        QStringList expected;
    };
    const Case cases[] = {
        { 0, 300, { "BF 00 02", "CF 2C 00" } },
        { 0, 5, { "BF 00 00", "CF 05 00" } }, // the bank goes out also when 0
        { 1, 300, { "BF 12 2C" } },
        { 1, 127, { "BF 10 7F" } },
        { 1, 128, { "BF 11 00" } },
        { 1, 509, { "BF 13 7D" } },
        { 1, 600, { "BF 10 00" } },
        { 1, -3, { "BF 10 00" } },
        { 3, 300, { "BF 00 00", "BF 20 02", "CF 2C 00" } },
        { 2, 300, { "CF 2C 00" } },
    };
    for (const Case &c : cases) {
        mixer.useMixerConversion = c.mode;
        EXPECT_EQ(wire(midiMessagesFor(programChange(c.value1), mixer)), c.expected)
            << "mode " << c.mode << " value " << c.value1;
    }
    // Conversion off, another channel, or the other port: the program alone.
    mixer.useMixerConversion = 0;
    EXPECT_EQ(wire(midiMessagesFor(programChange(300, 14), mixer)), QStringList { "CE 2C 00" });
    EXPECT_EQ(wire(midiMessagesFor(programChange(300, 15, MIDI_PORT_B), mixer)),
              QStringList { "B:CF 2C 00" });
    mixer.sendCC = false;
    EXPECT_EQ(wire(midiMessagesFor(programChange(300), mixer)), QStringList { "CF 2C 00" });
}

TEST(MidiMessagesFor, StoredValuesNeverChangeTheKindOfMessage)
{
    const MixerSnapshot mixer;
    MidiEvent e;
    e.kind = QStringLiteral("Note On");
    e.value1 = 200;
    e.value2 = -5;
    e.port = MIDI_PORT_A;
    EXPECT_EQ(wire(midiMessagesFor(e, mixer)), QStringList { "90 7F 00" });
    e.value1 = 1000; // also a bank far beyond 127
    e.kind = QStringLiteral("Program Change");
    EXPECT_EQ(wire(midiMessagesFor(e, mixer)), QStringList { "C0 68 00" });
    // A channel outside 1..16 or an unknown kind sends nothing.
    for (int device : { -1, 16, 300 }) {
        e.device = int16_t(device);
        EXPECT_TRUE(midiMessagesFor(e, mixer).empty()) << device;
    }
    e.device = 0;
    e.kind = QStringLiteral("System Reset");
    EXPECT_TRUE(midiMessagesFor(e, mixer).empty());
}

TEST_F(MidiSendingTest, NothingGoesOutWhileMidiOutputIsOffButTheEditorIsRefreshed)
{
    put(1, "Note On", 0, 60, 100);
    select(2);
    out.setMidiOutputDisabled(true);
    cues.state().selectedCueIndex = 1;
    control.CueMIDI();
    EXPECT_TRUE(heard(0).isEmpty());
    ASSERT_EQ(control.rows().size(), 1u); // the list now shows cue 1
}

TEST_F(MidiSendingTest, TestSendsTheFieldsWithoutStoringAndResetSilencesOpenPorts)
{
    control.load();
    select(0); // the header cue does not stop a test
    control.chooseDevice(3);
    control.chooseKind(QStringLiteral("Program Change"));
    control.setVal1Text(QStringLiteral("1")); // programs shown from 1: program 0
    control.test();
    control.chooseKind(QStringLiteral("Note On"));
    control.selectVal1(61); // note names on: the position is the note
    control.setVal2Text(QString());
    control.test();
    control.chooseKind(QStringLiteral("Control Change"));
    control.setVal2Text(QString());
    control.test(); // no value 2: nothing
    EXPECT_EQ(heard(0), (QStringList { "C3 00", "93 3D 64" }));
    EXPECT_EQ(show.midiEvents.size(), 1u);

    bus.clearSent();
    show.midiPortASetting = 0;
    out.OpenMIDI();
    control.reset();
    EXPECT_TRUE(heard(0).isEmpty());
    ASSERT_EQ(heard(1).size(), 16);
    EXPECT_EQ(heard(1).front(), QStringLiteral("B0 7B 00"));
    EXPECT_EQ(heard(1).back(), QStringLiteral("BF 7B 00"));
}

TEST_F(MidiSendingTest, TestAppliesTheMixerConversionWithTheEditorsChannelAndPort)
{
    config.midi.sendCC = -1;
    config.midi.useMixerConversion = 1;
    config.midi.mixerPort = MIDI_PORT_B;
    control.load();
    control.choosePort(QStringLiteral("B"));
    control.chooseDevice(15);
    control.chooseKind(QStringLiteral("Program Change"));
    control.setVal1Text(QStringLiteral("130")); // program 129: bank 1
    control.test();
    EXPECT_EQ(heard(1), QStringList { "BF 11 01" });
}

} // namespace
} // namespace kvx::test
