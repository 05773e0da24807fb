#pragma once
// Puts the output switches on the main window's toolbar and into the modules that test
// them (MIDI out, MIDI in, serial/network out), and gives the system commands and the
// toolbar's remaining buttons their commands. Called once at start-up, UI thread.

namespace kvx {

void wireOutputSwitches();

} // namespace kvx
