// The MIDI windows drive the editor's logic: fields mirror the form, typed keys are
// filtered, edit mode shows on the buttons, closing only hides, and the channel mixer is a
// display that sends nothing. Each window is saved as a screenshot.
#include "../midi_events_fixture.h"
#include "support/screenshot.h"

#include "midi/events/key_zone_explorer.h"
#include "midi/events/midi_favourites.h"
#include "midi/events/ui/key_zone_window.h"
#include "midi/events/ui/midi_control_window.h"
#include "midi/events/ui/midi_favourites_window.h"
#include "midi/events/ui/midi_mixer_window.h"
#include "widgets/pk_button_mod.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace kvx::test {
namespace {

// Drives the real Qt widgets with key and mouse events and compares what they show with the form
// and the show data behind them. Each test starts with cue 1 selected and holding four events,
// which become elements 1 to 4 of midiEvents and rows 0 to 3 of the list. Input travels from a
// widget to the control object and on to the show, and the control's changes come back to the
// widget. Tests that depend on focus or on row positions must first wait until the window is
// active or exposed.
class MidiWindowsTest : public MidiEventsFixture
{
protected:
    MidiWindowsTest()
    {
        // Channel names count from 1, but the device numbers passed to put count from 0: device 15
        // on port B is the channel named in element 16.
        show.midiChannelNamesA[1] = QStringLiteral("Keys");
        show.midiChannelNamesA[2] = QStringLiteral("Strings");
        show.midiChannelNamesB[16] = QStringLiteral("FOH Desk");
        show.midiDeviceNames.name(0) = QStringLiteral("Keys");
        control.load();
        put(1, "Note On", 0, 60, 100);
        put(1, "Control Change", 1, 7, 90);
        put(1, "Program Change", 15, 4, 0, false);
        put(1, "Note Off", 0, 60, 0, true, QStringLiteral("Release the pad"));
        select(1);
    }
    // As a member it is built before the constructor body runs, so it has to follow the load, the
    // added events and the selection as they happen.
    MidiControlWindow window { control };
};

TEST_F(MidiWindowsTest, EditorWindowMirrorsTheFormAndFiltersTyping)
{
    ASSERT_EQ(window.eventList()->topLevelItemCount(), 4);
    EXPECT_EQ(window.eventList()->topLevelItem(0)->text(0),
              QStringLiteral("Keys Note On C3 100 [Port A]"));
    EXPECT_EQ(window.eventList()->topLevelItem(2)->text(1), QStringLiteral("3"));
    EXPECT_EQ(window.field(QStringLiteral("cuenum"))->text(), QStringLiteral("1.00"));

    // A click loads the event into the fields.
    window.eventList()->setCurrentItem(window.eventList()->topLevelItem(1));
    // Setting the current item from code does not emit a click in Qt, so the control is told about
    // the click directly.
    control.itemClick(1);
    EXPECT_EQ(window.combo(QStringLiteral("actionCombo"))->currentText(),
              QStringLiteral("Control Change"));
    EXPECT_EQ(window.combo(QStringLiteral("val2Combo"))->currentText(), QStringLiteral("90"));

    // Typing into a value: digits only, three at most. The keys go to the editable combo box,
    // where they arrive when the operator types.
    QComboBox *val2 = window.combo(QStringLiteral("val2Combo"));
    val2->lineEdit()->clear();
    // The box and the form are both emptied, so the 123 found in each must come from the keys. The
    // letter is refused, and 4 and 5 arrive when three digits are already there.
    control.setVal2Text(QString());
    QTest::keyClicks(val2, QStringLiteral("1a2345"));
    EXPECT_EQ(val2->currentText(), QStringLiteral("123"));
    EXPECT_EQ(control.form().val2Text, QStringLiteral("123"));

    // Edit mode by a double click on the row (its first click loads the row again):
    // Apply enabled and green, Add and Delete and the list disabled.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTreeWidget *list = window.eventList();
    // The rectangle is in viewport coordinates, which is why the mouse events go to the viewport
    // and not to the list.
    const QPoint row = list->visualItemRect(list->topLevelItem(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    ASSERT_TRUE(control.editMode());
    // This is the element in midiEvents, not the row: row 1 holds element 2.
    EXPECT_EQ(control.editEventIndex(), 2);
    // The click has put the stored 90 back in the box. Selecting it lets the new digits replace it
    // instead of running into the three-digit limit.
    val2->lineEdit()->selectAll();
    QTest::keyClicks(val2, QStringLiteral("123"));
    EXPECT_TRUE(window.button(QStringLiteral("apply"))->isEnabled());
    EXPECT_EQ(window.button(QStringLiteral("apply"))->backcolor(), rgbColor(192, 255, 192));
    EXPECT_FALSE(window.button(QStringLiteral("add"))->isEnabled());
    EXPECT_FALSE(window.eventList()->isEnabled());
    saveScreenshot(window, QStringLiteral("midi_command_edit_mode.png"));
    // The key goes to the window itself, so Enter works without the Apply button having the focus.
    QTest::keyClick(&window, Qt::Key_Return); // Enter applies
    EXPECT_FALSE(control.editMode());
    EXPECT_EQ(show.midiEvents[2].value2, 123);
    EXPECT_TRUE(window.button(QStringLiteral("add"))->isEnabled());

    int closed = 0;
    window.setClosedHandler([&] { ++closed; });
    window.show();
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(show.workspaceLayout.MIDIControl.visible, 0);
    saveScreenshot(window, QStringLiteral("midi_command.png"));
}

TEST_F(MidiWindowsTest, ValueBoxesLeftWithTabAreHeldToTheirRange)
{
    window.show();
    window.activateWindow();
    // Keyboard focus exists only in an active window; without this wait the focus checks below
    // could not hold.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QComboBox *val1 = window.combo(QStringLiteral("val1Combo"));
    QComboBox *val2 = window.combo(QStringLiteral("val2Combo"));
    control.chooseDevice(0);
    const struct
    {
        const char *kind;
        QComboBox *box;
        const char *typed;
        const char *held;
    } rows[] = {
        { "Program Change", val1, "999", "763" }, // programs shown from 1
        { "Control Change", val1, "200", "127" },
        { "Control Change", val2, "300", "127" },
        { "Program Change", val2, "300", "127" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.kind) + (row.box == val1 ? ", Val 1" : ", Val 2"));
        // The kind is chosen before typing because the range depends on it: Val 1 goes up to 763
        // for a program and 127 for a controller.
        control.chooseKind(QLatin1String(row.kind));
        row.box->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), row.box); // the combo box, not its line edit
        row.box->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(row.typed));
        // Typing lets 999 stand. The value is held to its range when the focus leaves the box,
        // which is what Tab causes here.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), row.box);
        EXPECT_EQ(row.box->currentText(), QLatin1String(row.held));
    }

    // A Program Change added while Val 2 still holds a typed 300 keeps a data byte.
    control.chooseKind(QStringLiteral("Program Change"));
    control.setVal1Text(QStringLiteral("5"));
    // Setting the text through the control involves no focus change, so add itself has to bring
    // 300 down to 127. Val 1 is shown from 1, so the 5 is stored as 4.
    control.setVal2Text(QStringLiteral("300"));
    control.add();
    const std::vector<int> events = chain(1);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(show.midiEvents[std::size_t(events.back())].value1, 4);
    EXPECT_EQ(show.midiEvents[std::size_t(events.back())].value2, 127);
    EXPECT_EQ(val2->currentText(), QStringLiteral("127"));
}

TEST_F(MidiWindowsTest, ChannelMixerShowsLevelsAndSendsNothing)
{
    MidiMixerWindow mixer;
    EXPECT_EQ(mixer.windowTitle(), QStringLiteral("MIDI Channel Mixer"));
    for (int i = 0; i < 16; ++i) {
        // The text is 127 minus the slider's value, so a slider at rest on 0 reads 127 and one at
        // 27 reads 100.
        EXPECT_EQ(mixer.text1(i)->text(), QStringLiteral("127"));
        EXPECT_EQ(mixer.chanLevel(i)->maximum(), 127);
        EXPECT_EQ(mixer.chanLevel(i)->tickInterval(), 10);
    }
    mixer.chanLevel(0)->setValue(127);
    mixer.chanLevel(3)->setValue(27);
    EXPECT_EQ(mixer.text1(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(mixer.text1(3)->text(), QStringLiteral("100"));
    mixer.chanLevel(0)->setValue(0);
    EXPECT_EQ(mixer.text1(0)->text(), QStringLiteral("127"));
    mixer.chanLevel(5)->setValue(64);
    // Nothing was heard on either output, and the cue below still has its four events, so moving a
    // slider neither sends nor records.
    EXPECT_TRUE(heard(0).isEmpty() && heard(1).isEmpty());
    EXPECT_EQ(chain(1).size(), 4u);
    saveScreenshot(mixer, QStringLiteral("midi_channel_mixer.png"));
}

TEST_F(MidiWindowsTest, FavouritesGridEditsInPlace)
{
    control.chooseDevice(0);
    control.chooseKind(QStringLiteral("Program Change"));
    control.setVal1Text(QStringLiteral("12"));
    control.addFavourites();
    MidiFavourites favourites(show);
    favourites.open(1);
    MidiFavouritesWindow w(favourites);
    // The list has two elements, but element 0 is not shown; grid row 0 is midiFavourites[1].
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->item(0, 0)->text(), QStringLiteral("Keys"));
    EXPECT_EQ(w.grid()->item(0, 1)->text(), QStringLiteral("A"));
    EXPECT_EQ(w.grid()->item(0, 3)->text(), QStringLiteral("12"));
    // Typed into the value cell's editable combo box, where the keys arrive: letters are
    // refused, and a program above the range is held to it when accepted.
    auto *editor = qobject_cast<QComboBox *>(w.editCell(1, 4));
    // editCell counts rows and columns from 1 while the grid counts from 0, so cell (1, 4) is item
    // (0, 3). The cast gives null if the cell's editor is not a combo box.
    ASSERT_TRUE(editor);
    editor->lineEdit()->selectAll();
    QTest::keyClicks(editor, QStringLiteral("x9y"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(w.grid()->item(0, 3)->text(), QStringLiteral("9"));
    // Programs are shown from 1 and stored from 0: the 9 is stored as 8, and 800 below is held to
    // 763 and stored as 762.
    EXPECT_EQ(show.midiFavourites[1].value1, 8);
    editor = qobject_cast<QComboBox *>(w.editCell(1, 4));
    ASSERT_TRUE(editor);
    editor->lineEdit()->selectAll();
    QTest::keyClicks(editor, QStringLiteral("800"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(w.grid()->item(0, 3)->text(), QStringLiteral("763"));
    EXPECT_EQ(show.midiFavourites[1].value1, 762);
    auto *comment = qobject_cast<QLineEdit *>(w.editCell(1, 6));
    ASSERT_TRUE(comment);
    QTest::keyClicks(comment, QStringLiteral("Scene 2"));
    QTest::keyClick(comment, Qt::Key_Escape); // cancelled
    EXPECT_EQ(show.midiFavourites[1].comment, QString());
    EXPECT_EQ(w.grid()->item(0, 0)->text(), QStringLiteral("Keys"));
    // Column 5 here is column 6 for editCell. Escape has removed the comment's editor as well as
    // dropping its text.
    EXPECT_EQ(w.grid()->cellWidget(0, 5), nullptr);
    saveScreenshot(w, QStringLiteral("midi_favourites.png"));
}

TEST_F(MidiWindowsTest, KeyZoneWindowShowsTheNotes)
{
    KeyZoneExplorer zones(show, &out);
    zones.load();
    // Rows count from 1 here, so row 61 is note 60, found below as item 60. Note 0 is C-2, and 60
    // semitones are five octaves, which makes it C3.
    zones.clickRow(61);
    zones.setDescription(QStringLiteral("Grand piano C3"));
    zones.showFromMC();
    // The window is built after the explorer has its state, so the description and the title must
    // be picked up from what is already there.
    KeyZoneWindow w(zones);
    EXPECT_EQ(w.zoneList()->topLevelItemCount(), 128);
    EXPECT_EQ(w.zoneList()->topLevelItem(0)->text(1), QStringLiteral("000   C-2"));
    EXPECT_EQ(w.zoneList()->topLevelItem(60)->text(2), QStringLiteral("Grand piano C3"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("MIDI Keyzone Explorer - Add to MIDI Command"));
    w.zoneList()->scrollToItem(w.zoneList()->topLevelItem(60));
    saveScreenshot(w, QStringLiteral("key_zone_explorer.png"));
}

} // namespace
} // namespace kvx::test
