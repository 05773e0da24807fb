// Windows on the whole program: every window that opens stands inside what shows of the
// screen and in front, whatever the show's stored layout says; a show reopens with its
// windows where they were; the switches on the tool bar name what a click will do.
#include "support/program_bench.h"

#include "app/wiring/cue_list_wiring.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_editing.h"
#include "shell/show_commands.h"
#include "shell/ui/main_window.h"
#include "shell/workspace.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QToolBar>

namespace kvx::test {
namespace {

struct WindowsInFront : ProgramBench
{
    // The windows on screen that stand outside what shows of the screen (a child: outside
    // what shows of the main window's area).
    static QStringList outside()
    {
        QStringList out;
        MainWindow &main = KVX();
        const QRect screen = main.screen()->availableGeometry();
        for (const QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !screen.contains(w->frameGeometry()))
                out << w->windowTitle();
        const QRect area = main.mdiArea()->viewport()->rect();
        for (const QMdiSubWindow *frame : main.mdiArea()->subWindowList())
            if (frame->isVisible() && !area.contains(frame->geometry()))
                out << frame->widget()->windowTitle();
        return out;
    }
    static QString activeChild()
    {
        const QMdiSubWindow *frame = KVX().mdiArea()->activeSubWindow();
        return frame && frame->widget() ? frame->widget()->objectName() : QString();
    }
};

// A show whose stored layout puts its windows past every edge: each opens on screen, and a
// child of the main window opens as the active one.
TEST_F(WindowsInFront, EveryWindowOpensOnScreenWhateverTheLayoutSays)
{
    ShowData show = benchShow(1);
    chainCues(show, 1);
    for (WindowLayout *e : { &show.workspaceLayout.hotscene, &show.workspaceLayout.playerMixer,
                             &show.workspaceLayout.Comments, &show.workspaceLayout.clock }) {
        e->left = 60000;
        e->top = 40000;
    }
    show.workspaceLayout.dslist.left = -30000;
    show.workspaceLayout.dslist.top = -30000;
    ASSERT_TRUE(openShow(show));
    const struct
    {
        const char *command;
        const char *child; // its window inside the main window, or null for a tool window
    } opened[] = {
        { "mnuHotScene", "hotscene" }, { "mnuDSMixer", "playerMixer" },
        { "mnuComments", "Comments" }, { "mnuDslist", "dslist" },
        { "mnuClock", nullptr },       { "mnuSysLevel", nullptr },
        { "mnuExtTrig", nullptr },     { "mnuControl", nullptr },
        { "mnuSysCommand", nullptr },
    };
    for (const auto &o : opened) {
        ASSERT_TRUE(command(QLatin1String(o.command))) << o.command;
        advance(20);
        EXPECT_EQ(outside(), QStringList()) << o.command;
        if (o.child)
            EXPECT_EQ(activeChild(), QLatin1String(o.child)) << o.command;
    }
}

// A "-MP:" row of the expanded view opens the media player in front of the cue list, also
// when it was open already behind it.
TEST_F(WindowsInFront, AMediaPlayerRowBringsItsWindowToTheFront)
{
    const QString row = CueListEditing::eventRowWindow(QStringLiteral("-MP: clip.wav"));
    ASSERT_TRUE(clist().hooks().openModuleWindow);
    clist().hooks().openModuleWindow(row);
    EXPECT_EQ(activeChild(), QStringLiteral("mediaPlayer"));
    workspace().focusWindow(QStringLiteral("clist"));
    ASSERT_EQ(activeChild(), QStringLiteral("clist"));
    clist().hooks().openModuleWindow(row);
    EXPECT_EQ(activeChild(), QStringLiteral("mediaPlayer"));
}

// A show saved with its windows placed comes back with them where they were.
TEST_F(WindowsInFront, AReopenedShowPutsItsWindowsWhereTheyWere)
{
    Workspace &ws = workspace();
    ws.openWindow(QStringLiteral("Comments"));
    ws.openWindow(QStringLiteral("clist"));
    const TwipsRect notes { 2400, 1800, 4200, 2400 };
    const TwipsRect list { 300, 150, 9000, 6000 };
    ws.window(QStringLiteral("Comments"))->setGeometry(notes);
    ws.window(QStringLiteral("clist"))->setGeometry(list);
    const QString file = path(QStringLiteral("placed.kvx3"));
    prompter().choosePath(QString(), file);
    ASSERT_EQ(showCommands().mnuSaveas_Click(), ShowCommands::SaveResult::Saved);

    ws.window(QStringLiteral("Comments"))->setGeometry({ 0, 0, 3000, 2000 });
    ws.window(QStringLiteral("clist"))->setGeometry({ 900, 900, 3000, 2000 });
    ASSERT_TRUE(openShowFile(file));
    advance(20);
    for (const auto &[name, want] : { std::pair(QStringLiteral("Comments"), notes),
                                      std::pair(QStringLiteral("clist"), list) }) {
        const TwipsRect got = ws.window(name)->geometry();
        // Twips through pixels and back: within one pixel.
        EXPECT_NEAR(got.left, want.left, 15) << name.toStdString();
        EXPECT_NEAR(got.top, want.top, 15) << name.toStdString();
        EXPECT_NEAR(got.width, want.width, 15) << name.toStdString();
        EXPECT_NEAR(got.height, want.height, 15) << name.toStdString();
    }
}

// The first start (no frame stored) fills the screen's work area, and the default layout
// shows all of its five windows there (side by side where the screen has room for them:
// the bench's screen is too small, the layout's own test covers that).
TEST_F(WindowsInFront, TheFirstStartFillsTheWorkAreaAndShowsTheWholeLayout)
{
    MainWindow &main = KVX();
    EXPECT_EQ(main.frameGeometry(), main.screen()->availableGeometry());
    advance(20);
    QStringList shown;
    for (QMdiSubWindow *child : main.mdiArea()->subWindowList())
        if (child->isVisible() && child->widget())
            shown << child->widget()->objectName();
    shown.sort();
    EXPECT_EQ(shown, QStringList({ "Comments", "clist", "dslist", "playerMixer", "wavPlayer" }));
}

// With the main window maximised, every open window, a child of the work area or a tool
// window of its own, is listed in the Window menu, and its entry brings it to the front with
// the keyboard.
TEST_F(WindowsInFront, TheWindowMenuListsEveryOpenWindowAndBringsItToTheFront)
{
    ShowData show = benchShow(1);
    chainCues(show, 1);
    ASSERT_TRUE(openShow(show));
    MainWindow &main = KVX();
    main.showMaximized();
    for (const char *open : { "mnuDSMixer", "mnuHotScene", "mnuClock", "mnuTimecode", "mnuExtTrig",
                              "mnuMidiSeq", "mnuSysLevel", "mnuControl" })
        ASSERT_TRUE(command(QLatin1String(open))) << open;
    advance(20);
    QList<QWidget *> open;
    for (QMdiSubWindow *child : main.mdiArea()->subWindowList())
        if (child->isVisible())
            open << child;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible() && !w->windowTitle().isEmpty()
            && !qobject_cast<QMenu *>(w))
            open << w;
    ASSERT_GE(open.size(), 8);

    QMenu *menu = main.menu(QStringLiteral("mnuWindow"));
    for (QWidget *w : std::as_const(open)) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        emit menu->aboutToShow();
        QAction *entry = nullptr;
        for (QAction *a : menu->actions())
            if (a->text().endsWith(w->windowTitle()))
                entry = a;
        ASSERT_TRUE(entry);
        entry->trigger();
        if (auto *child = qobject_cast<QMdiSubWindow *>(w)) {
            EXPECT_EQ(main.mdiArea()->activeSubWindow(), child);
        } else {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, 1000));
        }
    }
    main.showNormal();
}

// Each switch says what a click will do, in its tool tip and in the name screen readers and
// test tools read, on and off.
TEST_F(WindowsInFront, SwitchButtonsNameWhatAClickWillDo)
{
    MainWindow &main = KVX();
    const auto said = [&main](const char *key) {
        const QAction *action = main.toolbarButton(QLatin1String(key));
        QWidget *button = main.toolbar()->widgetForAction(const_cast<QAction *>(action));
        QAccessibleInterface *a = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
        return std::pair(action->toolTip(), a ? a->text(QAccessible::Name) : QString());
    };
    const struct
    {
        const char *key;
        const char *off; // after a click from on
        const char *on;
    } switches[] = {
        { "DISTRIG", "Enable incoming Triggers", "Disable incoming Triggers" },
        { "DISMIDIOUT", "Enable MIDI Output", "Disable MIDI Output" },
        { "DISNETOUT", "Enable Serial/Network Output", "Disable Serial/Network Output" },
    };
    for (const auto &s : switches) {
        for (const char *want : { s.off, s.on }) {
            ASSERT_TRUE(command(QLatin1String(s.key)));
            EXPECT_EQ(said(s.key), std::pair(QString::fromLatin1(want), QString::fromLatin1(want)));
        }
    }
}

} // namespace
} // namespace kvx::test
