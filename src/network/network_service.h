#pragma once
// The program's single network services: the machine link, the OSC sockets and the
// remote-app server, created on
// first use. UI thread only.
#include <QString>

namespace kvx {

class ChatConsole;
class ControlSurfaceBridge;
class CueList;
class MachineLink;
class OscLink;
class RemoteServer;

MachineLink &machineLink();
OscLink &oscLink();
RemoteServer &remoteServer();
ControlSurfaceBridge &remoteControl();
ChatConsole &chatConsole();

// The cue's index for a machine-link key ("Q" and the cue number with two decimals) in
// the show's running order; -1 when no row carries it.
int cueIndexForLinkKey(const CueList &list, const QString &key);

} // namespace kvx
