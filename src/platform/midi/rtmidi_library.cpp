#include "platform/midi/rtmidi_library.h"

namespace kvx::midi {

namespace {

// The build's RtMidi; its C interface is in the same library.
const char *const kRtMidiLibraries[] = { KVX_RTMIDI_SONAME };

} // namespace

const RtMidiLibrary *RtMidiLibrary::get()
{
    return KVX_FUNCTION_TABLE(RtMidiLibrary, "RtMidi", kRtMidiLibraries, KVX_RTMIDI_FUNCTIONS);
}

} // namespace kvx::midi
