#pragma once
// How the comms module plugs into the program: the cue list's hooks, the `serial` service
// window loaded at start-up, the Comms menu commands, the colour theme, the restart of the
// ports after a show is opened and their closing at exit. UI thread only.
namespace kvx {

struct StartupServices;
class SerialWindow;
class TelnetTerminalWindow;

// The serial event editor, created on first use.
SerialWindow &serial();
// The telnet terminal while it is loaded, else null.
TelnetTerminalWindow *telnetResponse();

void showSerialWindow();
void showTelnetTerminal();
void showCommsSetup();
void showSerialFavourites();

// Installs everything above into the start-up's services and the program's singletons.
void wireComms(StartupServices &services);

} // namespace kvx
