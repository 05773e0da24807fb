// The MIDI Control Mapping window over the loopback bus: the port checks of OK and Apply,
// the debounce text, the system-command grid's typed values and MIDI capture, and the
// live-mixer controller map.
#include "../midi_in_fixture.h"

#include "midi/ports/ui/midi_controller_map_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace kvx::test {
namespace {

// Runs the window on the ports, bus, settings and prompter of MidiInFixture. A test changes a
// control, calls the window's own click handler and then reads ms to see what was stored.
class ControllerMapTest : public MidiInFixture
{
public:
    void SetUp() override
    {
        // The base goes first because the window is built on the in and out ports it provides. The
        // two PC0 settings are in place before Form_Load, so the window loads with system programs
        // counted from 1.
        MidiInFixture::SetUp();
        ms.systemPC0 = 1;
        ms.cuePC0 = 1;
        window = std::make_unique<MidiControllerMapWindow>(in.get(), out.get(), &show, &ms);
        window->Form_Load();
    }
    void TearDown() override
    {
        // The window holds plain pointers to the ports, so it has to go before the base fixture
        // takes them down.
        window.reset();
        MidiInFixture::TearDown();
    }
    QComboBox *combo(const char *name) const
    {
        return window->findChild<QComboBox *>(QLatin1String(name));
    }
    // QTableWidget counts from 0, hence the minus ones. The item is used unchecked, so the cell
    // must already hold one, even if its text is empty.
    QString cell(int row, int column) const // from 1, as the grid counts
    {
        return window->commandGrid()->item(row - 1, column - 1)->text();
    }
    // Setting the item's text makes the table report a change, as typing would. The window can
    // then correct the value before the next statement reads the cell.
    void type(int row, int column, const QString &text)
    {
        window->commandGrid()->item(row - 1, column - 1)->setText(text);
    }

    std::unique_ptr<MidiControllerMapWindow> window;
};

TEST_F(ControllerMapTest, InputsMustUseSeparateDevicesAndKnownOnes)
{
    struct Case
    {
        // Entries of the three input lists, where 0 means no device.
        int cue, mtc, mixerIn;
        bool unknownOut;
        const char *message; // "" = accepted
    };
    const char *inUse = "MIDI Port In Use: Input Ports Must Map to Unique Devices!";
    // A device chosen for two of the inputs is refused whichever two they are: 1/1/0, 1/0/1 and
    // 0/3/3 cover the three pairs. Entry 0 may be shared, so 0/0/1 passes.
    const Case cases[] = {
        { 1, 1, 0, false, inUse },
        { 1, 0, 1, false, inUse },
        { 0, 3, 3, false, inUse },
        { 0, 0, 1, false, "" },
        { 1, 2, 0, true,
          "The specified MIDI selection is invalid: One or more ports are configured "
          "incorrectly. Please choose alternative ports." },
        { 4, 2, 3, false, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cue << "/" << c.mtc << "/" << c.mixerIn);
        // Set ahead of Form_Load, so the window loads with the Surface device already in the state
        // this case needs.
        bus.setNameable(Surface, !c.unknownOut);
        window->Form_Load();
        prompter.messages.clear();
        // The settings carry over from case to case, so the value to be kept is read here. The
        // fifth case, for instance, starts from the 0 that the fourth one stored.
        const int16_t before = ms.cueControlInPort;
        combo("midiinCombo")->setCurrentIndex(c.cue);
        combo("midiinTCCombo")->setCurrentIndex(c.mtc);
        combo("mixerControllerIn")->setCurrentIndex(c.mixerIn);
        // Entry 0 is no device, so a device's entry is its number plus one.
        combo("mixerControllerOut")->setCurrentIndex(c.unknownOut ? 1 + Surface : 0);
        const bool ok = window->buttonApply_Click();
        // An empty message has the terminating zero as its first character, so !*c.message is true
        // for the accepted cases.
        EXPECT_EQ(ok, !*c.message);
        if (*c.message) {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].title, QStringLiteral("MIDI Ports"));
            EXPECT_EQ(prompter.messages[0].text, QLatin1String(c.message));
            EXPECT_EQ(ms.cueControlInPort, before);
        } else {
            EXPECT_EQ(ms.cueControlInPort, c.cue);
            EXPECT_EQ(ms.mixerControlInPort, c.mixerIn);
            // The inputs were reopened on the new devices.
            EXPECT_EQ(in->MIDIInput1().state() == midi::MidiInputPort::Started, c.cue > 0);
        }
    }
    bus.setNameable(Surface, true);
}

TEST_F(ControllerMapTest, DebounceTextIsPutRight)
{
    // The value kept is 1 to 999, and anything outside that or without a number becomes 200. Text
    // after a number is ignored, so "150ms" gives 150. Halves go to the even neighbour: 2.5 gives
    // 2, but 3.5 gives 4.
    const std::pair<const char *, int> cases[] = {
        { "0", 200 },   { "1000", 200 },  { "abc", 200 }, { "", 200 },  { "1", 1 },
        { "999", 999 }, { "150ms", 150 }, { "2.5", 2 },   { "3.5", 4 },
    };
    auto *text = window->findChild<QLineEdit *>(QStringLiteral("midiDebounceTime"));
    for (const auto &[typed, stored] : cases) {
        text->setText(QLatin1String(typed));
        ASSERT_TRUE(window->buttonApply_Click());
        EXPECT_EQ(ms.midiGoDebounce, stored) << typed;
        if (stored == 200) {
            EXPECT_EQ(text->text(), QStringLiteral("200")) << typed;
        }
    }
}

TEST_F(ControllerMapTest, TypedCellsAreHeldInRangeAndStored)
{
    EXPECT_EQ(cell(1, 1), QStringLiteral("GO NEXT CUE"));
    EXPECT_EQ(cell(26, 1), QStringLiteral("TRIGLIST 4 NEXT"));
    // Column 2 takes notes, held to 0..127, and column 3 takes programs, held to 1..128 while
    // counting from 1. Text that is no number becomes the lowest value of its column, while an
    // empty cell stays empty.
    const struct
    {
        int column;
        const char *typed, *shown;
    } cases[] = {
        { 2, "200", "127" }, { 2, "-5", "0" },    { 2, "abc", "0" }, { 2, "", "" },
        { 3, "0", "1" },     { 3, "129", "128" }, { 3, "abc", "1" }, { 3, "64", "64" },
    };
    // All cases type into row 3, so the last one for each column decides what Apply stores below:
    // an empty note, kept as -1, and program 64, kept as 63.
    for (const auto &c : cases) {
        type(3, c.column, QLatin1String(c.typed));
        EXPECT_EQ(cell(3, c.column), QLatin1String(c.shown)) << c.typed;
    }
    ASSERT_TRUE(window->buttonApply_Click());
    EXPECT_EQ(ms.noteTrig[3], -1);
    EXPECT_EQ(ms.pcTrig[3], 63); // shown 1..128

    // Ticking "0-127" shifts the filled program cells; empty cells stay empty.
    window->findChild<QCheckBox *>(QStringLiteral("systemPC"))->click();
    // Only the display moves, from 64 to 63. The stored program counts from 0 under either
    // setting, so pcTrig[3] is still 63 after the second Apply.
    EXPECT_EQ(cell(3, 3), QStringLiteral("63"));
    EXPECT_EQ(cell(4, 3), QString());
    ASSERT_TRUE(window->buttonApply_Click());
    EXPECT_EQ(ms.systemPC0, 0);
    EXPECT_EQ(ms.pcTrig[3], 63);
}

TEST_F(ControllerMapTest, CaptureLearnsANoteAndAProgramFromOneBatch)
{
    // With input port 0 no device is opened, so the double click must give the message and not
    // start a capture that could receive nothing.
    ms.cueControlInPort = 0;
    in->MIDIINOpen();
    window->cueEdit_CellDoubleClick(5, 1);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("MIDI Input not active!\nAccept changes to Input Port if recently "
                             "selected."));
    EXPECT_FALSE(window->capturing());

    ms.cueControlInPort = 1;
    in->MIDIINOpen();
    // Note 60 is made a cue trigger on purpose. The empty event list further down then shows that
    // the capture kept the note from firing its cue.
    show.midiCueTriggers[60].noteCue = 1;
    window->cueEdit_CellDoubleClick(5, 1);
    EXPECT_TRUE(window->capturing());
    // The first two messages must be passed over: a Note On with velocity 0 counts as a Note Off,
    // and B0h is a controller. The note and the program come on different channels, 4 and 6, and
    // both are still learned. All four are queued before pump, so they arrive together.
    for (const QByteArray &m : { bytes({ 0x90, 61, 0 }), bytes({ 0xB0, 1, 1 }),
                                 bytes({ 0x93, 60, 100 }), bytes({ 0xC5, 9 }) })
        bus.inject(Desk, m);
    pump();
    EXPECT_FALSE(window->capturing());
    EXPECT_EQ(cell(5, 2), QStringLiteral("60"));
    EXPECT_EQ(cell(5, 3), QStringLiteral("10")); // shown from 1
    EXPECT_TRUE(firedEvents().isEmpty());
    // Cancel stores nothing.
    window->buttonCancel_Click();
    // The grid showed 60, but the setting still holds -1 for no note.
    EXPECT_EQ(ms.noteTrig[5], -1);
}

TEST_F(ControllerMapTest, LiveMixerMapShowsTheDefaults)
{
    auto *players = window->findChild<QTableWidget *>(QStringLiteral("plyrEdit"));
    auto *master = window->findChild<QTableWidget *>(QStringLiteral("masterEdit"));
    const auto row = [](QTableWidget *t, int r) {
        QStringList out;
        for (int c = 0; c < t->columnCount(); ++c)
            out << t->item(r, c)->text();
        return out;
    };
    // Each player has four controllers 32 apart: player 1 has 0, 32, 64 and 96, and player 32 has
    // 31, 63, 95 and 127. That uses up the 128 controllers of a channel, so player 33 starts again
    // with the numbers of player 1. The name is cut off with mid(1) before those two rows are
    // compared.
    EXPECT_EQ(
        row(players, 0),
        (QStringList { QStringLiteral("Player 1 (CH: 01)"), "0", "32", "64", "Abs", "96", "Abs" }));
    EXPECT_EQ(row(players, 32).mid(1), row(players, 0).mid(1));
    EXPECT_EQ(row(players, 31).mid(1), (QStringList { "31", "63", "95", "Abs", "127", "Abs" }));
    EXPECT_EQ(row(players, 63).at(0), QStringLiteral("Player 64 (CH: 02)"));
    EXPECT_EQ(row(master, 0), (QStringList { "Master Level", "1", "Abs" }));
    EXPECT_EQ(row(master, 12), (QStringList { "Send Current", "13", "Abs" }));
    EXPECT_EQ(combo("mixerControllerIn")->itemText(0), QStringLiteral("<No Selected Device>"));
}

} // namespace
} // namespace kvx::test
