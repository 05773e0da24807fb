#pragma once
// libjack, opened the first time a JACK client is wanted instead of when the program
// starts: with the database library it brings, its loading and binding cost every start,
// though a show on ALSA never connects to a server. It is opened while the splash waits, by
// the audio engine's device questions or the MIDI wiring's worker (`openMidiLibraryAhead`).
// The functions the program calls, looked up once. Any thread, the process callbacks too
// once it is open (a pointer read then).
#include "platform/audio/decode/loaded_libraries.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

namespace kvx::audio {

#define KVX_JACK_FUNCTIONS(X)                                                                      \
    X(jack_activate)                                                                               \
    X(jack_client_close)                                                                           \
    X(jack_client_open)                                                                            \
    X(jack_connect)                                                                                \
    X(jack_deactivate)                                                                             \
    X(jack_frame_time)                                                                             \
    X(jack_free)                                                                                   \
    X(jack_get_buffer_size)                                                                        \
    X(jack_get_client_name)                                                                        \
    X(jack_get_ports)                                                                              \
    X(jack_get_sample_rate)                                                                        \
    X(jack_get_time)                                                                               \
    X(jack_get_uuid_for_client_name)                                                               \
    X(jack_is_realtime)                                                                            \
    X(jack_last_frame_time)                                                                        \
    X(jack_midi_clear_buffer)                                                                      \
    X(jack_midi_event_get)                                                                         \
    X(jack_midi_event_reserve)                                                                     \
    X(jack_midi_get_event_count)                                                                   \
    X(jack_on_shutdown)                                                                            \
    X(jack_port_by_name)                                                                           \
    X(jack_port_get_buffer)                                                                        \
    X(jack_port_get_latency_range)                                                                 \
    X(jack_port_name)                                                                              \
    X(jack_port_register)                                                                          \
    X(jack_port_unregister)                                                                        \
    X(jack_ringbuffer_create)                                                                      \
    X(jack_ringbuffer_free)                                                                        \
    X(jack_ringbuffer_peek)                                                                        \
    X(jack_ringbuffer_read)                                                                        \
    X(jack_ringbuffer_read_advance)                                                                \
    X(jack_ringbuffer_read_space)                                                                  \
    X(jack_ringbuffer_write)                                                                       \
    X(jack_ringbuffer_write_space)                                                                 \
    X(jack_set_buffer_size)                                                                        \
    X(jack_set_port_registration_callback)                                                         \
    X(jack_set_process_callback)                                                                   \
    X(jack_set_thread_init_callback)                                                               \
    X(jack_set_xrun_callback)                                                                      \
    X(jack_time_to_frames)

struct JackLibrary
{
    KVX_JACK_FUNCTIONS(KVX_FUNCTION_POINTER)

    // The library, opened on the first call; null when it cannot be (no client is then
    // made, and stderr says why once).
    static const JackLibrary *get();
};

// The open library, for a caller that holds a client, a port or a ring it made (so it is
// open).
inline const JackLibrary &jack()
{
    return *JackLibrary::get();
}

} // namespace kvx::audio
