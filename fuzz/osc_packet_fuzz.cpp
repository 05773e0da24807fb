// Feeds arbitrary bytes, as one OSC datagram, to both readers and routes what they accept
// through the address table with every operation empty: no crash, no read out of bounds.
#include "network/osc/osc_dispatch.h"
#include "network/osc/osc_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    static const kvx::OscDispatch dispatch;
    if (const auto m = kvx::osc::parsePacket(datagram))
        dispatch.route(*m);
    if (const auto m = kvx::osc::parseText(datagram))
        dispatch.route(*m);
    return 0;
}
