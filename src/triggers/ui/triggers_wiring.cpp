/*
 * Connects the trigger windows and services to the rest of the program: menu entries, cue list
 * hooks, system command hooks and start-up steps. wireTriggers() mostly stores callbacks; the
 * windows are built on the first call of sysCommand() or extTrig(), which may come from a menu, a
 * start-up step or just a check whether they are loaded. Showing a window sets its menu tick and
 * its visible flag in the workspace layout, and closing it by hand clears the tick.
 */
#include "triggers/ui/triggers_wiring.h"

#include "comms/comms_ports.h"
#include "comms/comms_service.h"
#include "cuelist/cue_list.h"
#include "shell/operations_log.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/system_command_editor.h"
#include "triggers/system_commands.h"
#include "triggers/trigger_lists.h"
#include "triggers/triggers_service.h"
#include "triggers/ui/sys_command_window.h"
#include "triggers/ui/trigger_list_window.h"

#include <QCoreApplication>

namespace kvx {

namespace {

const QString kSysCommandMenu = QStringLiteral("mnuSysCommand");
const QString kExtTrigMenu = QStringLiteral("mnuExtTrig");

void installMenuCommands()
{
    MainWindow &main = KVX();
    main.setClickHandler(kSysCommandMenu, [] { showSysCommandWindow(); });
    main.setClickHandler(kExtTrigMenu, [] { showTriggerListWindow(); });
    main.setColourOperation(
        QStringLiteral("sysCommand"), [] { return sysCommand().isLoaded(); },
        [] { sysCommand().updateColourTheme(); });
    main.setColourOperation(
        QStringLiteral("extTrig"), [] { return extTrig().isLoaded(); },
        [] { extTrig().updateColourTheme(); });
}

// The commands this module can carry out itself today; the rest wait for their modules.
void installCommandHooks()
{
    SystemCommandHooks &h = systemCommands().hooks();
    // Reads the show's name and path when the command runs, not at wiring time, so the log follows
    // a show opened later.
    h.saveOperationsLog = [] {
        const ShellState &s = shellState();
        return operationsLog().saveLog(s.showFileName, s.showFilePath);
    };
    h.disableNetOutput = [] {
        comms().ports().setNetOutputDisabled(true);
        return true;
    };
    h.enableNetOutput = [] {
        comms().ports().setNetOutputDisabled(false);
        return true;
    };
    h.expandedView = [] {
        return settings().general.expandedView != 0;
    };
}

// Either check builds the window if it does not exist yet, but the refresh is made only for a
// loaded one.
void afterShowOpened()
{
    if (extTrig().isLoaded())
        triggerLists().refreshTrigList();
    if (sysCommand().isLoaded())
        sysCommand().updateCommand();
}

} // namespace

SysCommandWindow &sysCommand()
{
    // Lives until the program ends.
    static SysCommandWindow *window = [] {
        auto *w = new SysCommandWindow(sysCommandEditor());
        QObject::connect(&systemCommands(), &SystemCommands::eventsChanged, w,
                         [w] { w->updateEvents(); });
        QObject::connect(w, &SysCommandWindow::closedByOperator,
                         [] { KVX().setTicked(kSysCommandMenu, false); });
        return w;
    }();
    return *window;
}

// Built on first use and never deleted, so the reference stays valid and the lambda below can do
// without a context object. The first call must come after QApplication exists, as Qt requires for
// any widget.
TriggerListWindow &extTrig()
{
    static TriggerListWindow *window = [] {
        auto *w = new TriggerListWindow(triggerLists());
        QObject::connect(w, &TriggerListWindow::closedByOperator,
                         [] { KVX().setTicked(kExtTrigMenu, false); });
        return w;
    }();
    return *window;
}

void showSysCommandWindow()
{
    SysCommandWindow &w = sysCommand();
    w.load();
    w.show();
    w.raise();
    w.activateWindow();
    showData().workspaceLayout.sysCommand.visible = -1;
    KVX().setTicked(kSysCommandMenu, true);
}

void showTriggerListWindow()
{
    TriggerListWindow &w = extTrig();
    // load() does its work once, so opening the window again does not put it back to list 1.
    w.load();
    w.show();
    w.raise();
    showData().workspaceLayout.extTrig.visible = -1;
    KVX().setTicked(kExtTrigMenu, true);
}

void wireTriggers(StartupServices &s)
{
    CueListHooks &hooks = clist().hooks();
    hooks.cueCommand = [] {
        systemCommands().cueCommand();
        return true;
    };
    hooks.cueCommandArrayPos = [] {
        systemCommands().cueCommandArrayPos();
        return true;
    };
    hooks.updateCommand = [] {
        if (sysCommand().isLoaded())
            sysCommand().updateCommand();
        return true;
    };
    hooks.updateTriglist = [] {
        triggerLists().updateTriglist();
        return true;
    };
    installCommandHooks();

    // The earlier callback is copied before being replaced; calling it through s inside the lambda
    // would make the new callback call itself. Names other than these two go on to the earlier
    // one, and count as loaded if there is none.
    auto loadWindow = s.loadServiceWindow;
    s.loadServiceWindow = [loadWindow](const QString &window) {
        if (window == QLatin1String("sysCommand")) {
            sysCommand().load();
            return true;
        }
        if (window == QLatin1String("extTrig")) {
            extTrig().load();
            return true;
        }
        return loadWindow ? loadWindow(window) : true;
    };
    auto showMain = s.showMainWindowDisabled;
    s.showMainWindowDisabled = [showMain] {
        if (showMain)
            showMain();
        // Comes after the earlier callback, so the menu handlers are set once the main window step
        // has run.
        installMenuCommands();
    };
    appendHook(showCommands().hooks().refreshWindows, afterShowOpened);

    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        SysCommandWindow::setAppExiting(true);
        TriggerListWindow::setAppExiting(true);
    });
}

} // namespace kvx
