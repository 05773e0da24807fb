#include "platform/audio/decode/ffmpeg_library.h"

#include "platform/audio/decode/loaded_libraries.h"

#include <mutex>

namespace kvx::audio {

namespace {

#define KVX_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)

// The very versions the program was built against.
const char *const kLibraries[] = {
    KVX_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    KVX_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    KVX_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    KVX_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
};

bool open(FfmpegLibrary &lib)
{
    LoadedLibraries libraries("FFmpeg");
    if (!libraries.open(kLibraries))
        return false;
    bool all = true;
#define KVX_FFMPEG_LOOKUP(name) all = libraries.find(#name, lib.name) && all;
    KVX_FFMPEG_FUNCTIONS(KVX_FFMPEG_LOOKUP)
#undef KVX_FFMPEG_LOOKUP
    return all;
}

} // namespace

const FfmpegLibrary *FfmpegLibrary::get()
{
    static FfmpegLibrary lib;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] { loaded = open(lib); });
    return loaded ? &lib : nullptr;
}

} // namespace kvx::audio
