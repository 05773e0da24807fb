#pragma once
// The set-up's services over an audio engine: its two drivers' outputs and devices, freeing
// and restarting it, its active driver, and the Audio section saved. The program adds what
// lies outside the engine (player names, tone generator, routing mixer). UI thread.
#include "audio/setup/audio_setup.h"

namespace kvx {

class AudioEngine;

AudioSetupServices engineSetupServices(AudioEngine &engine);

} // namespace kvx
