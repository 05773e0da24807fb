/*
 * Passes libasound's file name and function list to the macro that supplies the table.
 */
#include "platform/audio/alsa_library.h"

namespace kvx::audio {

namespace {

const char *const kAlsaLibraries[] = { "libasound.so.2" };

} // namespace

const AlsaLibrary *AlsaLibrary::get()
{
    return KVX_FUNCTION_TABLE(AlsaLibrary, "libasound", kAlsaLibraries, KVX_ALSA_FUNCTIONS);
}

} // namespace kvx::audio
