// Feeds arbitrary bytes to the peak file reader: it must refuse or read them without a
// crash or an allocation the bytes do not justify; a refused file leaves the data as they
// were, and one it reads is written back and read again to the same data.
#include "audio/engine/peak_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kvx;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    PeakFileData read;
    read.header.audioPath = QStringLiteral("before");
    const PeakFileData before = read;
    QString why;
    if (!PeakFile::decode(bytes, read, &why)) {
        if (!(read == before) || why.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray again = PeakFile::encode(read);
    PeakFileData reread;
    if (again.isEmpty() || !PeakFile::decode(again, reread))
        std::abort();
    // The magic is kept as it came; everything else reads back the same.
    reread.header.magic = read.header.magic;
    if (!(reread == read))
        std::abort();
    return 0;
}
