#pragma once
// Plugs the MSC module into the program: its service window `MSC` loaded hidden at
// start-up, the cue list's fire and refresh hooks, the menu commands "MIDI Show Control"
// and "Machine Control", and the colour theme. UI thread only.
class QString;

namespace kvx {

struct StartupServices;
class MscWindow;
class MachineControlWindow;

void wireMscModule(StartupServices &services);

// The editor window, created (hidden) on first use.
MscWindow &mscWindow();
// The transport panel while it exists, else null.
MachineControlWindow *machineControlWindow();

// The menu commands: show the window, set its visible flag, tick the item, focus it.
void mnuShowControl_Click();
void mnuMachineControl_Click();

} // namespace kvx
