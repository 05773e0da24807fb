#include "network/remote/remote_message.h"

#include <algorithm>

namespace kvx::remote {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "KVX", two digits, ":" at `i`.
bool startsMessage(const QByteArray &text, qsizetype i)
{
    return i + 6 <= text.size() && text.mid(i, 3) == "KVX" && isDigit(text.at(i + 3))
        && isDigit(text.at(i + 4)) && text.at(i + 5) == ':';
}

// Whether `tail` can be the first characters of "KVXdd:d:", shorter than `longest`.
bool beginsHeader(const QByteArray &tail, qsizetype longest = 8)
{
    static const char pattern[] = "KVX##:#:";
    if (tail.isEmpty() || tail.size() >= longest)
        return false;
    for (qsizetype i = 0; i < tail.size(); ++i) {
        const char want = pattern[i];
        if (want == '#' ? !isDigit(tail.at(i)) : tail.at(i) != want)
            return false;
    }
    return true;
}

} // namespace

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

QList<QByteArray> splitRemoteMessages(const QByteArray &input, QByteArray &held)
{
    const QByteArray received = held + input;
    held.clear();
    QList<QByteArray> messages;
    qsizetype start = 0;
    while (start < received.size()) {
        qsizetype next = start + 1;
        while (next < received.size() && !startsMessage(received, next))
            ++next;
        QByteArray message = received.mid(start, next - start);
        if (next == received.size()) {
            if (beginsHeader(message)) {
                held = message;
                break;
            }
            // A message start cut by the stream: "K" to "KVXdd" at the end go before the
            // next read. Not from a password, which may end in anything.
            if (!message.startsWith("KVX11:")) {
                for (qsizetype n = std::min<qsizetype>(5, message.size() - 1); n > 0; --n) {
                    if (beginsHeader(message.right(n), 6)) {
                        held = message.right(n);
                        message.chop(n);
                        break;
                    }
                }
            }
        }
        messages.append(message);
        start = next;
    }
    return messages;
}

} // namespace kvx::remote
