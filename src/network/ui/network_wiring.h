#pragma once
// How the network service plugs into the start-up, the cue list, the trigger lists, the
// system switches and the main window's link indicator. UI thread only.
namespace kvx {

struct StartupServices;

void wireNetwork(StartupServices &services);

} // namespace kvx
