#include "audio/engine/engine_wiring.h"

#include "audio/engine/audio_engine.h"
#include "cuelist/cue_list_hooks.h"
#include "shell/shut_down.h"
#include "shell/startup_services.h"
#include "show/settings/settings.h"

namespace kvx {

void wireAudioEngine(StartupServices &services, CueListHooks &hooks)
{
    services.startAudioSystem = [] {
        AudioEngine &engine = audioEngine();
        engine.startAudioSystem(settings().audio);
        // A new show's defaults: one bus on the first output, and the engine started.
        engine.initPrimaryDevice();
        return true;
    };
    hooks.audioEngineRunning = [] {
        return audioEngine().audioEngineRunning != 0;
    };
    shutDown().hooks().shutdownAudio = [] {
        audioEngine().shutdownAudioSystem();
    };
}

} // namespace kvx
