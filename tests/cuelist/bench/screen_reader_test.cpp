// What a screen reader finds of the cue list and the go-to-cue dialog: every owner-drawn
// button named by its caption, each with a press action, and a press of "GO!" fires as a
// click does.
#include "support/program_bench.h"

#include "widgets/pk_button_mod.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace kvx::test {
namespace {

struct ScreenReader : ProgramBench
{
    // The buttons a screen reader lists in `w` by name, each with a press action.
    static QMap<QString, QAccessibleActionInterface *> pressable(QWidget *w)
    {
        QMap<QString, QAccessibleActionInterface *> out;
        for (PkButtonMod *b : w->findChildren<PkButtonMod *>()) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
            if (a && a->role() == QAccessible::Button && a->actionInterface()
                && a->actionInterface()->actionNames().contains(
                    QAccessibleActionInterface::pressAction()))
                out.insert(a->text(QAccessible::Name), a->actionInterface());
        }
        return out;
    }
};

TEST_F(ScreenReader, FindsTheCueListsButtonsAndTheDialogsAndPressesGo)
{
    ShowData show = benchShow(1);
    chainCues(show, 3);
    ASSERT_TRUE(openShow(show));
    const auto list = pressable(window(QStringLiteral("clist")));
    EXPECT_EQ(list.keys(), QStringList({ "Add", "Delete", "GO!", "Insert" }));
    ASSERT_TRUE(list.contains(QStringLiteral("GO!")));
    // Cue 2 selected, GO! Selected Cue pressed.
    auto *table = qobject_cast<QTableView *>(cueListView());
    ASSERT_TRUE(table);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(2, 1)).center());
    list.value(QStringLiteral("GO!"))->doAction(QAccessibleActionInterface::pressAction());
    advance(50);
    EXPECT_EQ(currentCueNumber(), "2.00");

    // Goto Cue (F9): cue 3 typed, GO! pressed.
    QStringList names;
    QTimer::singleShot(0, [&names] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("cuenum"))->setText(QStringLiteral("3"));
        const auto buttons = pressable(dialog);
        names = buttons.keys();
        if (buttons.contains(QStringLiteral("GO!")))
            buttons.value(QStringLiteral("GO!"))
                ->doAction(QAccessibleActionInterface::pressAction());
        else
            dialog->reject();
    });
    ASSERT_TRUE(command(QStringLiteral("mnuGotoCue")));
    advance(50);
    EXPECT_EQ(names, QStringList({ "Cancel", "GO!", "Standby" }));
    EXPECT_EQ(currentCueNumber(), "3.00");
}

} // namespace
} // namespace kvx::test
