#include "platform/audio/decode/ffmpeg_library.h"

#include "platform/audio/decode/loaded_libraries.h"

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

const FfmpegLibrary *load()
{
    static FfmpegLibrary lib;
    LoadedLibraries libraries("FFmpeg");
    if (!libraries.open(kLibraries))
        return nullptr;
    bool all = true;
#define KVX_FFMPEG_LOOKUP(name) all = libraries.find(#name, lib.name) && all;
    KVX_FFMPEG_FUNCTIONS(KVX_FFMPEG_LOOKUP)
#undef KVX_FFMPEG_LOOKUP
    return all ? &lib : nullptr;
}

} // namespace

const FfmpegLibrary *FfmpegLibrary::get()
{
    static const FfmpegLibrary *const lib = load();
    return lib;
}

} // namespace kvx::audio
