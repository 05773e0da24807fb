// Feeds arbitrary bytes, as one read from the remote app, to the message reader: it must
// read or refuse them without a crash or a read out of bounds, and what it reads must be
// the text it was given.
#include "network/remote/remote_message.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto m = kvx::remote::parseRemoteMessage(text);
    if (m
        && (m->list < 0 || m->list > 9 || m->code != text.left(6)
            || text.at(6) != char('0' + m->list) || m->payload != text.mid(8)))
        std::abort();
    return 0;
}
