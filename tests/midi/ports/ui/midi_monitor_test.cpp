// The MIDI monitor fed by the cue-control input: row texts and colours, filters, the row
// limit and Copy SysEx. Saves a picture of the window to the build folder.
#include "../midi_in_fixture.h"

#include "midi/ports/midi_definitions.h"
#include "midi/ports/ui/midi_monitor_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>

namespace kvx::test {
namespace {

// Hooks the window to the cue-control input, so a message injected on the bus takes the real path
// through the port before it becomes a row.
class MidiMonitorTest : public MidiInFixture
{
public:
    void SetUp() override
    {
        MidiInFixture::SetUp();
        monitor = std::make_unique<MidiMonitorWindow>(in.get(), &show);
        // The hook looks up monitor on each call, so input may be pumped only while the window
        // exists.
        in->hooks().monitorInput = [this](int s, int a, int b, const QString &x, const QString &t) {
            monitor->receiveInput(s, a, b, x, t);
        };
        monitor->show();
    }
    void TearDown() override
    {
        // The window was given a plain pointer to the input port, so it is destroyed before the
        // base fixture ends.
        monitor.reset();
        MidiInFixture::TearDown();
    }
    // A row that does not exist gives an empty list, so a comparison fails without a crash.
    QStringList row(int i) const
    {
        QStringList out;
        const QTreeWidgetItem *item = monitor->list()->topLevelItem(i);
        for (int c = 0; item && c < MidiMonitorRow::ColumnCount; ++c)
            out << item->text(c);
        return out;
    }
    // Unlike row, this needs the row to exist, so the tests check the row count or the row's text
    // first.
    QColor colour(int i, int column) const
    {
        return monitor->list()->topLevelItem(i)->foreground(column).color();
    }

    std::unique_ptr<MidiMonitorWindow> monitor;
};

TEST_F(MidiMonitorTest, ListsReceivedMessagesWithNamesAndColours)
{
    // Gives note 60 a cue to fire, so the log can show that monitoring leaves triggering at work.
    show.midiCueTriggers[60].noteCue = 1;
    EXPECT_TRUE(in->monitorOpen());
    EXPECT_EQ(show.workspaceLayout.midiMonitor.loaded, -1);
    // Six messages make four rows, because FEh and F1h are held back by the filters that are on at
    // the start. The rows left are the note, the controller, the system-exclusive message and the
    // pitch bend, in that order.
    for (const QByteArray &m :
         { bytes({ 0x90, 60, 100 }), bytes({ 0xFE }), bytes({ 0xF1, 0x25 }), bytes({ 0xB3, 7, 90 }),
           hex("F07F7F021001F7"), bytes({ 0xE0, 0, 64 }) })
        bus.inject(Desk, m);
    pump();
    // The monitor does not stop the trigger.
    EXPECT_EQ(logLines().size(), 2);
    ASSERT_EQ(monitor->list()->topLevelItemCount(), 4); // active sensing, quarter frame dropped
    const QStringList note = row(0);
    // Column 0 is the time of arrival, so mid(1) leaves it out of the comparison.
    EXPECT_EQ(note.mid(1),
              (QStringList { QStringLiteral("90h"), QStringLiteral("60"), QStringLiteral("100"),
                             QStringLiteral("1"), QStringLiteral("Note On   C3   Velocity 100"),
                             QString() }));
    EXPECT_EQ(colour(0, 1), QColor(128, 255, 128));
    // The status is shown whole, as B3h, while the channel is its low digit plus one, here 4.
    EXPECT_EQ(row(1).mid(1, 5),
              (QStringList { QStringLiteral("B3h"), QStringLiteral("7"), QStringLiteral("90"),
                             QStringLiteral("4"), QStringLiteral("Channel Volume") }));
    EXPECT_EQ(colour(1, 5), QColor(128, 255, 255));
    // System messages carry no channel, so the column shows dashes.
    EXPECT_EQ(row(2).at(4), QStringLiteral("--"));
    EXPECT_EQ(row(2).at(5), QStringLiteral("SYSEX:  F0 7F 7F 02 10 01 F7"));
    EXPECT_EQ(colour(2, 5), QColor(255, 255, 255));
    EXPECT_EQ(row(3).at(5), QStringLiteral("Pitch Bend"));
    EXPECT_EQ(colour(3, 5), QColor(255, 0, 255));

    const QString shot = QStringLiteral(KVX_BINARY_DIR "/midi_monitor.png");
    EXPECT_TRUE(monitor->grab().save(shot, "PNG"));

    // Copy SysEx copies the hex text alone, and an empty text for another row.
    monitor->list()->setCurrentItem(monitor->list()->topLevelItem(2));
    monitor->buttonCopySysEx_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("F0 7F 7F 02 10 01 F7"));
    monitor->list()->setCurrentItem(monitor->list()->topLevelItem(0));
    monitor->buttonCopySysEx_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());

    // Unticking the filters lists Active Sensing (the port passes it too) and quarter frames.
    monitor->Command1_Click();
    // The filters are found by their position among the window's check boxes. A new box created
    // ahead of them would make these lines click the wrong one.
    monitor->findChildren<QCheckBox *>().at(0)->click();
    monitor->findChildren<QCheckBox *>().at(1)->click();
    send(Desk, bytes({ 0xFE }));
    send(Desk, bytes({ 0xF1, 0x25 }));
    // The four earlier rows are gone, cleared by Command1_Click, so the two new messages are rows
    // 0 and 1.
    ASSERT_EQ(monitor->list()->topLevelItemCount(), 2);
    EXPECT_EQ(row(0).mid(1, 5),
              (QStringList { QStringLiteral("FEh"), QStringLiteral("0"), QStringLiteral("0"),
                             QStringLiteral("--"), QStringLiteral("Active Sensing") }));
    EXPECT_EQ(row(1).at(5), QStringLiteral("MIDI Time Code Qtr Frame"));

    // Closing hands the input back.
    monitor->close();
    EXPECT_FALSE(in->monitorOpen());
    // The saved layout marks an open monitor with -1 and a closed one with 0.
    EXPECT_EQ(show.workspaceLayout.midiMonitor.loaded, 0);
}

TEST_F(MidiMonitorTest, TimestampInHexAndTheRowLimit)
{
    // The time comes in as decimal text and is shown in hex: 1000 is 3 * 256 + 14 * 16 + 8, which
    // is 3E8.
    monitor->receiveInput(0x80, 1, 2, {}, QStringLiteral("1000"));
    EXPECT_EQ(row(0).at(0), QStringLiteral("3E8"));
    EXPECT_EQ(colour(0, 0), QColor(255, 128, 128));
    // Starts at 1 because the row above already counts, so the list ends up exactly full.
    for (int i = 1; i < kMidiMonitorMaxRows; ++i)
        monitor->receiveInput(0xC0, 1, 0, {}, QStringLiteral("1"));
    EXPECT_EQ(monitor->list()->topLevelItemCount(), kMidiMonitorMaxRows);
    // A message that meets a full list empties it and is not listed itself, hence the count of 0.
    // The one after it becomes the first new row.
    monitor->receiveInput(0xC0, 1, 0, {}, QStringLiteral("1"));
    EXPECT_EQ(monitor->list()->topLevelItemCount(), 0);
    monitor->receiveInput(0xC0, 1, 0, {}, QStringLiteral("1"));
    EXPECT_EQ(monitor->list()->topLevelItemCount(), 1);
}

TEST(MidiDefinitions, NameTables)
{
    using namespace MIDIDefinitions;
    // The octave is the note divided by 12, less 2: 61 is 5 * 12 + 1, so C# of octave 3. Numbers
    // past 127 are no MIDI notes and give an empty name.
    EXPECT_EQ(noteName(0), QStringLiteral("C-2"));
    EXPECT_EQ(noteName(11), QStringLiteral("B-2"));
    EXPECT_EQ(noteName(61), QStringLiteral("C#3"));
    EXPECT_EQ(noteName(119), QStringLiteral("B7"));
    EXPECT_EQ(noteName(127), QStringLiteral("G8"));
    EXPECT_EQ(noteName(128), QString());
    // Channel statuses are named whatever their channel: 143 is 8Fh, a Note Off on channel 16.
    EXPECT_EQ(statusName(143), QStringLiteral("Note Off"));
    EXPECT_EQ(statusName(208), QStringLiteral("Channel Aftertouch"));
    EXPECT_EQ(statusName(253), QStringLiteral("Reserved"));
    EXPECT_EQ(controllerName(3), QString());
    // Controllers 32 to 63 carry the low parts of 0 to 31, so 57 belongs to 57 - 32 = 25.
    EXPECT_EQ(controllerName(57), QStringLiteral("LSB For Control 25"));
    EXPECT_EQ(controllerName(66), QStringLiteral("Sustenuto On/Off"));
}

} // namespace
} // namespace kvx::test
