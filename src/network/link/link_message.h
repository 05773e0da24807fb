#pragma once
// The machine link's messages: their texts as the master builds them, and the reading of
// what arrives on a link connection. Pure functions on 8-bit text; UI thread (any thread
// would do).
#include <QByteArray>
#include <QList>

#include <cstdint>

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

// The longest chat line passed on; the rest of a longer one, up to its CR LF, is dropped.
inline constexpr qsizetype kMaxChatLineBytes = 1000;
// A read that comes this long after the one before it was not cut from the same write:
// TCP delivers the pieces of one write within milliseconds.
inline constexpr int64_t kChatPauseMs = 300;

// What a connection's earlier reads left open: a chat line whose CR LF has not come yet.
struct LinkReadState
{
    bool chatOpen = false;
    qsizetype chatBytes = 0; // of the open chat's text passed on so far
    // The peer has ended a chat with CR LF: its chats always end so, and a pause inside one
    // is only the stream's doing.
    bool peerEndsChats = false;
    int64_t lastReadMs = -1; // when the last read came (the caller's clock)
    bool heldCr = false; // the open chat's last read ended on a CR, held back from its text
    // The last read ended on the first characters of a code ("KV", "KVXMAST" ...), kept
    // to go before the next read, so that a chat or the greeting cut there is still one.
    QByteArray held;
};

// One read from a link connection may hold several messages. The wire has no separator
// for commands, so a new message starts wherever "KVX" is followed by a code character
// (1 to 8) or by "MASTERLINK". A chat line is text typed on one line, which may hold any
// code: it ends at its CR LF and nowhere else, so nothing in it is ever cut off as a
// command and a message behind it in the same read is still obeyed. A chat whose CR LF
// has not arrived stays open across reads: each later read is more of its text up to the
// CR LF, whatever it begins with. Every piece of chat text comes back as "KVX2" and the
// piece, without the CR LF (a chat cut by the stream shows as several lines).
//
// A peer that ends no chat with CR LF (an older version) leaves its chats open: what it
// sends right after a chat line is taken as more of that line. Once a read comes after a
// pause (`nowMs`, on the caller's clock, at least kChatPauseMs after the last read), such a
// chat ends at the first message start or CR LF of that read, so a command sent a moment
// later is a command again. A peer that has ended a chat with CR LF keeps its chats open
// across pauses. Only the first kMaxChatLineBytes of a chat line are passed on.
//
// Text before the first code of a read with no chat open is a cut-off tail and stands
// alone (it matches nothing). `state` is updated for the next read.
//
// A command has no end on the wire, so one that the stream cuts is lost as before; a chat
// or the greeting whose code the stream cuts is held together.
QList<QByteArray> splitLinkMessages(const QByteArray &received, LinkReadState &state,
                                    int64_t nowMs = 0);
// The first read of a connection.
QList<QByteArray> splitLinkMessages(const QByteArray &received);

// The chat message of a line as it goes on the wire: "KVX2", the line (any CR or LF in it
// made a blank, so it cannot end early) and CR LF.
QByteArray chatMessage(const QByteArray &line);

LinkMessage parseLinkMessage(const QByteArray &message);

QByteArray goMessage(const QByteArray &key);
QByteArray dataOnlyMessage(const QByteArray &key);
QByteArray triggerMessage(int list, int position);

inline const QByteArray kGreeting = QByteArrayLiteral("KVXMASTERLINK");
inline const QByteArray kFindMaster = QByteArrayLiteral("KVXFINDM");
inline const QByteArray kMasterLocation = QByteArrayLiteral("KVXMLOC:");

} // namespace kvx::link
