#pragma once
// How the network service plugs into the start-up, the cue list, the trigger lists, the
// system switches and the main window's link indicator. UI thread only.
namespace kvx {

struct StartupServices;
class NetworkWindow;

// The messaging window, created on first use.
NetworkWindow &networkWindow();
void showNetworkWindow();

void wireNetwork(StartupServices &services);

} // namespace kvx
