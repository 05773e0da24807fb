// The show outputs and the live-mixer output on the loopback bus: which settings open
// which device, the messages for bad settings, and what each send puts on the wire.
#include "midi/ports/midi_out.h"
#include "platform/midi/loopback_midi.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

class MidiOutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *n : { "dev0", "dev1", "dev2" })
            bus.addDevice(QLatin1String(n));
        setPrompter(&prompter);
    }
    void TearDown() override { setPrompter(nullptr); }

    QStringList messages() const
    {
        QStringList out;
        for (const auto &m : prompter.messages)
            out << m.title + QLatin1Char('|') + m.text;
        return out;
    }
    static QByteArray bytes(std::initializer_list<int> b)
    {
        QByteArray out;
        for (int v : b)
            out.append(char(v));
        return out;
    }

    midi::LoopbackMidiBus bus;
    ShowData show;
    MidiSettings midiSettings;
    RecordingPrompter prompter;
    MidiOut out { &bus, &show, &midiSettings };
};

const QString kPortsFailed = QStringLiteral(
    "MIDI Devices|Specified MIDI Output port(s) cannot be opened. Please re-map to new "
    "device(s)!");

TEST_F(MidiOutTest, PortSettingsChooseTheSystemPortOrADevice)
{
    struct Case
    {
        int16_t a, b;
        bool aOpen, bOpen;
        int16_t aAfter, bAfter;
        int messageCount;
    };
    const Case cases[] = {
        { 0, 0, false, false, 0, 0, 0 },
        { 1, 0, true, false, 1, 0, 0 }, // system port
        { 2, 4, true, true, 2, 4, 0 }, // device 0 and device 2 (the last)
        // 5 is out of range with three devices: kept for the device to come, said once.
        { 5, 3, false, true, 5, 3, 1 },
        { 5, 9, false, false, 5, 9, 1 }, // two bad settings, one message for both
    };
    for (const Case &c : cases) {
        prompter.messages.clear();
        bus.clearSent();
        out.rearmReports();
        show.midiPortASetting = c.a;
        show.midiPortBSetting = c.b;
        out.OpenMIDI();
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b);
        EXPECT_EQ(out.portAOpen(), c.aOpen);
        EXPECT_EQ(out.portBOpen(), c.bOpen);
        EXPECT_EQ(show.midiPortASetting, c.aAfter);
        EXPECT_EQ(show.midiPortBSetting, c.bAfter);
        EXPECT_EQ(messages(), QStringList(c.messageCount, kPortsFailed));
    }
    show.midiPortASetting = 2;
    show.midiPortBSetting = 4;
    out.OpenMIDI();
    bus.clearSent();
    out.MIDISendNow(0x90, 60, 100, QStringLiteral("A"));
    out.MIDISendNow(0x91, 61, 101, QStringLiteral("B"));
    EXPECT_EQ(bus.sent(0), QList<QByteArray> { bytes({ 0x90, 60, 100 }) });
    EXPECT_EQ(bus.sent(2), QList<QByteArray> { bytes({ 0x91, 61, 101 }) });
}

// A device that will not open (another program holds it) leaves its port waiting on its
// setting, said once; the other ports stay open.
TEST_F(MidiOutTest, AFailedOpenWaitsOnItsSettingAndTheOtherPortsStayOpen)
{
    midiSettings.mixerControlOutPort = 1;
    out.openRemote();
    ASSERT_TRUE(out.remoteOpen());
    bus.setOpenable(1, false);
    show.midiPortASetting = 2;
    show.midiPortBSetting = 3; // device 1, which refuses
    out.OpenMIDI();
    out.OpenMIDI();
    EXPECT_TRUE(out.portAOpen());
    EXPECT_FALSE(out.portBOpen());
    EXPECT_TRUE(out.remoteOpen());
    EXPECT_EQ(show.midiPortASetting, 2);
    EXPECT_EQ(show.midiPortBSetting, 3);
    EXPECT_EQ(messages(), QStringList { kPortsFailed });
    EXPECT_TRUE(out.waitingForDevices());

    bus.setOpenable(1, true);
    out.watchPorts(true, {});
    EXPECT_TRUE(out.portBOpen());
    EXPECT_FALSE(out.waitingForDevices());

    // A device beyond the list waits for the list to reach it: the port stays closed (never
    // on the system port instead) until it does.
    show.midiPortASetting = 6; // device 4 of three
    out.OpenMIDI();
    out.watchPorts(true, {});
    EXPECT_FALSE(out.portAOpen());
    EXPECT_EQ(show.midiPortASetting, 6);
    bus.addDevice(QStringLiteral("dev3"));
    bus.addDevice(QStringLiteral("dev4"));
    out.watchPorts(true, {});
    EXPECT_TRUE(out.portAOpen());
    bus.clearSent();
    out.MIDISendNow(0x90, 1, 2, QStringLiteral("A"));
    EXPECT_EQ(bus.sent(4).size(), 1);
    EXPECT_TRUE(bus.sent(-1).isEmpty());
}

TEST_F(MidiOutTest, LiveMixerOutputSettings)
{
    midiSettings.mixerControlOutPort = 3; // device 2, the last
    out.openRemote();
    EXPECT_TRUE(out.remoteOpen());
    out.remoteSendCC(0xB0, 7, 100);
    EXPECT_EQ(bus.sent(2), QList<QByteArray> { bytes({ 0xB0, 7, 100 }) });

    midiSettings.mixerControlOutPort = 4;
    out.openRemote();
    EXPECT_FALSE(out.remoteOpen());
    EXPECT_EQ(midiSettings.mixerControlOutPort, 4); // kept for the device to come
    bus.setOpenable(0, false);
    midiSettings.mixerControlOutPort = 1;
    out.openRemote();
    EXPECT_FALSE(out.remoteOpen());
    EXPECT_EQ(midiSettings.mixerControlOutPort, 1); // kept for a later retry
    EXPECT_EQ(messages(),
              (QStringList { QStringLiteral("MIDI Devices|Live Mixer MIDI Out Port: Cannot open "
                                            "specified port [Port out of range]. Please re-map "
                                            "to new device!"),
                             QStringLiteral("MIDI Devices|Live Mixer MIDI Out Port: Cannot open "
                                            "specified port [Port unavailable]. Please re-map "
                                            "to new device!") }));
    bus.clearSent();
    out.remoteSendCC(0xB0, 7, 100); // closed: nothing
    EXPECT_TRUE(bus.sent(0).isEmpty());
}

TEST_F(MidiOutTest, SweepsMmcAndThePortRule)
{
    show.midiPortBSetting = 3; // only port B, on device 1
    out.OpenMIDI();
    out.ALLNOTESOFF();
    out.resetcontrollers();
    const QList<QByteArray> &b = bus.sent(1);
    ASSERT_EQ(b.size(), 32);
    EXPECT_EQ(b.first(), bytes({ 0xB0, 0x7B, 0 }));
    EXPECT_EQ(b.at(15), bytes({ 0xBF, 0x7B, 0 }));
    EXPECT_EQ(b.at(16), bytes({ 0xB0, 0x79, 0 }));
    EXPECT_EQ(b.last(), bytes({ 0xBF, 0x79, 0 }));

    show.midiPortASetting = 2;
    out.OpenMIDI();
    bus.clearSent();
    out.EveryNoteOff();
    ASSERT_EQ(bus.sent(0).size(), 2048);
    EXPECT_EQ(bus.sent(0).at(1), bytes({ 0x80, 1, 0 }));
    EXPECT_EQ(bus.sent(0).at(128), bytes({ 0x81, 0, 0 }));
    EXPECT_EQ(bus.sent(1).size(), 2048);

    bus.clearSent();
    out.MIDISendMMC(1);
    out.MIDISendMMC(3); // not a command we send
    const QByteArray stop = bytes({ 0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7 });
    EXPECT_EQ(bus.sent(0), QList<QByteArray> { stop });
    EXPECT_EQ(bus.sent(1), QList<QByteArray> { stop });

    // Only exactly "B" chooses port B.
    bus.clearSent();
    for (const char *p : { "b", "A", "X", "" })
        out.MIDISendNow(0xC0, 5, 0, QLatin1String(p));
    out.MIDISendSysEx(bytes({ 0xF0, 0x7F, 0x7F, 0x02, 0x10, 0x01, 0xF7 }), QStringLiteral("B"));
    EXPECT_EQ(bus.sent(0), QList<QByteArray>(4, bytes({ 0xC0, 5 })));
    EXPECT_EQ(bus.sent(1).size(), 1);
}

TEST_F(MidiOutTest, DisabledOutputSendsNothingButPortsStillOpen)
{
    midiSettings.mixerControlOutPort = 3;
    show.midiPortASetting = 2;
    show.midiPortBSetting = 3;
    out.setMidiOutputDisabled(true);
    out.OpenMIDI();
    out.openRemote();
    EXPECT_TRUE(out.portAOpen() && out.portBOpen() && out.remoteOpen());
    out.ALLNOTESOFF();
    out.EveryNoteOff();
    out.resetcontrollers();
    out.MIDISendNow(0x90, 1, 1, QStringLiteral("A"));
    out.MIDISendTimed(0x90, 1, 1, 0, QStringLiteral("A"));
    out.MIDISendSysEx(bytes({ 0xF0, 0xF7 }), QStringLiteral("A"));
    out.MIDISendMMC(2);
    out.remoteSendCC(0xB0, 1, 1);
    out.remoteSendSysEx(0, bytes({ 0xF0, 0xF7 }));
    for (int d = 0; d < 3; ++d)
        EXPECT_TRUE(bus.sent(d).isEmpty());
    out.closeMIDI();
    EXPECT_FALSE(out.portAOpen() || out.portBOpen() || out.remoteOpen());
}

} // namespace
} // namespace kvx::test
