#pragma once
// Connects the players' levels, mutes, fades and starts from a position to the program:
// the audio mute switch, the system commands, the cue list and the remote surfaces.
namespace kvx {

class AudioControl;

// The engine's GUI tick (meters, play status, positions) refreshes the views while players
// play and for the meter hold after.
void wireAudioLevels(AudioControl &control);

} // namespace kvx
