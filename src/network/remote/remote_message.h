#pragma once
// The remote app's messages: "KVX", two digits and ":" as the code, a list digit, ":" and
// the payload. Reading is bounds-checked, since the text comes from the network. Any
// thread.
#include <QByteArray>
#include <QList>

#include <optional>

namespace kvx::remote {

struct RemoteMessage
{
    QByteArray code; // "KVX14:"
    int list = 0; // the seventh character
    QByteArray payload; // from the ninth character
};

// Nothing for a text shorter than eight characters or whose seventh is not a digit.
std::optional<RemoteMessage> parseRemoteMessage(const QByteArray &text);

QByteArray remoteMessage(const char *code, int list, const QByteArray &payload);

// One read may hold several messages, and TCP may cut one: the read is split where "KVX",
// two digits and ":" begin a message. `held` is what the last read left for this one (a
// message whose first eight characters have not all come, or the first characters of a
// message start at the end of a message other than a login), which goes before this read;
// it is updated for the next. Text before the first message start stands alone.
QList<QByteArray> splitRemoteMessages(const QByteArray &received, QByteArray &held);

} // namespace kvx::remote
