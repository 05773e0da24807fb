/*
 * Reduces socket addresses to IPv4 where they have such a form and picks the one to show.
 */
#include "network/local_address.h"

#include <QNetworkInterface>

namespace kvx {

QHostAddress plainAddress(const QHostAddress &address)
{
    bool ok = false;
    // An address without an IPv4 form leaves `ok` false and is returned unchanged.
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4) : address;
}

QString shownLocalAddress(const QHostAddress &bound)
{
    if (bound != QHostAddress::AnyIPv4 && bound != QHostAddress::Any
        && bound != QHostAddress::AnyIPv6)
        return plainAddress(bound).toString();
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    }
    // Without such an interface, loopback is shown.
    return QHostAddress(QHostAddress::LocalHost).toString();
}

} // namespace kvx
