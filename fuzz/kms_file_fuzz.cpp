// Feeds arbitrary bytes to the ".kms" sequence file reader: it must refuse or read them
// without a crash or an allocation the bytes do not justify; a refused file leaves the
// sequence as it was, and one it reads is written back and read again to the same records.
#include "midi/sequences/seq_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kvx;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    DynamicArray<SeqEvent> events;
    events.redim(2);
    events[1].comment = QStringLiteral("before");
    const DynamicArray<SeqEvent> before = events;
    if (!seqfile::decode(bytes, events)) {
        if (!(events.items() == before.items()))
            std::abort();
        return 0;
    }
    const QByteArray again = seqfile::encode(events);
    DynamicArray<SeqEvent> reread;
    // A text too long for its count cannot come from a file: every read one is written back.
    if (again.isEmpty() || !seqfile::decode(again, reread) || !(reread.items() == events.items()))
        std::abort();
    return 0;
}
