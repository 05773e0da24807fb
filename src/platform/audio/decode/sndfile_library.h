#pragma once
// libsndfile, opened the first time a file is read or written instead of when the program
// starts: with the codec libraries it brings (FLAC, Vorbis, Opus, MPEG) its loading and
// binding cost every start a few milliseconds, though an empty show reads no file. The
// audio engine's wiring opens it on a worker while the splash waits (`openAhead`), so a
// show's first file does not pay for it either. The functions the program calls, looked
// up once. Any thread, the audio threads too once it is open (a pointer read then).
#include "platform/audio/decode/loaded_libraries.h"

#include <sndfile.h>

namespace kvx::audio {

#define KVX_SNDFILE_FUNCTIONS(X)                                                                   \
    X(sf_open)                                                                                     \
    X(sf_open_fd)                                                                                  \
    X(sf_open_virtual)                                                                             \
    X(sf_close)                                                                                    \
    X(sf_command)                                                                                  \
    X(sf_readf_float)                                                                              \
    X(sf_writef_float)                                                                             \
    X(sf_seek)                                                                                     \
    X(sf_error)                                                                                    \
    X(sf_strerror)                                                                                 \
    X(sf_error_number)

struct SndfileLibrary
{
    KVX_SNDFILE_FUNCTIONS(KVX_FUNCTION_POINTER)

    // The library, opened on the first call; null when it cannot be (no file is then read
    // or written through it, and stderr says why once).
    static const SndfileLibrary *get();
    // Opens it on a worker thread now, for a program that will soon need it.
    static void openAhead();
};

// The open library, for a caller that holds a handle it opened (so it is open).
inline const SndfileLibrary &sndfile()
{
    return *SndfileLibrary::get();
}

} // namespace kvx::audio
