#pragma once
// The program's single network service: the machine link and the OSC sockets, created on
// first use. UI thread only.
#include <QString>

namespace kvx {

class CueList;
class MachineLink;
class OscLink;

MachineLink &machineLink();
OscLink &oscLink();

// The cue's index for a machine-link key ("Q" and the cue number with two decimals) in
// the show's running order; -1 when no row carries it.
int cueIndexForLinkKey(const CueList &list, const QString &key);

} // namespace kvx
