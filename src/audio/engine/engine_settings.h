#pragma once
// The audio settings the engine works with, copied from the stored audio settings each
// time the audio system starts or restarts (codes out of range corrected). Plain data;
// UI thread.
#include <cstdint>

namespace kvx {

struct AudioSettings;

struct EngineSettings
{
    int16_t activeDriverType = 0; // 0 "Windows Soundsystem" (ALSA), 1 "ASIO" (JACK)
    float activeSampleRate = 44100.f;
    int16_t activeBufferSize = 1; // 1, 2 or 4 seconds of playback buffer
    int16_t activeAsioFileBuffer = 3; // file read-ahead code 1..5
    int16_t activeAsioBufferSize = 4; // JACK period code 1..7 (64..4096 frames)
    int16_t activeAsioDevice = -1;
    int16_t activeAsioMultipleThread = 0;
    int16_t useSync = 0;

    // The stored settings with the start-up corrections: a file buffer code outside 1..4
    // becomes 3, a period code outside 1..7 becomes 4, an unknown rate becomes 44100.
    static EngineSettings fromStored(const AudioSettings &stored);
};

} // namespace kvx
