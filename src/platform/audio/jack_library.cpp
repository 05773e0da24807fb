#include "platform/audio/jack_library.h"

namespace kvx::audio {

namespace {

// The JACK 1 and JACK 2 client libraries share this name and these functions.
const char *const kJackLibraries[] = { "libjack.so.0" };

} // namespace

const JackLibrary *JackLibrary::get()
{
    return KVX_FUNCTION_TABLE(JackLibrary, "libjack", kJackLibraries, KVX_JACK_FUNCTIONS);
}

} // namespace kvx::audio
