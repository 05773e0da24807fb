#pragma once
// RtMidi, opened when the MIDI back end is chosen instead of when the program starts: it
// brings libjack and libasound, whose loading and binding cost every start, and a machine
// without the ALSA sequencer never uses it. Through RtMidi's C interface, whose functions
// can be looked up by name. The MIDI wiring chooses on a worker while the splash waits
// (`openMidiLibraryAhead`). Any thread once open.
#include "platform/audio/decode/loaded_libraries.h"

#include <rtmidi/rtmidi_c.h>

namespace kvx::midi {

#define KVX_RTMIDI_FUNCTIONS(X)                                                                    \
    X(rtmidi_get_compiled_api)                                                                     \
    X(rtmidi_open_port)                                                                            \
    X(rtmidi_open_virtual_port)                                                                    \
    X(rtmidi_close_port)                                                                           \
    X(rtmidi_get_port_count)                                                                       \
    X(rtmidi_get_port_name)                                                                        \
    X(rtmidi_in_create)                                                                            \
    X(rtmidi_in_free)                                                                              \
    X(rtmidi_in_set_callback)                                                                      \
    X(rtmidi_in_cancel_callback)                                                                   \
    X(rtmidi_in_ignore_types)                                                                      \
    X(rtmidi_out_create)                                                                           \
    X(rtmidi_out_free)                                                                             \
    X(rtmidi_out_send_message)

struct RtMidiLibrary
{
    KVX_RTMIDI_FUNCTIONS(KVX_FUNCTION_POINTER)

    // The library, opened on the first call; null when it cannot be (no ALSA port is then
    // made, and stderr says why once).
    static const RtMidiLibrary *get();
};

// The open library, for a caller that holds a client it made (so it is open).
inline const RtMidiLibrary &rtmidi()
{
    return *RtMidiLibrary::get();
}

} // namespace kvx::midi
