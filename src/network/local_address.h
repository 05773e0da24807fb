#pragma once
// The address this machine is reached at through a socket bound to `bound`, as the
// operator is shown it: the bound address itself, or for a socket bound to every interface
// the first non-loopback IPv4 address of the machine. UI thread.
#include <QHostAddress>
#include <QString>

namespace kvx {

QString shownLocalAddress(const QHostAddress &bound);

// Addresses read off sockets may come as IPv4-mapped IPv6: the IPv4 address then, to compare
// and show them as IPv4.
QHostAddress plainAddress(const QHostAddress &address);

} // namespace kvx
