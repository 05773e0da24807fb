// Feeds arbitrary bytes to the machine link's reader as the reads of one connection (the
// input is cut into reads wherever it holds 0xFF): whatever the cuts, no chat text is ever
// taken for a command and nothing is lost between the reads. What comes out as chat is the
// chat text of the whole stream, everything else is the rest of it (chat codes and the CR
// LF that ends each chat aside, and the part of a chat line past its length limit), as a
// plain scan of the stream finds them.
#include "network/link/link_message.h"

#include <cstdlib>

namespace {

// The stream's chat text and its other bytes, by the rule alone: outside a chat, "KVX2"
// opens one (but not inside the greeting); inside, CR LF ends it.
void scan(const QByteArray &stream, QByteArray &chat, QByteArray &rest)
{
    bool inChat = false;
    qsizetype lineBytes = 0;
    for (qsizetype i = 0; i < stream.size();) {
        if (!inChat && stream.mid(i, 13) == "KVXMASTERLINK") {
            rest += stream.mid(i, 13);
            i += 13;
        } else if (!inChat && stream.mid(i, 4) == "KVX2") {
            inChat = true;
            lineBytes = 0;
            i += 4;
        } else if (inChat && stream.mid(i, 2) == "\r\n") {
            inChat = false;
            i += 2;
        } else if (!inChat) {
            rest += stream.at(i++);
        } else if (lineBytes++ < kvx::link::kMaxChatLineBytes) {
            chat += stream.at(i++);
        } else {
            ++i;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    kvx::link::LinkReadState state;
    QByteArray chat, rest;
    for (const QByteArray &received : input.split(char(0xFF))) {
        for (const QByteArray &message : kvx::link::splitLinkMessages(received, state)) {
            const kvx::link::LinkMessage m = kvx::link::parseLinkMessage(message);
            if (m.kind == kvx::link::LinkKind::TriggerPosition && m.valid
                && (m.list < 0 || m.position < 0))
                std::abort();
            if (m.kind == kvx::link::LinkKind::Chat)
                chat += m.text;
            else
                rest += message;
        }
    }
    // What the last read left for a next one.
    rest += state.held;
    if (state.heldCr && state.chatBytes < kvx::link::kMaxChatLineBytes)
        chat += '\r';
    QByteArray expectedChat, expectedRest;
    scan(QByteArray(input).replace(char(0xFF), QByteArray()), expectedChat, expectedRest);
    if (chat != expectedChat || rest != expectedRest)
        std::abort();
    return 0;
}
