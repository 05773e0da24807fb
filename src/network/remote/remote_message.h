#pragma once
// The remote app's messages: "KVX", two digits and ":" as the code, a list digit, ":" and
// the payload. Reading is bounds-checked, since the text comes from the network. Any
// thread.
#include <QByteArray>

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

} // namespace kvx::remote
