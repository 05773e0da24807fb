// Cues dragged out of the cue list, in the whole program: the drag starts as the operator
// starts it (a press on the cue's row and a move with the button held), and the program's
// drag is carried to one drop target after another. The trigger lists take the cue before
// the row it lands on (or at the end), with and without Shift, and then fire it; a
// region box of an entry takes the cue that enables it; a hot
// button opens its editor on the cue; the player editor's file box, the player overview and
// the timeline take no cue (they take files), and their players stay as they were.
#include "support/program_bench.h"

#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/hot_cues_wiring.h"
#include "app/wiring/player_overview_wiring.h"
#include "app/wiring/timeline_wiring.h"
#include "audio/overview/ui/player_overview_window.h"
#include "audio/timeline/ui/timeline_window.h"
#include "cueedit/ui/hot_button_dialog.h"
#include "cueedit/ui/hot_cue_window.h"
#include "cuelist/cue_list.h"
#include "cuelist/ui/cue_list_window.h"
#include "show/show_data.h"
#include "triggers/trigger_drag.h"
#include "widgets/drag_runner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace kvx::test {
namespace {

// Carries the program's drags to `target`, at `at`, and lets go there with `keys` held: the
// target sees the drag enter and move, and the drop when it took the drag.
class DropOn : public DragRunner
{
public:
    QPointer<QWidget> target;
    QPoint at;
    Qt::KeyboardModifiers keys;
    bool taken = false; // the target accepted the drag
    bool dropped = false; // ... and the drop

    Qt::DropAction run(QDrag &drag, Qt::DropActions supported, Qt::DropAction) override
    {
        taken = dropped = false;
        if (!target)
            return Qt::IgnoreAction;
        const QMimeData *data = drag.mimeData();
        QDragEnterEvent enter(at, supported, data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, supported, data, Qt::LeftButton, keys);
        if (enter.isAccepted())
            QCoreApplication::sendEvent(target, &move);
        taken = enter.isAccepted() && move.isAccepted();
        if (!taken) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(target, &leave);
            return Qt::IgnoreAction;
        }
        QDropEvent drop(QPointF(at), supported, data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(target, &drop);
        dropped = drop.isAccepted();
        return dropped ? drop.dropAction() : Qt::IgnoreAction;
    }
};

struct CueDrops : ProgramBench
{
    void SetUp() override
    {
        ProgramBench::SetUp();
        setDragRunner(&runner);
    }
    void TearDown() override
    {
        setDragRunner(nullptr);
        ProgramBench::TearDown();
    }

    // A press on cue `cue`'s row in the cue list and a move down with the button held.
    static void dragCue(int cue)
    {
        QTableView *list = cueListWindow().listView();
        QWidget *viewport = list->viewport();
        const int row = clist().cueArray()->at(size_t(cue)).listRow - 1;
        const QPoint from = list->visualRect(list->model()->index(row, 1)).center();
        const QPoint to = from + QPoint(0, QApplication::startDragDistance() + 4);
        QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from),
                          Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &press);
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to),
                            Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(viewport, &release);
        QCoreApplication::processEvents();
    }

    static QStringList triggerRows(QTreeWidget *list)
    {
        QStringList cues;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            cues << list->topLevelItem(i)->text(2);
        return cues;
    }

    DropOn runner;
};

TEST_F(CueDrops, EveryDropTargetTakesACueAsItsWindowSays)
{
    ShowData show = benchShow(1);
    chainCues(show, 3);
    for (int cue : { 1, 2, 3 })
        addAudioCue(show, cue, tone(QStringLiteral("drop%1.wav").arg(cue), 3.0));
    show.triggerList1 = { TriggerListEntry {}, TriggerListEntry { QStringLiteral("first"), 1 } };
    ASSERT_TRUE(openShow(show));
    ASSERT_TRUE(command(QStringLiteral("mnuExtTrig")));
    QTreeWidget *triggers = window(QStringLiteral("extTrig"))->findChild<QTreeWidget *>();
    ASSERT_TRUE(triggers);
    ASSERT_EQ(triggerRows(triggers), QStringList({ "1.00", "" })); // the entry, then END
    ASSERT_TRUE(command(QStringLiteral("mnuDsplayer")));
    ASSERT_TRUE(command(QStringLiteral("mnuDslist")));
    ASSERT_TRUE(command(QStringLiteral("mnuTimeline")));
    ASSERT_TRUE(command(QStringLiteral("mnuHotScene")));
    const auto rowCentre = [triggers](int row) {
        return triggers->visualItemRect(triggers->topLevelItem(row)).center();
    };
    const auto centre = [](QWidget *w) {
        return w->rect().center();
    };
    const ShowData before = showData();

    struct Case
    {
        const char *target;
        std::function<QWidget *()> widget;
        std::function<QPoint(QWidget *)> at;
        Qt::KeyboardModifiers keys;
        int cue;
        bool taken;
        std::function<void()> check;
    };
    const Case cases[] = {
        { "trigger list, on its entry",
          [triggers] { return triggers->viewport(); },
          [&](QWidget *) { return rowCentre(0); },
          {},
          3,
          true,
          [&] {
              EXPECT_EQ(triggerRows(triggers), QStringList({ "3.00", "1.00", "" }));
          } },
        { "trigger list, on END with Shift", [triggers] { return triggers->viewport(); },
          [&](QWidget *) { return rowCentre(2); }, Qt::ShiftModifier, 2, true,
          [&] {
              EXPECT_EQ(triggerRows(triggers), QStringList({ "3.00", "1.00", "2.00", "" }));
          } },
        { "trigger list, below END",
          [triggers] { return triggers->viewport(); },
          [&](QWidget *w) { return QPoint(rowCentre(3).x(), w->height() - 3); },
          {},
          1,
          true,
          [&] {
              EXPECT_EQ(triggerRows(triggers), QStringList({ "3.00", "1.00", "2.00", "1.00", "" }));
          } },
        { "trigger list's \"Enabled by:\" box",
          [] {
              QWidget *w = window(QStringLiteral("extTrig"));
              for (QCheckBox *b : w->findChildren<QCheckBox *>())
                  if (b->text() == QLatin1String("Use Cue Regions") && !b->isChecked())
                      QTest::mouseClick(b, Qt::LeftButton);
              for (QLineEdit *box : w->findChildren<QLineEdit *>())
                  if (box->toolTip().startsWith(QLatin1String("Drag and drop cue to enable")))
                      return static_cast<QWidget *>(box);
              return static_cast<QWidget *>(nullptr);
          },
          centre,
          {},
          3,
          true,
          [] {
              EXPECT_EQ(showData().triggerList1.back().enabledCue, 3);
              EXPECT_EQ(showData().triggerList1.back().useRegions, -1);
          } },
        { "hot button",
          [] { return hotCueWindow().findChild<QWidget *>("Command1_0"); },
          centre,
          {},
          2,
          true,
          [] {
              HotButtonDialog &d = hotButtonDialog();
              EXPECT_TRUE(d.isVisible());
              EXPECT_EQ(d.fields().cueNumber, QStringLiteral("2.00"));
              d.reject();
          } },
        { "player editor's file box",
          [] { return window(QStringLiteral("wavPlayer"))->findChild<QLineEdit *>("waveName"); },
          centre,
          {},
          2,
          false,
          [] {
          } },
        { "player overview",
          [] { return playerOverviewWindow()->upperGrid()->viewport(); },
          centre,
          {},
          2,
          false,
          [] {
          } },
        { "timeline",
          [] { return timelineWindow()->trackArea(); },
          centre,
          {},
          2,
          false,
          [] {
          } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        QWidget *target = c.widget();
        ASSERT_TRUE(target && target->isVisible());
        runner.target = target;
        runner.at = c.at(target);
        runner.keys = c.keys;
        dragCue(c.cue);
        EXPECT_EQ(runner.taken, c.taken);
        EXPECT_EQ(runner.dropped, c.taken);
        EXPECT_FALSE(triggerDrag().cueDragActive); // the drag is over
        c.check();
    }
    // The cues kept their order and their players their files.
    EXPECT_EQ(listedCues(), QStringList({ "0.00", "1.00", "2.00", "3.00" }));
    EXPECT_EQ(showData().playerEntries.at(1, showData().cueArray[2].playerColumn).filePath,
              before.playerEntries.at(1, before.cueArray[2].playerColumn).filePath);

    // The list fires its entries from the top: cue 3.00 plays.
    QTest::mouseClick(triggers->viewport(), Qt::LeftButton, {}, rowCentre(0));
    for (QPushButton *b : window(QStringLiteral("extTrig"))->findChildren<QPushButton *>())
        if (b->toolTip() == QLatin1String("Go! Current List"))
            QTest::mouseClick(b, Qt::LeftButton);
    const int64_t fired = nowMs();
    advance(200);
    EXPECT_EQ(currentCueNumber(), QStringLiteral("3.00"));
    EXPECT_GT(peakDb(1, fired + 50), -20.0);
}

} // namespace
} // namespace kvx::test
