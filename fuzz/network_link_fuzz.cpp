// Feeds arbitrary bytes, as one read from a link connection, to the machine link's reader:
// it must split and read them without a crash or a read out of bounds, and the pieces must
// add up to the bytes that came in.
#include "network/link/link_message.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray received(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray joined;
    for (const QByteArray &message : kvx::link::splitLinkMessages(received)) {
        const kvx::link::LinkMessage m = kvx::link::parseLinkMessage(message);
        if (m.kind == kvx::link::LinkKind::TriggerPosition && m.valid
            && (m.list < 0 || m.position < 0))
            std::abort();
        joined += message;
    }
    if (joined != received)
        std::abort();
    return 0;
}
