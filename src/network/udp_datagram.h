#pragma once
// Reading one waiting datagram whole, with its source, as both UDP inputs of the network
// module do. UI thread (the socket's thread).
#include <QByteArray>
#include <QHostAddress>
#include <QUdpSocket>

#include <optional>

namespace kvx {

// The next datagram, or nothing when the read failed.
inline std::optional<QByteArray> readDatagram(QUdpSocket &socket, QHostAddress &source)
{
    QByteArray datagram(qMax<qint64>(socket.pendingDatagramSize(), 0), '\0');
    const qint64 got = socket.readDatagram(datagram.data(), datagram.size(), &source);
    if (got < 0)
        return std::nullopt;
    datagram.truncate(got);
    return datagram;
}

} // namespace kvx
