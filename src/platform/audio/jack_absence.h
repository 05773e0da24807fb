#pragma once
// Whether the operator knows the JACK server is not running: the audio engine and the JACK
// MIDI ports both need it, and one box says so for both, until the server has been joined
// again (or the operator asks anew). UI thread only.
namespace kvx::audio {

bool jackAbsenceTold();
void setJackAbsenceTold(bool told);

} // namespace kvx::audio
