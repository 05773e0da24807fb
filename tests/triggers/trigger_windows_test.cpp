// The system-command editor and the trigger-list window driven as the operator would,
// with screenshots for review.
#include "support/qt_printers.h"
#include "support/screenshot.h"
#include "triggers_fixture.h"

#include "triggers/timecode_clock.h"
#include "triggers/trigger_drag.h"
#include "triggers/ui/sys_command_window.h"
#include "triggers/ui/timecode_window.h"
#include "triggers/ui/trigger_list_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <array>

namespace kvx {
namespace {

QStringList rows(const QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

using SysCommandWindowTest = test::TriggersFixture;

TEST_F(SysCommandWindowTest, AddEditAndApplyThroughTheControls)
{
    SysCommandWindow w(editor);
    w.load();
    EXPECT_EQ(w.commandType()->count(), 40);
    EXPECT_EQ(w.commandType()->currentIndex(), -1);
    EXPECT_FALSE(w.intField(0)->isEnabled());
    EXPECT_EQ(w.dataField()->text(), QStringLiteral("<Enter Data>"));

    selected = 2;
    w.updateCommand();
    EXPECT_EQ(w.cueNumberField()->text(), QStringLiteral("2.00"));
    w.commandTypeClick(syscommand::codeToPos(QStringLiteral("SIP")));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(w.intField(i)->isEnabled());
    // Tabbing into a field selects its label, so typing replaces it.
    w.show();
    QApplication::setActiveWindow(&w);
    w.intField(1)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.intField(1)->selectedText(), QStringLiteral("M"));
    w.intField(0)->clear();
    QTest::keyClicks(w.intField(0), QStringLiteral("a1-2.x"));
    EXPECT_EQ(w.intField(0)->text(), QStringLiteral("12"));
    QTest::keyClick(w.intField(0), Qt::Key_Backspace);
    EXPECT_EQ(w.intField(0)->text(), QStringLiteral("1"));
    w.addEventClick();
    w.commandTypeClick(syscommand::codeToPos(QStringLiteral("AUT")));
    w.dataField()->setText(QStringLiteral("House open"));
    w.addEventClick();
    w.updateEvents();
    EXPECT_EQ(rows(w.eventList(), 0),
              QStringList({ "Set Internal Time 01:00:00.00", "Append User Text to Op Log" }));

    // A click shows the event; a double-click edits it until apply.
    w.itemClick(1);
    EXPECT_EQ(w.commandType()->currentText(), QStringLiteral("Set Internal Time Position"));
    EXPECT_EQ(w.intField(0)->text(), QStringLiteral("1"));
    w.doubleClick();
    EXPECT_TRUE(w.editing());
    EXPECT_FALSE(w.addButton()->isEnabled());
    EXPECT_FALSE(w.eventList()->isEnabled());
    EXPECT_EQ(w.applyButton()->palette().color(QPalette::Button), QColor(192, 255, 192));
    test::saveScreenshot(w, QStringLiteral("sys_command_editor_editing.png"));
    w.intField(1)->setText(QStringLiteral("30"));
    w.applyClick();
    EXPECT_FALSE(w.editing());
    EXPECT_TRUE(w.addButton()->isEnabled());
    EXPECT_FALSE(w.applyButton()->isEnabled());
    w.updateEvents();
    EXPECT_EQ(w.eventList()->topLevelItem(0)->text(0),
              QStringLiteral("Set Internal Time 01:30:00.00"));

    w.itemClick(2);
    w.remEventClick();
    w.updateEvents();
    EXPECT_EQ(w.eventList()->topLevelItemCount(), 1);
    test::saveScreenshot(w, QStringLiteral("sys_command_editor.png"));

    // Closing only hides it.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.isLoaded());
}

// A cue reference reads as the cue number it stands for while the operator is told that no
// cue has it: the box is rewritten before the message, as the number found would be.
TEST_F(SysCommandWindowTest, ACueNumberNotFoundIsShownAsTheNumberLookedFor)
{
    SysCommandWindow w(editor);
    w.load();
    selected = 2;
    w.updateCommand();
    QStringList shownAtMessage;
    prompter.onMessage = [&](const MessageRequest &) {
        shownAtMessage << w.dataField()->text();
    };
    const auto click
        = std::array<void (SysCommandWindow::*)(), 3> { &SysCommandWindow::addEventClick,
                                                        &SysCommandWindow::testEventClick,
                                                        &SysCommandWindow::applyClick };
    for (const char *code : { "PBP", "SPP" })
        for (auto button : click) {
            w.commandTypeClick(syscommand::codeToPos(QLatin1String(code)));
            w.dataField()->setText(QStringLiteral("77"));
            (w.*button)();
            EXPECT_EQ(w.dataField()->text(), QStringLiteral("77.00")) << code;
        }
    EXPECT_EQ(shownAtMessage, QStringList(6, QStringLiteral("77.00")));
    EXPECT_EQ(prompter.messages.back().text, QStringLiteral("Cue number not found!"));
}

class TriggerListWindowTest : public test::TriggersFixture
{
protected:
    void TearDown() override
    {
        triggerDrag() = TriggerDragState {};
        test::TriggersFixture::TearDown();
    }
};

TEST_F(TriggerListWindowTest, FiresLightsTheLedAndFollowsTheMarker)
{
    setList(1, { cueEntry(1), cueEntry(2, 1, 5), command(TriggerLists::kMark), cueEntry(3) });
    setList(2, { cueEntry(4) });
    TriggerListWindow w(lists);
    w.load();
    EXPECT_EQ(rows(w.listView(), 1),
              QStringList({ "Cue 1", "Cue 2", "[MARK]", "Cue 3", "-- END --" }));
    EXPECT_EQ(rows(w.listView(), 2), QStringList({ "1.00", "2.00", "[MARK]", "3.00", "" }));
    EXPECT_EQ(w.titleBox()->text(), QStringLiteral("Cue 1"));

    w.sendTrigClick();
    EXPECT_EQ(w.ledColour(1), QColor(0, 0xFF, 0));
    EXPECT_EQ(w.ledColour(2), QColor(0, 0x80, 0));
    EXPECT_EQ(w.listView()->currentItem(), w.listView()->topLevelItem(1));
    EXPECT_FALSE(w.listView()->topLevelItem(1)->icon(0).isNull());
    EXPECT_TRUE(w.useRegionsBox()->isChecked());
    EXPECT_EQ(w.regionBox(1)->text(), QStringLiteral("5.00"));
    test::saveScreenshot(w, QStringLiteral("trigger_list_window.png"));

    // A second fire 100 ms later keeps the LED lit until 200 ms after it.
    clock.advance(100);
    w.sendTrigClick(); // cue 2 fires (current cue 1 lies inside its region)
    EXPECT_EQ(lists.marker(1), 4);
    clock.advance(150);
    EXPECT_EQ(w.ledColour(1), QColor(0, 0xFF, 0));
    clock.advance(50);
    EXPECT_EQ(w.ledColour(1), QColor(0, 0x80, 0));

    // The end row disables every field.
    w.rowClick(5);
    EXPECT_EQ(w.titleBox()->text(), QStringLiteral("--END OF LIST--"));
    EXPECT_FALSE(w.titleBox()->isEnabled());
    EXPECT_FALSE(w.dataOnlyBox()->isEnabled());
    EXPECT_FALSE(w.regionBox(0)->isEnabled());

    // Showing another list and back keeps each marker.
    w.listClick(2);
    EXPECT_EQ(rows(w.listView(), 1), QStringList({ "Cue 4", "-- END --" }));
    w.listClick(1);
    EXPECT_EQ(w.listView()->currentItem(), w.listView()->topLevelItem(4));

    w.defeatRegionsClick();
    EXPECT_EQ(w.defeatButton()->palette().color(QPalette::Button), QColor(Qt::red));
    w.defeatRegionsClick();
    EXPECT_FALSE(lists.regionDefeat());
}

TEST_F(TriggerListWindowTest, DropsInsertEntriesAndTheTitleIsEditedInPlace)
{
    setList(1, { cueEntry(1), cueEntry(2) });
    TriggerListWindow w(lists);
    w.load();
    w.show();
    QCoreApplication::processEvents();

    // A command picture dropped on row 2.
    TriggerDragState &d = triggerDrag();
    d.triggerEntryDragActive = true;
    d.draggedEntryCode = TriggerLists::kStop;
    const QRect row2 = w.listView()->visualItemRect(w.listView()->topLevelItem(1));
    w.dragOverList(row2.center());
    EXPECT_TRUE(w.insertBar()->isVisible());
    EXPECT_EQ(w.dropTargetRow(), 2);
    ASSERT_TRUE(w.dropOnList(row2.center()));
    EXPECT_FALSE(w.insertBar()->isVisible());
    EXPECT_EQ(rows(w.listView(), 1), QStringList({ "Cue 1", "[STOP]", "Cue 2", "-- END --" }));
    EXPECT_EQ(lists.marker(1), 2);

    // A cue dragged afterwards inserts the cue; below the last row appends.
    d.triggerEntryDragActive = false;
    d.cueDragActive = true;
    d.dragCueIndex = 7;
    const QRect last = w.listView()->visualItemRect(w.listView()->topLevelItem(3));
    ASSERT_TRUE(w.dropOnList(QPoint(last.center().x(), last.bottom() + 30)));
    EXPECT_EQ(lists.entryCount(1), 4);
    EXPECT_EQ((*lists.list(1))[4].cueIndex, 7);
    EXPECT_EQ(w.titleBox()->text(), QStringLiteral("Cue 7"));

    // A cue dropped on a region box after ticking "Use Cue Regions".
    w.useRegionsBox()->click();
    EXPECT_EQ(w.regionBox(0)->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.regionBox(1)->text(), QStringLiteral("12.00"));
    d.dragCueIndex = 9;
    w.dropOnRegionBox(1);
    EXPECT_EQ((*lists.list(1))[4].disabledCue, 9);
    d.cueDragActive = false;

    // Click into the title: light yellow and editable; Enter stores it.
    QTest::mouseClick(w.titleBox(), Qt::LeftButton);
    EXPECT_FALSE(w.titleBox()->isReadOnly());
    EXPECT_EQ(w.titleBox()->palette().color(QPalette::Base), QColor(255, 255, 192));
    w.titleBox()->setText(QStringLiteral("Finale"));
    QTest::keyClick(w.titleBox(), Qt::Key_Return);
    EXPECT_TRUE(w.titleBox()->isReadOnly());
    EXPECT_EQ((*lists.list(1))[4].title, QStringLiteral("Finale"));
    EXPECT_EQ(w.listView()->topLevelItem(3)->text(1), QStringLiteral("Finale"));

    // The window keeps its width and a least height.
    w.resize(500, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.width(), TriggerListWindow::kClientWidth);
    EXPECT_GE(w.height(), 182);
}

} // namespace
} // namespace kvx

namespace kvx {
namespace {

// The rate indicators are one group of their own: each rate code MTC brings checks its
// indicator alone, and the source buttons beside them keep their choice.
TEST(TimecodeWindowTest, OneRateIndicatorAtATimeBesideTheSource)
{
    TimecodeClock clock(nullptr);
    TimecodeWindow w(clock);
    w.show();
    for (const int code : { 3, 0, 2, 1 }) {
        SCOPED_TRACE(code);
        clock.qframe(7 * 16 + (code << 1)); // piece 7: the rate code and the hours' high bit
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(w.rateIndicator(other)->isChecked(), other == code) << other;
        EXPECT_TRUE(w.sourceButton(TimecodeClock::Mtc)->isChecked());
    }
}

} // namespace
} // namespace kvx
