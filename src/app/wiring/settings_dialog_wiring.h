#pragma once
// Plugs the settings dialog, the system lock and the output switches into the main window:
// its menu commands, its Messaging entry, its colour theme and its toolbar pictures.
// UI thread only.

namespace kvx {

class LockWindow;

// Installs the menu commands "mnuSettings", "mnuLockSystem" and "mnuSetLockPass".
void wireSettingsAndLock();

// Locks the system (the menu's Lock System, the system command "LKS"): shows the lock
// window over the main window and returns; does nothing while it is already shown.
// Returns the window.
LockWindow *showSystemLock();

} // namespace kvx
