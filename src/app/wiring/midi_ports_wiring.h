#pragma once
// Plugs the MIDI ports into the program: start-up steps, the main window's MIDI menu
// commands and the shut-down. UI thread only.

namespace kvx {

struct StartupServices;

// Chains onto the start-up's service-window load (midiin; ports A and B open where the
// MIDI event window loads), the control-surface start (the inputs and the live-mixer
// output open), the opening of a show (ports A and B reopen), and the main window's
// creation (menu commands).
void wireMidiPorts(StartupServices &services);

} // namespace kvx
