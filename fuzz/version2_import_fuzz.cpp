// Feeds arbitrary bytes to the version-2 show import: it must refuse or import them without
// a crash, a hang or an allocation the bytes do not justify, and a refused file must leave
// the show as it was.
#include "show/version2_import.h"
#include "show_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using kvx::Version2Import;
    return kvx::fuzz::readAndCheck<Version2Import>(data, size, Version2Import::Result::Imported);
}
