#pragma once
// Connects the shell's core commands to the main window: the File menu's show commands,
// the window and view commands, the cue commands the cue list answers, the layout's
// menu side, auto-save, Quit and the close of the window, the termination signals, and
// the one message for commands whose module is not built. UI thread only.
#include <QStringList>
#include <functional>

namespace kvx {

class MainWindow;

// Installs the shell's commands and hooks into `main` (the program's main window).
void installShellCommands(MainWindow &main);

// Gives every menu item that still has no command its window command (it opens the window
// its module registered) or else the "not available in this version" message. Run after
// every module has installed its commands. Returns the items that say they are not
// available: none in a sound build.
QStringList installUnavailableCommands(MainWindow &main);

// The start-up check: ids given to setClickHandler that name no menu item, and menu items
// that run a command but have none. Both empty in a sound build.
QStringList misspeltCommandIds(const MainWindow &main);
QStringList itemsWithoutCommand(const MainWindow &main);

// What "Delete Event" of the cue list's event pop-up runs once the operator confirms: the
// cue list fills it. Until then the confirmed command says it is not available.
void setDeleteEventAction(std::function<void()> deleteEvent);

// SIGTERM, SIGINT and SIGHUP end the program from whichever event loop of the UI thread
// runs (a modal box's too): the recovery backup where one is due, the shut-down (settings
// written), then the process ends at once. Signals caught since
// TerminationSignals::catchEarly() are acted on as soon as an event loop runs.
void installTerminationSignals();

} // namespace kvx
