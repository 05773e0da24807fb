#pragma once
// The machine link's messages: their texts as the master builds them, and the reading of
// what arrives on a link connection. Pure functions on 8-bit text; UI thread (any thread
// would do).
#include <QByteArray>
#include <QList>

namespace kvx::link {

enum class LinkKind {
    Unknown,
    Greeting, // "KVXMASTERLINK"
    Go, // "KVX11" + key
    Back, // "KVX12"
    Stop, // "KVX13"
    Restart, // "KVX14"
    DataOnly, // "KVX15" + key
    CueOther, // "KVX1" with another action character
    Chat, // "KVX2" + line
    CallAlert, // "KVX3"
    Nothing, // "KVX4"
    ShowSaved, // "KVX5"
    Reload, // "KVX6"
    TriggerPosition, // "KVX7" + list + position
    Unlock, // "KVX8", alone
};

struct LinkMessage
{
    LinkKind kind = LinkKind::Unknown;
    QByteArray text; // key, chat line, or the position text after the list digit
    int list = 0; // TriggerPosition
    int position = 0; // TriggerPosition
    bool valid = true; // false when a number could not be read
};

// One read from a link connection may hold several messages: the wire has no separator,
// so a new message starts wherever "KVX" is followed by a code character (1 to 8) or by
// "MASTERLINK". A chat line is the exception: its text is whatever the operator typed and
// may hold any code, so a chat runs to the end of the read and nothing in it is ever cut
// off as a command (a message glued behind a chat in one read is lost as chat text; that
// is the price of never firing from one).
//
// Text before the first code continues the connection's previous read. `chatOpen` says
// whether that read ended inside a chat: then the whole read is more of the chat's text
// and comes back as a chat line of its own; otherwise the text is a cut-off tail and
// stands alone (it matches nothing). `chatOpen` is updated for the next read.
QList<QByteArray> splitLinkMessages(const QByteArray &received, bool &chatOpen);
// The first read of a connection.
QList<QByteArray> splitLinkMessages(const QByteArray &received);

LinkMessage parseLinkMessage(const QByteArray &message);

QByteArray goMessage(const QByteArray &key);
QByteArray dataOnlyMessage(const QByteArray &key);
QByteArray triggerMessage(int list, int position);

inline const QByteArray kGreeting = QByteArrayLiteral("KVXMASTERLINK");
inline const QByteArray kFindMaster = QByteArrayLiteral("KVXFINDM");
inline const QByteArray kMasterLocation = QByteArrayLiteral("KVXMLOC:");

} // namespace kvx::link
