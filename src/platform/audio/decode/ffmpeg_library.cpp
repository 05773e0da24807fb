/*
 * Names four FFmpeg libraries by the major versions in their headers, and fills the function table
 * from them on the first call.
 */
#include "platform/audio/decode/ffmpeg_library.h"

namespace kvx::audio {

namespace {

// Adjacent literals join: "avutil" with major 60 gives "libavutil.so.60".
#define KVX_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)

// The very versions the program was built against.
const char *const kFfmpegLibraries[] = {
    KVX_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    KVX_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    KVX_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    KVX_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
};

} // namespace

const FfmpegLibrary *FfmpegLibrary::get()
{
    return KVX_FUNCTION_TABLE(FfmpegLibrary, "FFmpeg", kFfmpegLibraries, KVX_FFMPEG_FUNCTIONS);
}

} // namespace kvx::audio
