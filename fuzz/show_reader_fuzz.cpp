// Feeds arbitrary bytes to the show file reader: it must refuse or read them without a
// crash, a hang or an allocation the bytes do not justify, and a refused file must leave
// the show as it was.
#include "show/show_file_reader.h"
#include "show_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using kvx::ShowFileReader;
    return kvx::fuzz::readAndCheck<ShowFileReader>(data, size, ShowFileReader::Result::Loaded);
}
