#include "platform/midi/rtmidi_library.h"

#include "platform/audio/decode/loaded_libraries.h"

namespace kvx::midi {

namespace {

// The build's RtMidi; its C interface is in the same library.
const char *const kRtMidiLibraries[] = { KVX_RTMIDI_SONAME };

} // namespace

const RtMidiLibrary *RtMidiLibrary::get()
{
    return audio::functionTable<RtMidiLibrary>(
        "RtMidi", kRtMidiLibraries,
        [](const audio::LoadedLibraries &libraries, RtMidiLibrary &table) {
            bool found = true;
            KVX_RTMIDI_FUNCTIONS(KVX_FIND_FUNCTION)
            return found;
        });
}

} // namespace kvx::midi
