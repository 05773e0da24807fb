#include "platform/audio/decode/sndfile_library.h"

#include "platform/audio/decode/loaded_libraries.h"

#include <future>

namespace kvx::audio {

namespace {

// Its file name has ended in .so.1 since libsndfile 1.0.
const char *const kLibraries[] = { "libsndfile.so.1" };

const SndfileLibrary *load()
{
    static SndfileLibrary lib;
    LoadedLibraries libraries("libsndfile");
    if (!libraries.open(kLibraries))
        return nullptr;
    bool all = true;
#define KVX_SNDFILE_LOOKUP(name) all = libraries.find(#name, lib.name) && all;
    KVX_SNDFILE_FUNCTIONS(KVX_SNDFILE_LOOKUP)
#undef KVX_SNDFILE_LOOKUP
    return all ? &lib : nullptr;
}

} // namespace

const SndfileLibrary *SndfileLibrary::get()
{
    static const SndfileLibrary *const lib = load();
    return lib;
}

void SndfileLibrary::openAhead()
{
    // Kept until the program ends, whose statics wait for it.
    static std::future<void> ahead = std::async(std::launch::async, [] { get(); });
}

} // namespace kvx::audio
