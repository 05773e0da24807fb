#pragma once
// libasound, opened the first time the ALSA devices are listed or one is opened, instead
// of when the program starts. The audio engine's wiring asks for the devices while the
// splash waits, which opens it there. The functions the program calls, looked
// up once. Any thread, the device's writer too once it is open (a pointer read then).
#include "platform/audio/decode/loaded_libraries.h"

#include <alsa/asoundlib.h>

namespace kvx::audio {

#define KVX_ALSA_FUNCTIONS(X)                                                                      \
    X(snd_device_name_free_hint)                                                                   \
    X(snd_device_name_get_hint)                                                                    \
    X(snd_device_name_hint)                                                                        \
    X(snd_lib_error_set_handler)                                                                   \
    X(snd_pcm_close)                                                                               \
    X(snd_pcm_drop)                                                                                \
    X(snd_pcm_hw_params)                                                                           \
    X(snd_pcm_hw_params_any)                                                                       \
    X(snd_pcm_hw_params_get_buffer_size)                                                           \
    X(snd_pcm_hw_params_get_period_size)                                                           \
    X(snd_pcm_hw_params_set_access)                                                                \
    X(snd_pcm_hw_params_set_buffer_size_near)                                                      \
    X(snd_pcm_hw_params_set_channels_near)                                                         \
    X(snd_pcm_hw_params_set_format)                                                                \
    X(snd_pcm_hw_params_set_period_size_near)                                                      \
    X(snd_pcm_hw_params_set_rate)                                                                  \
    X(snd_pcm_hw_params_sizeof)                                                                    \
    X(snd_pcm_open)                                                                                \
    X(snd_pcm_prepare)                                                                             \
    X(snd_pcm_recover)                                                                             \
    X(snd_pcm_sw_params)                                                                           \
    X(snd_pcm_sw_params_current)                                                                   \
    X(snd_pcm_sw_params_set_avail_min)                                                             \
    X(snd_pcm_sw_params_set_start_threshold)                                                       \
    X(snd_pcm_sw_params_sizeof)                                                                    \
    X(snd_pcm_type)                                                                                \
    X(snd_pcm_writei)

struct AlsaLibrary
{
    KVX_ALSA_FUNCTIONS(KVX_FUNCTION_POINTER)

    // The library, opened on the first call; null when it cannot be (no device is then
    // listed or opened, and stderr says why once).
    static const AlsaLibrary *get();
};

// The open library, for a caller that holds a device it opened (so it is open).
inline const AlsaLibrary &alsa()
{
    return *AlsaLibrary::get();
}

} // namespace kvx::audio
