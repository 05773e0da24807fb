#include "platform/audio/decode/sndfile_library.h"

#include "platform/audio/decode/loaded_libraries.h"

namespace kvx::audio {

namespace {

// Its file name has ended in .so.1 since libsndfile 1.0.
const char *const kSndfileLibraries[] = { "libsndfile.so.1" };

} // namespace

const SndfileLibrary *SndfileLibrary::get()
{
    return functionTable<SndfileLibrary>(
        "libsndfile", kSndfileLibraries,
        [](const LoadedLibraries &libraries, SndfileLibrary &table) {
            bool found = true;
            KVX_SNDFILE_FUNCTIONS(KVX_FIND_FUNCTION)
            return found;
        });
}

void SndfileLibrary::openAhead()
{
    openOnWorker([] { get(); });
}

} // namespace kvx::audio
