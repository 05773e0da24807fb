#pragma once
// Connects the players' levels, mutes, fades and starts from a position to the program:
// the audio mute switch, the system commands, the cue list and the remote surfaces.
namespace kvx {

class AudioControl;
class TimerService;

// The GUI tick (meters, play status, positions, ends) runs on `timers` (null: the program's
// timer service) while players play.
void wireAudioLevels(AudioControl &control, TimerService *timers = nullptr);

} // namespace kvx
