#include "platform/audio/alsa_library.h"

#include "platform/audio/decode/loaded_libraries.h"

namespace kvx::audio {

namespace {

const char *const kAlsaLibraries[] = { "libasound.so.2" };

} // namespace

const AlsaLibrary *AlsaLibrary::get()
{
    return functionTable<AlsaLibrary>("libasound", kAlsaLibraries,
                                      [](const LoadedLibraries &libraries, AlsaLibrary &table) {
                                          bool found = true;
                                          KVX_ALSA_FUNCTIONS(KVX_FIND_FUNCTION)
                                          return found;
                                      });
}

} // namespace kvx::audio
