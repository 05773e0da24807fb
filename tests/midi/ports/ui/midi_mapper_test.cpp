// The MIDI Output Setup window on the loopback bus: its device lists, the Accept checks,
// what Accept stores, and that Cancel stores nothing.
#include "midi/ports/midi_out.h"
#include "midi/ports/ui/midi_mapper_window.h"
#include "platform/midi/loopback_midi.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace kvx::test {
namespace {

// Each test gets its own bus with three devices, a show with start-up defaults and a loaded
// window. Tests set controls by object name, call the click handlers and compare the show and the
// settings.
class MidiMapperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setPrompter(&prompter);
        for (const char *n : { "dev0", "dev1", "dev2" })
            bus.addDevice(QLatin1String(n));
        // Device numbers start at 0, so this is dev1, which the window then lists as unknown.
        bus.setNameable(1, false);
        // Fills in the default channel names that the tests compare with. It has to run before
        // Form_Load, which puts them in the text boxes.
        Startup::initProgramData(show);
        ms.mixerPC = 3;
        ms.mixerPort = 255;
        window.Form_Load();
    }
    // The prompter is a member of this fixture, so the registered pointer is cleared before the
    // object goes.
    void TearDown() override { setPrompter(nullptr); }

    QComboBox *combo(const char *name) const
    {
        return window.findChild<QComboBox *>(QLatin1String(name));
    }

    // The order of these members matters: out takes pointers to the bus, show and ms, and window
    // takes a pointer to out. They are built from the top down and destroyed from the bottom up.
    midi::LoopbackMidiBus bus;
    ShowData show;
    MidiSettings ms;
    RecordingPrompter prompter;
    MidiOut out { &bus, &show, &ms };
    MidiMapperWindow window { &out, &show, &ms };
};

TEST_F(MidiMapperTest, DeviceListsKeepEveryDeviceInItsPlace)
{
    // Two fixed entries come before the devices, so device n is entry n + 2. A device without a
    // readable name keeps its line: if it were left out, dev2 would move to entry 3 and a stored
    // port number would select the wrong device.
    const QStringList list = window.values().portAList;
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list.at(0), QStringLiteral("<No Selected Device>"));
    EXPECT_EQ(list.at(1), QStringLiteral("Loopback system port"));
    EXPECT_EQ(list.at(2), QStringLiteral("dev0"));
    EXPECT_EQ(list.at(3), QStringLiteral("<unknown device>"));
    EXPECT_EQ(list.at(4), QStringLiteral("dev2"));
    EXPECT_EQ(window.values().portBList, list);
    // Loaded values: mixerPC 3 is list entry 2, mixerPort 255 shows "A".
    EXPECT_EQ(combo("mmChan")->currentText(), QStringLiteral("3"));
    EXPECT_EQ(combo("mmPort")->currentText(), QStringLiteral("A"));
    // The number in a box's name is not its channel: Text17 shows channel 16, and Text32, used
    // further down, is the first channel of port B.
    EXPECT_EQ(window.findChild<QLineEdit *>(QStringLiteral("Text17"))->text(),
              QStringLiteral("Channel 16"));
}

TEST_F(MidiMapperTest, AcceptRefusesSharedOrUnknownDevicesAndStoresNothing)
{
    struct Case
    {
        int a, b;
        const char *message; // "" = accepted
    };
    // Entry 1, the system port, may not be shared either, but two ports without a device do not
    // clash. Entry 3 is dev1, the one that cannot be named.
    const Case cases[] = {
        { 2, 2, "Output Ports Must Map to Separate Devices!" },
        { 1, 1, "Output Ports Must Map to Separate Devices!" },
        { 3, 0, "The specified MIDI configuration is invalid. Please choose alternative ports." },
        { 0, 0, "" },
        { 1, 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "/" << c.b);
        // No case chooses entry 4, so finding 4 afterwards shows that a refused Accept left the
        // setting alone.
        show.midiPortASetting = 4;
        show.midiPortBSetting = 4;
        prompter.messages.clear();
        window.Form_Load();
        combo("portaCombo")->setCurrentIndex(c.a);
        combo("portbCombo")->setCurrentIndex(c.b);
        // A valid edit made along with the bad port choice: a refused Accept must not store this
        // either.
        window.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("Desk"));
        const bool accepted = window.Accept_Click();
        EXPECT_EQ(accepted, !*c.message);
        if (*c.message) {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].title, QStringLiteral("MIDI Ports"));
            EXPECT_EQ(prompter.messages[0].text, QLatin1String(c.message));
            EXPECT_EQ(show.midiPortASetting, 4);
            EXPECT_EQ(show.midiDeviceNames.name(0), QStringLiteral("Channel 1"));
        } else {
            EXPECT_EQ(show.midiPortASetting, c.a);
            EXPECT_EQ(out.portAOpen(), c.a != 0);
            EXPECT_FALSE(out.portBOpen());
            EXPECT_EQ(show.midiDeviceNames.name(0), QStringLiteral("Desk"));
            // Puts the default back, so that a refused case would still find "Channel 1" if it
            // were placed after an accepted one.
            show.midiDeviceNames.name(0) = QStringLiteral("Channel 1");
        }
    }
}

TEST_F(MidiMapperTest, AcceptStoresNamesFlagsAndMixerOptionsAndReopensThePorts)
{
    // Entries 2 and 4 are dev0 and dev2, two separate devices that can be named, so Accept has no
    // reason to refuse.
    combo("portaCombo")->setCurrentIndex(2);
    combo("portbCombo")->setCurrentIndex(4);
    window.findChild<QLineEdit *>(QStringLiteral("Text32"))->setText(QStringLiteral("Lights"));
    window.findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QString());
    combo("mmPort")->setCurrentIndex(1);
    combo("mmChan")->setCurrentIndex(4);
    combo("ccMode")->setCurrentIndex(3);
    window.findChild<QCheckBox *>(QStringLiteral("mmcStop"))->setChecked(true);
    window.findChild<QCheckBox *>(QStringLiteral("mixerCC"))->setChecked(true);
    ASSERT_TRUE(window.Accept_Click());
    EXPECT_TRUE(out.portAOpen());
    EXPECT_TRUE(out.portBOpen());
    EXPECT_EQ(show.midiPortBSetting, 4);
    EXPECT_EQ(show.midiDeviceNames.name(16), QStringLiteral("Lights")); // port B channel 1
    // The same name is kept in two places that count differently: the flat list runs from 0 with
    // 16 names to a port, the lists per port run from 1. Port B channel 1 is therefore name(16)
    // and midiChannelNamesB[1].
    EXPECT_EQ(show.midiChannelNamesB[1], QStringLiteral("Lights"));
    EXPECT_EQ(show.midiChannelNamesA[2], QString());
    EXPECT_EQ(show.midiChannelOptions[0].notesA, -1); // start-up default kept
    // What is stored is not the list entry itself: entry 1 of mmPort gives 0, and entry 4 of
    // mmChan gives 5. The entry of ccMode is stored unchanged.
    EXPECT_EQ(ms.mixerPort, 0);
    EXPECT_EQ(ms.mixerPC, 5);
    EXPECT_EQ(ms.useMixerConversion, 3);
    // Ticked boxes are stored as -1, not 1.
    EXPECT_EQ(ms.stopMMC, -1);
    EXPECT_EQ(ms.sendCC, -1);

    // Cancel after edits stores nothing.
    window.Form_Load();
    // Both edits differ from what was accepted above, so a Cancel that stored the name would show
    // at once.
    window.findChild<QLineEdit *>(QStringLiteral("Text32"))->setText(QStringLiteral("X"));
    combo("mmPort")->setCurrentIndex(0);
    window.Cancel_Click();
    EXPECT_EQ(show.midiDeviceNames.name(16), QStringLiteral("Lights"));
    EXPECT_EQ(ms.mixerPort, 0);
}

} // namespace
} // namespace kvx::test
