#pragma once
// How the triggers module plugs into the program: the cue list's hooks, the `sysCommand`
// and `extTrig` service windows loaded at start-up, their View menu commands, the colour
// theme and the refresh after a show is opened. UI thread only.
namespace kvx {

struct StartupServices;
class SysCommandWindow;
class TriggerListWindow;

// The service windows, created on first use.
SysCommandWindow &sysCommand();
TriggerListWindow &extTrig();

void showSysCommandWindow();
void showTriggerListWindow();

// Installs everything above into the start-up's services and the program's singletons.
void wireTriggers(StartupServices &services);

} // namespace kvx
