/*
 * Ties the serial and telnet windows, the ports and the serial events to the cue list, the main
 * window and the show commands. The serial window is made once and kept, while the terminal,
 * set-up and favourites windows are tracked by guarded pointers and made again after they are
 * destroyed. Changes to events go through hooks to the serial window; the ports are restarted
 * after a show is opened and closed through the show's hook or at exit.
 */
#include "app/wiring/comms_wiring.h"
#include "app/wiring/wiring_order.h"

#include "comms/comms_service.h"
#include "comms/ui/comms_setup_window.h"
#include "comms/ui/serial_favourites_window.h"
#include "comms/ui/serial_window.h"
#include "comms/ui/telnet_terminal_window.h"
#include "cuelist/cue_list.h"
#include "shell/operations_log.h"
#include "shell/show_commands.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/declarations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/ui/window_utils.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

namespace kvx {

namespace {

// These turn null when their window is destroyed, so a null test is enough to tell whether a
// window exists.
QPointer<TelnetTerminalWindow> g_terminal;
QPointer<CommsSetupWindow> g_setup;
QPointer<SerialFavouritesWindow> g_favourites;

// While a set-up or pick window waits, the main window's menus and toolbar wait too.
void lockMainToolbar()
{
    KVX().menuBar()->setEnabled(false);
    KVX().toolbar()->setEnabled(false);
}

void unlockMainToolbar()
{
    KVX().menuBar()->setEnabled(true);
    KVX().toolbar()->setEnabled(true);
}

void loadSerialWindow()
{
    SerialWindow &w = serial();
    // Start-up and the menu both come through here; this test keeps a second call from loading the
    // window and starting the ports again.
    if (w.isLoaded())
        return;
    w.load();
    comms().ports().start();
}

void installMenuCommands()
{
    MainWindow &main = KVX();
    main.setClickHandler(QStringLiteral("mnuSerial"), [] { showSerialWindow(); });
    main.setClickHandler(QStringLiteral("mnuTelnet"), [] { showTelnetTerminal(); });
    main.setClickHandler(QStringLiteral("mnuCommsSetup"), [] { showCommsSetup(); });
    main.setColourOperation(
        QStringLiteral("serial"), [] { return serial().isLoaded(); },
        [] { serial().updateColourTheme(); });
    // The second function uses `g_terminal` unchecked, so it may run only while the first one
    // returns true.
    main.setColourOperation(
        QStringLiteral("telnetResponse"), [] { return !g_terminal.isNull(); },
        [] { g_terminal->updateColours(); });
}

// After a show file is read: its ports, names and recent messages.
void afterShowOpened()
{
    comms().ports().restartComms();
    // serial() creates the window if need be, but one that is not yet loaded is left alone.
    if (serial().isLoaded()) {
        serial().updateSerialNames();
        serial().updateRecentList();
    }
    if (g_terminal)
        g_terminal->fillTelnetNames();
}

} // namespace

SerialWindow &serial()
{
    // Lives until the program ends; it holds no device itself.
    static SerialWindow *window = [] {
        // The initialiser runs on the first call only, so the window's signals are connected
        // exactly once.
        auto *w = new SerialWindow(comms().events());
        QObject::connect(w, &SerialWindow::favouritesRequested, [] { showSerialFavourites(); });
        QObject::connect(w, &SerialWindow::closedByOperator,
                         [] { KVX().setTicked(QStringLiteral("mnuSerial"), false); });
        return w;
    }();
    return *window;
}

TelnetTerminalWindow *telnetResponse()
{
    return g_terminal.data();
}

void showSerialWindow()
{
    loadSerialWindow();
    SerialWindow &w = serial();
    w.show();
    w.raise();
    w.activateWindow();
    showData().workspaceLayout.serial.visible = -1;
    // The tick is set here and taken away by the window's `closedByOperator` signal.
    KVX().setTicked(QStringLiteral("mnuSerial"), true);
}

void showTelnetTerminal()
{
    if (!g_terminal) {
        g_terminal = new TelnetTerminalWindow(comms().ports());
        g_terminal->load();
    }
    g_terminal->show();
    g_terminal->raise();
}

void showCommsSetup()
{
    if (!g_setup) {
        // Locks only when a new window is made, so each lock has its one unlock from that window's
        // destruction. Asking again while the window exists just raises it.
        lockMainToolbar();
        g_setup = new CommsSetupWindow(showData(), comms().ports());
        g_setup->setNamesChanged([] {
            if (serial().isLoaded())
                serial().updateSerialNames();
            if (g_terminal)
                g_terminal->fillTelnetNames();
        });
        // Tied to destruction and not to hiding: the menus and toolbar return however the window
        // is deleted, but not before.
        QObject::connect(g_setup, &QObject::destroyed, [] { unlockMainToolbar(); });
        declarations::centreForm(g_setup);
    }
    g_setup->show();
    g_setup->raise();
}

void showSerialFavourites()
{
    if (g_favourites) {
        g_favourites->raise();
        return;
    }
    lockMainToolbar();
    // The cue number and text are read from the serial window when this function is called, not
    // when the favourites window opens.
    g_favourites = new SerialFavouritesWindow(comms().events(), [] {
        const SerialEventFields f = serial().fields();
        return std::make_pair(f.cueNumber, f.text);
    });
    QObject::connect(g_favourites, &QObject::destroyed, [] { unlockMainToolbar(); });
    declarations::centreForm(g_favourites);
    g_favourites->show();
}

void wireComms(StartupServices &s)
{
    CueListHooks &hooks = clist().hooks();
    hooks.cueSerial = [] {
        return comms().events().cueSerial();
    };
    hooks.deleteSerialEvents = [](int slot) {
        // The comma runs the deletion, drops any result and returns true to the hook.
        return comms().events().killcue(slot), true;
    };
    hooks.pasteSerialEvents = [](int a, int b) {
        return comms().events().pasteSerialCue(a, b), true;
    };
    hooks.updateSerial = [] {
        // This may be the first use of serial(), in which case the window is created here, hidden.
        serial().updateSerial();
        return true;
    };

    SerialEvents::Hooks &events = comms().events().hooks();
    events.expandedView = [] {
        return settings().general.expandedView != 0;
    };
    events.eventsChanged = [] {
        serial().updateEvents();
    };
    events.recentChanged = [] {
        serial().updateRecentList();
    };
    comms().ports().setLogSink([](const QString &line) { operationsLog().opEvent(line); });

    // The loader reports success in every case, also when the window was already loaded.
    s.serviceWindowLoaders[QStringLiteral("serial")].add(wiringorder::comms, [] {
        loadSerialWindow();
        return true;
    });
    // The window's widgets, hidden, while the splash waits; loading it fills them.
    s.buildDuringSecondWait.add(wiringorder::comms, [] { serial(); });
    s.mainWindowShown.add(wiringorder::comms, [] { installMenuCommands(); });
    ShowCommandHooks &show = showCommands().hooks();
    show.closeComms.add(wiringorder::comms, [] {
        comms().ports().closeSerial();
        comms().ports().closeTelnetAll();
    });
    show.showOpened.add(wiringorder::comms, afterShowOpened);

    // Closes the ports at exit even if no show command did so before. `qApp` must already exist
    // here, so the wiring has to run after the application object is made.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        comms().ports().closeSerial();
        comms().ports().closeTelnetAll();
    });
}

} // namespace kvx
