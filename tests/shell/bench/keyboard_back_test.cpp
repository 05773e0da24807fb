// Dialogs on the whole program as the operator leaves them: Escape leaves the cue editor as
// its close box does, a dialog that closes gives the keyboard back to the cue list, so the
// next Space fires the next cue, the cue numbers shown anywhere follow a renumbering, and
// the waveform editor stays in front of the windows it locks.
#include "support/program_bench.h"

#include "app/wiring/cue_list_wiring.h"
#include "cueedit/ui/act_arrange_window.h"
#include "cuelist/cue_list.h"
#include "cuelist/ui/cue_list_window.h"
#include "shell/ui/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace kvx::test {
namespace {

struct KeyboardBack : ProgramBench
{
    // `key` pressed where the keyboard is, as the operator types.
    static testing::AssertionResult typed(Qt::Key key)
    {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return testing::AssertionFailure() << "no widget has the keyboard";
        QTest::keyClick(focus, key);
        QCoreApplication::processEvents();
        return testing::AssertionSuccess();
    }
};

// The cue editor, opened to add or to edit: Return commits, Escape cancels as the close box
// does; either way the editor goes and the cue list has the keyboard: Space fires cue 1.
TEST_F(KeyboardBack, TheCueEditorLeftByReturnOrEscapeGivesTheKeyboardToTheList)
{
    const struct
    {
        const char *command;
        Qt::Key key;
        QStringList cues; // listed once the editor is gone
    } cases[] = {
        { "mnuAdd", Qt::Key_Return, { "0.00", "1.00", "2.00", "3.00" } },
        { "mnuAdd", Qt::Key_Escape, { "0.00", "1.00", "2.00" } },
        { "mnuEditCue", Qt::Key_Escape, { "0.00", "1.00", "2.00" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.key);
        ShowData show = benchShow(1);
        chainCues(show, 2);
        ASSERT_TRUE(openShow(show));
        ASSERT_TRUE(press(cueListView(), "Down")); // cue 1 selected, for Edit
        ASSERT_TRUE(command(QLatin1String(c.command)));
        QWidget *editor = window(QStringLiteral("Edit"));
        ASSERT_TRUE(editor && editor->isVisible());
        ASSERT_TRUE(editor->isAncestorOf(QApplication::focusWidget()));
        ASSERT_TRUE(typed(c.key));
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(listedCues(), c.cues);
        ASSERT_TRUE(typed(Qt::Key_Space));
        EXPECT_EQ(currentCueNumber(), "1.00");
        if (editor->isVisible())
            editor->close();
    }
}

// Renumbering from 5.00 with cue 1 current: the Current and Selected Cue boxes, the status
// line and every other window show the new numbers, none of the old ones.
TEST_F(KeyboardBack, RenumberedCuesShowTheirNewNumbersEverywhere)
{
    ShowData show = benchShow(1);
    chainCues(show, 3);
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(command(QStringLiteral("mnuComments")));
    ASSERT_TRUE(press(cueListView(), "Space"));
    ASSERT_EQ(currentCueNumber(), "1.00");
    bool ran = false;
    QTimer::singleShot(0, [&ran] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *start = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("startCue")) : nullptr;
        ran = start != nullptr;
        if (!ran)
            return;
        start->selectAll();
        QTest::keyClicks(start, QStringLiteral("5"));
        QTest::keyClick(start, Qt::Key_Return); // the dialog's OK
    });
    ASSERT_TRUE(command(QStringLiteral("mnuRenumber")));
    ASSERT_TRUE(ran);
    EXPECT_EQ(listedCues(), QStringList({ "0.00", "5.00", "6.00", "7.00" }));
    EXPECT_EQ(cueListWindow().currentCueBox()->text(), "5.00");
    const QStringList old
        = shownTexts().filter(QRegularExpression(QStringLiteral("\\b[123]\\.00")));
    EXPECT_EQ(old, QStringList());
}

// Cue Management numbers the running order afresh: the current cue keeps its place in the
// show, and its box shows the number it has now, not the number another cue has taken.
TEST_F(KeyboardBack, ArrangedActsShowTheCurrentCuesNewNumber)
{
    ShowData show = benchShow(1);
    chainCues(show, 3);
    const char *acts[] = { "", "B", "A", "A" };
    for (size_t i = 1; i <= 3; ++i)
        show.cueArray[i].actName = QLatin1String(acts[i]);
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(press(cueListView(), "Space"));
    ASSERT_EQ(currentCueNumber(), "1.00");
    ASSERT_TRUE(command(QStringLiteral("mnuRearrange")));
    auto *arrange = KVX().findChild<ActArrangeWindow *>();
    ASSERT_TRUE(arrange);
    QTreeWidgetItem *root = arrange->tree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2); // B, A
    arrange->tree()->setCurrentItem(root->child(1));
    arrange->moveUp();
    prompter().answer(QStringLiteral("Apply Changes"), PromptAnswer::Yes);
    arrange->okClick();
    EXPECT_EQ(currentCueNumber(), "3.00"); // act B now runs last
    EXPECT_EQ(cueListWindow().currentCueBox()->text(), "3.00");
}

// The waveform editor holds the main window: a click on the locked cue list, on its list or
// its caption, leaves the editor in front with the keyboard; its close frees the list.
TEST_F(KeyboardBack, TheWaveformEditorStaysInFrontOfTheLockedCueList)
{
    ShowData show = benchShow(1);
    chainCues(show, 1);
    addAudioCue(show, 1, tone(QStringLiteral("front.wav"), 2.0));
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(playerEditorButton("editWave"));
    QWidget *wave = window(QStringLiteral("waveDisplay"));
    ASSERT_TRUE(wave && wave->isVisible());
    QMdiArea *area = KVX().mdiArea();
    auto *editor = qobject_cast<QMdiSubWindow *>(wave->parentWidget());
    auto *list = qobject_cast<QMdiSubWindow *>(window(QStringLiteral("clist"))->parentWidget());
    ASSERT_TRUE(editor && list);
    const auto inFront = [area] {
        const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
        return stack.isEmpty() ? nullptr : stack.last();
    };
    ASSERT_EQ(inFront(), editor);
    const std::pair<QWidget *, QPoint> clicks[] = {
        { cueListWindow().listView()->viewport(), QPoint(20, 20) },
        { list, QPoint(list->width() / 2, 5) },
    };
    for (const auto &[target, at] : clicks) {
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        EXPECT_EQ(inFront(), editor) << target->objectName().toStdString();
        EXPECT_EQ(area->activeSubWindow(), editor);
    }
    ASSERT_TRUE(editor->close());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(cueListView()->isEnabled());
}

} // namespace
} // namespace kvx::test
