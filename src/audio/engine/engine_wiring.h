#pragma once
// Plugs the audio engine into the program: the start-up's audio step and the cue list's
// question whether the engine runs. UI thread, once at start.
namespace kvx {

struct StartupServices;
struct CueListHooks;

void wireAudioEngine(StartupServices &services, CueListHooks &hooks);

} // namespace kvx
