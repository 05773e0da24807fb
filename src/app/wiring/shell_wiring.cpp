/*
 * Fills the main window's click, drop and close handlers and gives the workspace, show commands
 * and auto-save the callbacks they need to reach that window. A click runs a lambda that forwards
 * to the service concerned or changes a setting directly. Closing the window leads through the
 * shut-down's question and its unload to a deferred quit, while a termination signal takes a
 * shorter way out. The command installers have to run before the pass that fills the remaining
 * menu items, because that pass leaves alone whatever already has a handler.
 */
#include "app/wiring/shell_wiring.h"

#include "app/wiring/control_wiring.h"
#include "app/wiring/player_overview_wiring.h"
#include "cuelist/control_operations.h"

#include "audio/engine/audio_engine.h"
#include "audio/engine/engine_players.h"
#include "cuelist/cue_list.h"
#include "platform/ui/prompter.h"
#include "shell/auto_save.h"
#include "shell/menu_table.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/shut_down.h"
#include "shell/termination_signals.h"
#include "shell/ui/main_window.h"
#include "shell/ui/window_presenter.h"
#include "shell/window_commands.h"
#include "shell/workspace.h"
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <unistd.h>

namespace kvx {

namespace {

// The one slot shared by setDeleteEventAction and the "mnuQEdelete" handler. It starts empty, and
// the handler tests for that.
std::function<void()> &deleteEventAction()
{
    static std::function<void()> action;
    return action;
}

// Falls back to the id itself when the menu has no such item, so a message still names something.
QString captionOf(const MainWindow &main, const QString &id)
{
    const QAction *a = main.menuAction(id);
    return a ? a->text() : id;
}

// A switch between 1 (shown) and 0 of a cue-list column.
void columnSwitch(MainWindow &main, const QString &item, qint16 &setting)
{
    // The setting is a reference into the appearance settings, so the change takes effect there
    // directly. Anything other than 1 counts as hidden: a stored -1 becomes 1 on the first click.
    setting = setting == 1 ? 0 : 1;
    main.setTicked(item, setting == 1);
}

void installFileCommands(MainWindow &main)
{
    ShowCommands &commands = showCommands();
    main.setClickHandler("mnuNew", [&commands] { commands.mnuNew_Click(); });
    main.setClickHandler("mnuNewCue", [&commands] { commands.mnuNewCue_Click(); });
    main.setClickHandler("mnuOpen", [&commands] { commands.mnuOpen_Click(); });
    main.setClickHandler("mnuSave", [&commands] { commands.mnuSave_Click(); });
    main.setClickHandler("mnuSaveas", [&commands] { commands.mnuSaveas_Click(); });
    main.setClickHandler("mnuClose", [&commands] { commands.mnuClose_Click(); });
    main.setClickHandler("mnuCopyAudio", [&commands] { commands.mnuCopyAudio_Click(); });
    // Registers "mnuRecentFile(1)" to "mnuRecentFile(4)". k is captured by value, since the loop
    // variable is gone when the click comes.
    for (int k = 1; k <= 4; ++k)
        main.setClickHandler(QStringLiteral("mnuRecentFile(%1)").arg(k),
                             [&commands, k] { commands.mnuRecentFile_Click(k); });
    // The tick follows the state toggleAutoSave returns, not a flip of the tick made here.
    main.setClickHandler("mnuAutoSave", [&main] {
        const bool on
            = toggleAutoSave(main.autoSave(), settings().general, showData().showSavedOnce != 0);
        main.setTicked(QStringLiteral("mnuAutoSave"), on);
    });
    // Quit closes the window instead of ending the loop, so it passes through the same close
    // handler, and the same chance to refuse, as the window's own close button.
    main.setClickHandler("mnuQuit", [&main] { main.close(); });
    main.setDropHandler([&commands](const QString &path) { commands.openDroppedShow(path); });
    // Qt delivers drops only to widgets that accept them; without this the drop handler would not
    // be called.
    main.setAcceptDrops(true);
}

// Looks the menu id up by exact match; nullptr tells the caller that the item opens no window.
const WindowCommand *windowCommandOf(const QString &id)
{
    for (const WindowCommand &command : windowCommands())
        if (id == QLatin1String(command.item))
            return &command;
    return nullptr;
}

void installWindowCommands(MainWindow &main)
{
    main.setClickHandler("mnuClosewin", [] { workspace().closeAllWindows(); });
    main.setClickHandler("mnuTilevert", [&main] { main.mdiArea()->tileSubWindows(); });
    main.setClickHandler("mnuTilehor", [&main] {
        // One above the other, each the full width.
        QMdiArea *area = main.mdiArea();
        const QList<QMdiSubWindow *> windows = area->subWindowList();
        int shown = 0;
        for (QMdiSubWindow *w : windows)
            shown += w->isVisible() ? 1 : 0;
        // Also keeps the division below from dividing by zero.
        if (shown == 0)
            return;
        // Integer division: a viewport 700 pixels high with three visible windows gives 233 each,
        // at y 0, 233 and 466, and leaves one pixel free at the bottom.
        const int h = area->viewport()->height() / shown;
        int y = 0;
        for (QMdiSubWindow *w : windows) {
            // Hidden windows were not counted in the height, and showNormal() would bring them
            // into view.
            if (!w->isVisible())
                continue;
            // Leaves the maximised or minimised state first, so that the geometry set next applies
            // to a normal window.
            w->showNormal();
            w->setGeometry(0, y, area->viewport()->width(), h);
            y += h;
        }
    });
    main.setClickHandler("mnuCascade", [&main] { main.mdiArea()->cascadeSubWindows(); });
}

void installViewOptions(MainWindow &main)
{
    // The handlers keep references into settings(), so these two structures must stay at the same
    // address for as long as the menu can be clicked.
    AppearanceSettings &a = settings().appearance;
    GeneralSettings &g = settings().general;
    main.setClickHandler("mnuColNum", [&main, &a] { columnSwitch(main, "mnuColNum", a.colCue); });
    main.setClickHandler("mnuColLink",
                         [&main, &a] { columnSwitch(main, "mnuColLink", a.colLink); });
    main.setClickHandler("mnuColTime",
                         [&main, &a] { columnSwitch(main, "mnuColTime", a.colTime); });
    main.setClickHandler("mnuColPage",
                         [&main, &a] { columnSwitch(main, "mnuColPage", a.colPage); });
    main.setClickHandler("mnuColMem", [&main, &a] { columnSwitch(main, "mnuColMem", a.colMem); });
    main.setClickHandler("mnuDispClock", [&g] { g.showLinkTime = 0; });
    main.setClickHandler("mnuDispLink", [&g] { g.showLinkTime = -1; });
}

void installCueCommands(MainWindow &main)
{
    main.setClickHandler("mnuSendcue", [] {
        const WorkspaceLayout &layout = showData().workspaceLayout;
        // Go is ignored while the cue list is hidden or a modal window is open, so no cue is fired
        // from a list the operator cannot see or use.
        if (!layout.clist.visible || layout.modalOpen)
            return;
        workspace().focusWindow(QStringLiteral("clist"));
        programControl().go();
    });
    main.setClickHandler("mnuGoThisCue", [] { programControl().goSelected(); });
    main.setClickHandler("mnuQEdelete", [&main] {
        if (showMessage(PromptIcon::Question, QStringLiteral("Delete Event"),
                        QStringLiteral("Are you sure you want to delete the selected event?"),
                        PromptButtons::YesNo)
            != PromptAnswer::Yes)
            return;
        // The slot is read after the confirmation, not at installation, so an action set later is
        // picked up without installing the command again.
        if (const auto &action = deleteEventAction())
            action();
        else
            showNotAvailable(captionOf(main, QStringLiteral("mnuQEdelete")));
    });
    main.setClickHandler("mnuSendPrev", [] { programControl().back(); });
    main.setClickHandler("mnuSendCur", [] { programControl().sendSelected(); });
    main.setClickHandler("mnuForceUpdate", [&main] {
        // Only the machine-link master has slaves to update.
        if (settings().network.netmaster)
            showNotAvailable(captionOf(main, QStringLiteral("mnuForceUpdate")));
    });
}

// Hands the workspace its way to the menu, tool bar, overview and MDI area as callbacks. They hold
// a reference to the main window, which must therefore outlive their use.
void installLayoutHost(MainWindow &main)
{
    LayoutMenuHost host;
    host.setTicked = [&main](const QString &item, bool on) {
        main.setTicked(item, on);
    };
    host.setMenuEnabled = [&main](const QString &menu, bool on) {
        if (QAction *a = main.menuAction(menu))
            a->setEnabled(on);
    };
    host.setToolbarEnabled = [&main](bool on) {
        main.toolbar()->setEnabled(on);
    };
    host.saveDsListView = saveOverviewView;
    host.restoreDsListView = restoreOverviewView;
    host.redrawDsList = redrawOverview;
    host.setArranging = [&main](bool on) {
        main.presenter().setArranging(on);
    };
    host.workArea = [&main]() -> TwipsRect {
        const QWidget *area = main.mdiArea()->viewport();
        // The empty rectangle stands for "size unknown"; a caller must not take it for a real work
        // area.
        if (!area->isVisible())
            return {}; // not laid out yet: its size says nothing
        // A twip is 1/1440 inch. At 96 dpi a pixel is 15 twips, so a viewport of 800 by 600 gives
        // 12000 by 9000. The horizontal resolution serves both directions, and the fraction is cut
        // off.
        const double twips = 1440.0 / area->logicalDpiX();
        return { 0, 0, int(area->width() * twips), int(area->height() * twips) };
    };
    workspace().setMenuHost(std::move(host));
}

void installShowHooks(MainWindow &main)
{
    ShowCommandHooks &h = showCommands().hooks();
    h.updateCaption = [&main] {
        main.updateCaption();
    };
    h.enableShowMenus = [&main] {
        main.enableShowMenus();
    };
    h.disableShowMenus = [&main] {
        main.disableShowMenus();
    };
    h.recentListChanged = [&main] {
        main.recentlistupdate(false);
    };
    h.saveGeneralSettings = [] {
        registrycontrols::saveGeneralSettings();
    };
    h.netMaster = [] {
        return settings().network.netmaster != 0;
    };
    // Called repeatedly during an export. The dialog is made on the first call with done below
    // total and removed on the call where done reaches total; an export with a total of 0
    // therefore never opens one.
    h.exportProgress = [&main](int done, int total, const QString &name) {
        static QPointer<QProgressDialog> dialog;
        if (done >= total) {
            // deleteLater() waits for the event loop; once the dialog is really deleted the
            // QPointer is null and the next export makes a new one.
            if (dialog)
                dialog->deleteLater();
            return;
        }
        if (!dialog) {
            dialog = new QProgressDialog(&main);
            dialog->setWindowTitle(QStringLiteral("Export Show"));
            // Without a button text Qt shows no Cancel, as the export offers no way to stop it
            // from here.
            dialog->setCancelButton(nullptr);
            dialog->setMinimumDuration(0);
            dialog->setWindowModality(Qt::WindowModal);
        }
        dialog->setMaximum(total);
        dialog->setValue(done);
        dialog->setLabelText(QStringLiteral("Copying ") + name);
        // Lets the dialog repaint between files. User input is held back, so no click or key can
        // start another command in the middle of the copying.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    main.autoSave().setBackup([] { showCommands().autoSaveBackup(); });
    // No backup is written while audio plays: the auto-save retries until it stops.
    main.autoSave().setAudioPlaying(
        [] { return audioEngine().players().globals.guiTimerRunning != 0; });
}

// After the shut-down: every window of the program goes, then the loop ends. The quit
// asks each window that is still shown to close, and a tool window whose close only
// hides it (the monitor, the capture, the editors that stay loaded) would refuse and keep
// a process running that has already shut its devices: hidden first, none is asked.
void endProgram(MainWindow &main)
{
    // The main window is left out because this runs inside its own close handler.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != &main && w->isVisible())
            w->hide();
    }
    // Queued with a zero delay, so the close handler can return and the main window finish closing
    // before the quit is carried out.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

} // namespace

void installShellCommands(MainWindow &main)
{
    installLayoutHost(main);
    installShowHooks(main);
    installFileCommands(main);
    installWindowCommands(main);
    installViewOptions(main);
    installCueCommands(main);
    // Returning false keeps the window open with nothing stored or unloaded. After a yes the order
    // matters: the frame has to be stored before unload(), and endProgram comes last because it
    // hides the remaining windows and queues the quit.
    main.setCloseHandler([&main] {
        ShutDown &down = shutDown();
        if (!down.queryUnload())
            return false;
        main.storeFrame(); // written with the settings
        down.unload();
        endProgram(main);
        return true;
    });
}

// Walks the menu table and skips entries that run no command or already have a handler. The rest
// get a window command if one is listed, otherwise the message. Called a second time it finds
// handlers everywhere and returns an empty list.
QStringList installUnavailableCommands(MainWindow &main)
{
    QStringList filled;
    for (const MenuEntry &entry : menuTable()) {
        const QString id = menuId(entry);
        if (!runsCommand(entry) || main.hasClickHandler(id))
            continue;
        // An item that opens a window opens the one its module registered.
        if (const WindowCommand *command = windowCommandOf(id)) {
            // The command is copied into the handler, so the click does not depend on the pointer
            // found here. The caption is looked up at the click and so shows the item's text at
            // that time.
            main.setClickHandler(id, [&main, command = *command, id] {
                runWindowCommand(workspace(), command, captionOf(main, id));
            });
            // The handler is installed even when the window is not registered yet; only the report
            // counts the item as unavailable. A window registered later is looked up at the click.
            if (!workspace().isRegistered(QLatin1String(command->window)))
                filled << id;
            continue;
        }
        main.setClickHandler(id, [&main, id] { showNotAvailable(captionOf(main, id)); });
        filled << id;
    }
    return filled;
}

QStringList misspeltCommandIds(const MainWindow &main)
{
    return main.unknownCommandIds();
}

// Meaningful as a check after installUnavailableCommands, which leaves each command item with at
// least the message; an id listed here was missed by that pass.
QStringList itemsWithoutCommand(const MainWindow &main)
{
    QStringList missing;
    for (const MenuEntry &entry : menuTable()) {
        const QString id = menuId(entry);
        if (runsCommand(entry) && !main.hasClickHandler(id))
            missing.append(id);
    }
    return missing;
}

// Replaces the earlier action, if there was one; passing an empty function brings back the "not
// available" message.
void setDeleteEventAction(std::function<void()> deleteEvent)
{
    deleteEventAction() = std::move(deleteEvent);
}

void installTerminationSignals()
{
    // The static makes the handler once, however often this is called. Its parent is qApp, so the
    // application object must exist before the first call.
    static TerminationSignals *handler = new TerminationSignals(
        [](int signal) {
            std::fprintf(stderr, "kvxpro3: signal %d received; saving and ending\n", signal);
            // Saving and unloading must be complete when this returns: the _exit below runs no
            // destructors and no atexit handlers, and buffered output survives only because it is
            // flushed first.
            shutDown().terminate();
            std::fprintf(stderr, "kvxpro3: ended on signal %d\n", signal);
            // Out at once: going back into the loop this runs in (a box's during start-up
            // or an open) would run the rest of that operation over a program shut down.
            std::fflush(nullptr);
            ::_exit(0);
        },
        qApp);
    Q_UNUSED(handler);
}

} // namespace kvx
