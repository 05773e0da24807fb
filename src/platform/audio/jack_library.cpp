#include "platform/audio/jack_library.h"

#include "platform/audio/decode/loaded_libraries.h"

namespace kvx::audio {

namespace {

// The JACK 1 and JACK 2 client libraries share this name and these functions.
const char *const kJackLibraries[] = { "libjack.so.0" };

} // namespace

const JackLibrary *JackLibrary::get()
{
    return functionTable<JackLibrary>("libjack", kJackLibraries,
                                      [](const LoadedLibraries &libraries, JackLibrary &table) {
                                          bool found = true;
                                          KVX_JACK_FUNCTIONS(KVX_FIND_FUNCTION)
                                          return found;
                                      });
}

void JackLibrary::openAhead()
{
    openOnWorker([] { get(); });
}

} // namespace kvx::audio
