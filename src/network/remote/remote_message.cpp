#include "network/remote/remote_message.h"

namespace kvx::remote {

std::optional<RemoteMessage> parseRemoteMessage(const QByteArray &text)
{
    if (text.size() < 8)
        return std::nullopt;
    const char digit = text.at(6);
    if (digit < '0' || digit > '9')
        return std::nullopt;
    RemoteMessage m;
    m.code = text.left(6);
    m.list = digit - '0';
    m.payload = text.mid(8);
    return m;
}

QByteArray remoteMessage(const char *code, int list, const QByteArray &payload)
{
    return QByteArray(code) + QByteArray::number(list) + ':' + payload;
}

} // namespace kvx::remote
