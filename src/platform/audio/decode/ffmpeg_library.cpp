#include "platform/audio/decode/ffmpeg_library.h"

#include <cstdio>
#include <dlfcn.h>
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
    void *handles[std::size(kLibraries)] = {};
    for (size_t i = 0; i < std::size(kLibraries); ++i) {
        handles[i] = ::dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            std::fprintf(stderr, "kvxpro3: FFmpeg is not available: %s\n", ::dlerror());
            return false;
        }
    }
    const auto find = [&handles](const char *name) -> void * {
        for (void *h : handles)
            if (void *symbol = ::dlsym(h, name))
                return symbol;
        std::fprintf(stderr, "kvxpro3: FFmpeg is not available: no %s\n", name);
        return nullptr;
    };
    bool all = true;
#define KVX_FFMPEG_LOOKUP(name)                                                                    \
    lib.name = reinterpret_cast<decltype(lib.name)>(find(#name));                                  \
    all = all && lib.name;
    KVX_FFMPEG_FUNCTIONS(KVX_FFMPEG_LOOKUP)
#undef KVX_FFMPEG_LOOKUP
    // The handles stay open for the life of the program.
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
