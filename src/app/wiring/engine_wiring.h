#pragma once
// Plugs the audio engine into the program: the start-up's audio step and the cue list's
// question whether the engine runs. UI thread, once at start.
namespace kvx {

struct StartupServices;
struct CueListHooks;
class AudioControl;
class ControlOperations;
class CueList;

void wireAudioEngine(StartupServices &services, CueListHooks &hooks);
// What the audio control asks of the cue list: advance (a player's follow-on), go to or
// send a cue (cue events inside files) through the control operations `ops`, whether a
// cue lives, its player column.
void wireAudioControl(AudioControl &control, CueList &list, ControlOperations &ops);

} // namespace kvx
