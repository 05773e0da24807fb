#include "platform/audio/decode/sndfile_library.h"

namespace kvx::audio {

namespace {

// Its file name has ended in .so.1 since libsndfile 1.0.
const char *const kSndfileLibraries[] = { "libsndfile.so.1" };

} // namespace

const SndfileLibrary *SndfileLibrary::get()
{
    return KVX_FUNCTION_TABLE(SndfileLibrary, "libsndfile", kSndfileLibraries,
                              KVX_SNDFILE_FUNCTIONS);
}

void SndfileLibrary::openAhead()
{
    openOnWorker([] { get(); });
}

} // namespace kvx::audio
