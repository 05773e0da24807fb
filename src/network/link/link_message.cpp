#include "network/link/link_message.h"

#include <algorithm>
#include <utility>

namespace kvx::link {

namespace {

const QByteArray kChatCode = QByteArrayLiteral("KVX2");
// What ends a chat line on the wire.
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// Where a message starts at `i`: "KVX" and a code character, or the greeting.
bool startsMessage(const QByteArray &text, qsizetype i)
{
    if (text.mid(i, 3) != "KVX" || i + 3 >= text.size())
        return false;
    const char code = text.at(i + 3);
    if (code >= '1' && code <= '8')
        return true;
    return text.mid(i, kGreeting.size()) == kGreeting;
}

bool isChat(const QByteArray &text, qsizetype i)
{
    return text.mid(i, kChatCode.size()) == kChatCode;
}

// A non-negative decimal integer with nothing else; -1 for anything else.
int readCount(const QByteArray &digits)
{
    if (digits.isEmpty() || digits.size() > 9)
        return -1;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// How many characters at the end of `message` (the last of a read) begin a chat code or the
// greeting without completing it; never any of the message's own code.
qsizetype cutCodeLength(const QByteArray &message)
{
    qsizetype own = 0;
    if (message.startsWith(kGreeting))
        own = kGreeting.size();
    else if (startsMessage(message, 0))
        own = 4;
    for (qsizetype n = std::min(message.size() - own, kGreeting.size() - 1); n > 0; --n) {
        const QByteArray tail = message.right(n);
        if (kGreeting.startsWith(tail) || kChatCode.startsWith(tail))
            return n;
    }
    return 0;
}

} // namespace

QList<QByteArray> splitLinkMessages(const QByteArray &input, LinkReadState &state, int64_t nowMs)
{
    const bool paused = state.lastReadMs >= 0 && nowMs - state.lastReadMs >= kChatPauseMs;
    if (!input.isEmpty())
        state.lastReadMs = nowMs;
    const QByteArray received = std::exchange(state.held, QByteArray()) + input;
    QList<QByteArray> messages;
    // The chat text from `from` up to its CR LF, or up to `stopAt` where it ends without
    // one, or to the read's end, the chat staying open; returns where the next message
    // starts.
    const auto takeChat = [&](qsizetype from, QByteArray text, qsizetype stopAt) {
        const qsizetype end = received.indexOf(kLineEnd, from);
        qsizetype to = end < 0 ? received.size() : end;
        const bool stopped = stopAt >= 0 && stopAt < to;
        if (stopped)
            to = stopAt;
        text += received.mid(from, to - from);
        const bool ended = end >= 0 && !stopped;
        if (ended)
            state.peerEndsChats = true;
        state.chatOpen = !ended && !stopped;
        state.heldCr = state.chatOpen && text.endsWith('\r');
        if (state.heldCr)
            text.chop(1);
        // A line longer than anyone types is cut: what a peer pours in stays bounded.
        text.truncate(std::max<qsizetype>(0, kMaxChatLineBytes - state.chatBytes));
        state.chatBytes += text.size();
        if (!text.isEmpty())
            messages.append(kChatCode + text);
        return ended ? end + kLineEnd.size() : to;
    };
    qsizetype start = 0;
    if (state.chatOpen && !received.isEmpty()) {
        // A CR held back from the last read ends the chat when this one opens with its LF.
        const bool heldCr = std::exchange(state.heldCr, false);
        // After a pause the chat of a peer that never ends one has been sent whole: it ends
        // where this read's first message begins.
        qsizetype stopAt = -1;
        if (paused && !state.peerEndsChats) {
            stopAt = 0;
            while (stopAt < received.size() && !startsMessage(received, stopAt))
                ++stopAt;
            if (stopAt == received.size())
                stopAt = -1;
        }
        if (heldCr && received.startsWith('\n')) {
            state.chatOpen = false;
            start = 1;
        } else if (stopAt == 0) {
            state.chatOpen = false;
        } else {
            start = takeChat(0, heldCr ? QByteArrayLiteral("\r") : QByteArray(), stopAt);
        }
    }
    while (start < received.size()) {
        if (isChat(received, start)) {
            state.chatBytes = 0;
            start = takeChat(start + kChatCode.size(), QByteArray(), -1);
            continue;
        }
        // The greeting's last "K" begins no code: it is the greeting's own.
        qsizetype next
            = start + (received.mid(start, kGreeting.size()) == kGreeting ? kGreeting.size() : 1);
        while (next < received.size() && !startsMessage(received, next))
            ++next;
        QByteArray message = received.mid(start, next - start);
        if (next == received.size()) {
            // Keys, numbers and tails never hold these characters: they begin the next read.
            state.held = message.right(cutCodeLength(message));
            message.chop(state.held.size());
        }
        if (!message.isEmpty())
            messages.append(message);
        start = next;
    }
    return messages;
}

QList<QByteArray> splitLinkMessages(const QByteArray &received)
{
    LinkReadState state;
    return splitLinkMessages(received, state);
}

QByteArray chatMessage(const QByteArray &line)
{
    QByteArray text = line;
    text.replace('\r', ' ').replace('\n', ' ');
    return kChatCode + text + kLineEnd;
}

LinkMessage parseLinkMessage(const QByteArray &message)
{
    LinkMessage m;
    if (message == kGreeting) {
        m.kind = LinkKind::Greeting;
        return m;
    }
    if (message.size() < 4 || !message.startsWith("KVX"))
        return m;
    switch (message.at(3)) {
    case '1': {
        m.text = message.mid(5);
        const char action = message.size() > 4 ? message.at(4) : '\0';
        switch (action) {
        case '1':
            m.kind = LinkKind::Go;
            break;
        case '2':
            m.kind = LinkKind::Back;
            break;
        case '3':
            m.kind = LinkKind::Stop;
            break;
        case '4':
            m.kind = LinkKind::Restart;
            break;
        case '5':
            m.kind = LinkKind::DataOnly;
            break;
        default:
            m.kind = LinkKind::CueOther;
        }
        break;
    }
    case '2':
        m.kind = LinkKind::Chat;
        m.text = message.mid(4);
        break;
    case '3':
        m.kind = LinkKind::CallAlert;
        break;
    case '4':
        m.kind = LinkKind::Nothing;
        break;
    case '5':
        m.kind = LinkKind::ShowSaved;
        break;
    case '6':
        m.kind = LinkKind::Reload;
        break;
    case '7':
        m.kind = LinkKind::TriggerPosition;
        m.text = message.mid(5);
        m.list = message.size() > 4 ? readCount(message.mid(4, 1)) : -1;
        m.position = readCount(m.text);
        m.valid = m.list >= 0 && m.position >= 0;
        break;
    case '8':
        // Only the bare code unlocks; anything after it is some other text.
        if (message.size() == 4)
            m.kind = LinkKind::Unlock;
        break;
    default:
        break;
    }
    return m;
}

QByteArray goMessage(const QByteArray &key)
{
    return QByteArrayLiteral("KVX11") + key;
}

QByteArray dataOnlyMessage(const QByteArray &key)
{
    return QByteArrayLiteral("KVX15") + key;
}

QByteArray triggerMessage(int list, int position)
{
    return QByteArrayLiteral("KVX7") + QByteArray::number(list) + QByteArray::number(position);
}

} // namespace kvx::link
