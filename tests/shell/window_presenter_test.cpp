// Windows open in front and on screen whatever placed them: the fit rule, tool windows and
// MDI children shown by any code, a layout that arranges several without passing the focus
// along, Tile that never grows the main window, and the main window's frame as it was left.
#include "fresh_settings.h"
#include "platform/ui/prompter.h"
#include "platform/ui/qt/qt_prompter.h"
#include "shell/shell_state.h"
#include "shell/ui/main_window.h"
#include "shell/ui/window_presenter.h"
#include "show/settings/settings.h"
#include "show/ui/window_utils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTest>

#include <memory>
#include <optional>

using namespace kvx;

namespace {

struct Frame
{
    Frame()
    {
        state.appTitle = QStringLiteral("QRN Electronics - KVX Show Control");
        main = std::make_unique<MainWindow>(state, settings);
    }
    QRect screen() const { return main->screen()->availableGeometry(); }
    QMdiSubWindow *child(const QString &name, const QSize &least = QSize(120, 80))
    {
        auto *w = new QLabel(name);
        w->setMinimumSize(least);
        QMdiSubWindow *sub = main->mdiArea()->addSubWindow(w);
        sub->setObjectName(name);
        return sub;
    }
    ShellState state;
    Settings settings = test::freshSettings();
    RecordingPrompter prompter;
    std::unique_ptr<MainWindow> main;
};

} // namespace

TEST(WindowPresenter, AWindowIsFittedIntoItsArea)
{
    const QRect area(0, 0, 800, 600);
    struct Case
    {
        QRect wanted;
        QSize least;
        QRect fitted;
    };
    const Case cases[] = {
        { { 100, 100, 300, 200 }, { 10, 10 }, { 100, 100, 300, 200 } }, // inside: as it was
        { { 700, 500, 300, 200 }, { 10, 10 }, { 500, 400, 300, 200 } }, // past the corner
        { { -50, -20, 300, 200 }, { 10, 10 }, { 0, 0, 300, 200 } }, // over the top left
        { { 10, 10, 2000, 900 }, { 10, 10 }, { 0, 0, 800, 600 } }, // larger than the area
        { { 400, 300, 900, 200 }, { 900, 10 }, { 0, 300, 900, 200 } }, // cannot be narrower
        { { 30, 40, 0, 0 }, { 50, 60 }, { 30, 40, 50, 60 } }, // no size yet
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowPresenter::fitted(c.wanted, area, c.least), c.fitted) << c.wanted.x();
}

// Tool windows and children shown by any code, with any stored place: on screen; a tool
// window nobody placed stands over the main window, not on its menus; a child is the active
// one. (That a top-level window is raised and takes the focus shows on a real X server only:
// the program test of the main window.)
TEST(WindowPresenter, EveryWindowThatOpensIsOnScreenInFrontAndActive)
{
    Frame f;
    f.main->resize(640, 480);
    f.main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.main.get()));

    auto unplaced = std::make_unique<QWidget>(f.main.get(), Qt::Tool);
    unplaced->resize(200, 100);
    unplaced->show();
    EXPECT_EQ(unplaced->frameGeometry().center(), f.main->frameGeometry().center());

    auto away = std::make_unique<QWidget>(f.main.get(), Qt::Tool);
    away->setGeometry(5000, 4000, 300, 200);
    auto huge = std::make_unique<QWidget>(f.main.get(), Qt::Tool);
    huge->resize(5000, 5000);
    for (QWidget *w : { away.get(), huge.get() }) {
        w->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.screen().contains(w->frameGeometry())) << w->frameGeometry().x();
    }

    // A child three quarters past the right edge of the area, and one shown behind the
    // active child: inside what shows of the area, and active.
    QMdiSubWindow *list = f.child(QStringLiteral("clist"));
    list->setGeometry(0, 0, 300, 200);
    list->show();
    QMdiSubWindow *hot = f.child(QStringLiteral("hotscene"));
    hot->setGeometry(f.main->mdiArea()->viewport()->width() - 60, 20, 240, 160);
    hot->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.main->mdiArea()->viewport()->rect().contains(hot->geometry()))
        << hot->geometry().x();
    EXPECT_EQ(f.main->mdiArea()->activeSubWindow(), hot);

    // While a layout arranges windows, they are placed all the same.
    f.main->presenter().setArranging(true);
    QMdiSubWindow *notes = f.child(QStringLiteral("Comments"));
    notes->setGeometry(-400, -400, 200, 120);
    declarations::markPlaced(notes); // the layout's place
    notes->show();
    auto arranged = std::make_unique<QWidget>(f.main.get(), Qt::Tool);
    arranged->setGeometry(-300, 10, 200, 100);
    arranged->show();
    f.main->presenter().setArranging(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(notes->geometry().topLeft(), QPoint(0, 0));
    EXPECT_TRUE(f.screen().contains(arranged->frameGeometry()));
}

// A notice (a network peer's "Remote Device" box) opens beside the windows: the window
// with the keyboard keeps it, so Space still reaches the cue list. The offscreen platform
// activates every window it shows, and the presenter sees a window's Show before the
// platform maps it; so the main window takes the keyboard back and the box's Show is
// delivered again, as a real X server sees the presenter's request once the box is mapped.
TEST(WindowPresenter, ANoticeLeavesTheKeyboardWhereItWas)
{
    Frame f;
    f.main->show();
    QtPrompter prompter;
    prompter.setParentWindow(f.main.get());
    prompter.notice({ PromptIcon::Warning, QStringLiteral("Remote Device"),
                      QStringLiteral("Remote Device Sync Fail!") },
                    {});
    auto *box = f.main->findChild<QMessageBox *>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    f.main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.main.get()));

    QShowEvent shown;
    QCoreApplication::sendEvent(box, &shown);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), f.main.get());
}

TEST(WindowPresenter, AFreePlaceIsTheClearPlaceNearestToWhereItWouldStand)
{
    const QRect area(0, 0, 800, 600);
    const QRect list(0, 0, 400, 600);
    const QRect editor(400, 0, 400, 300);
    struct Case
    {
        QRect wanted;
        QList<QRect> avoid;
        std::optional<QPoint> place;
    };
    const Case cases[] = {
        { { 0, 0, 300, 200 }, {}, QPoint(0, 0) }, // clear where it stands
        { { 0, 0, 300, 200 }, { list }, QPoint(400, 0) }, // beside the cue list
        { { 0, 0, 300, 200 }, { list, editor }, QPoint(400, 300) }, // under the next one
        { { 700, 500, 300, 200 }, { list, editor }, QPoint(500, 400) }, // nearest to its corner
        { { 0, 0, 500, 200 }, { list }, std::nullopt }, // no room beside it
        { { 0, 0, 900, 200 }, {}, std::nullopt }, // wider than the area
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowPresenter::freePlace(c.wanted, area, c.avoid), c.place)
            << c.wanted.x() << "," << c.wanted.width() << " avoiding " << c.avoid.size();
}

// A window nobody placed opens clear of the cue list and of the other windows, at its own
// size; one a stored layout placed opens where the layout put it, over them or not.
TEST(WindowPresenter, AWindowNobodyPlacedOpensClearOfTheCueListAndTheOthers)
{
    Frame f;
    f.main->resize(780, 700);
    f.main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.main.get()));
    QMdiSubWindow *list = f.child(QStringLiteral("clist"));
    list->widget()->setObjectName(QStringLiteral("clist"));
    list->setGeometry(0, 0, 300, 400);
    declarations::markPlaced(list);
    list->show();
    QMdiSubWindow *editor = f.child(QStringLiteral("wavPlayer"));
    editor->setGeometry(300, 0, 200, 150);
    declarations::markPlaced(editor);
    editor->show();

    QMdiSubWindow *timeline = f.child(QStringLiteral("timeline"));
    timeline->setGeometry(0, 0, 400, 200);
    timeline->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(timeline->size(), QSize(400, 200));
    EXPECT_FALSE(timeline->geometry().intersects(list->geometry())) << timeline->x();
    EXPECT_FALSE(timeline->geometry().intersects(editor->geometry())) << timeline->y();

    // Too large to stand clear of the cue list: it covers as little of it as it can.
    QMdiSubWindow *large = f.child(QStringLiteral("routingMixer"));
    large->setGeometry(0, 0, 600, 450);
    large->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(large->size(), QSize(600, 450));
    const QRect covered = large->geometry().intersected(list->geometry());
    EXPECT_LT(covered.width() * covered.height(), 300 * 400 / 2) << large->x() << "," << large->y();
    large->close();

    QMdiSubWindow *stored = f.child(QStringLiteral("Comments"));
    stored->setGeometry(0, 0, 200, 120);
    declarations::markPlaced(stored);
    stored->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(stored->geometry().topLeft(), QPoint(0, 0));

    auto tool = std::make_unique<QWidget>(f.main.get(), Qt::Tool);
    tool->resize(200, 100);
    tool->show();
    QCoreApplication::processEvents();
    const QRect listOnScreen(list->mapToGlobal(QPoint(0, 0)), list->size());
    EXPECT_FALSE(tool->frameGeometry().intersects(listOnScreen)) << tool->x();
    EXPECT_GE(tool->frameGeometry().top(),
              f.main->mdiArea()->viewport()->mapToGlobal(QPoint(0, 0)).y()); // not on the menus
}

TEST(WindowPresenter, TileAndCascadeNeverGrowTheMainWindow)
{
    Frame f;
    f.main->resize(640, 480);
    f.main->show();
    for (int i = 0; i < 6; ++i)
        f.child(QStringLiteral("w%1").arg(i), QSize(500, 300))->show();
    const QSize before = f.main->size();
    f.main->mdiArea()->tileSubWindows();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.main->size(), before);
    f.main->mdiArea()->cascadeSubWindows();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.main->size(), before);
}

// The main window comes back where and as large as the operator left it (within the
// screen), maximised when it was.
TEST(MainWindow, TheFrameComesBackAsItWasLeft)
{
    Settings stored = test::freshSettings();
    {
        Frame f;
        f.main->setGeometry(20, 30, 600, 500);
        f.main->show();
        f.main->storeFrame();
        stored.appearance = f.settings.appearance;
    }
    Frame again;
    again.settings.appearance = stored.appearance;
    again.main->showAsStored();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.main->geometry(), QRect(20, 30, 600, 500));

    Frame maximised;
    maximised.settings.appearance = stored.appearance;
    maximised.settings.appearance.mainWindowMaximised = -1;
    maximised.main->showAsStored();
    EXPECT_TRUE(maximised.main->isMaximized());
}
