#pragma once
// How the live mixer plugs into the audio control, the cue list, the other windows, the
// control surfaces and OSC, and the main window's menu ("playerMixer"). UI thread only.
namespace kvx {

class LiveMixer;
class LiveMixerWindow;

// The mixer's model, made on first use; it lives without its window.
LiveMixer &liveMixer();
// The window while it exists, else null.
LiveMixerWindow *liveMixerWindow();
void showLiveMixer();

void wireLiveMixer();

} // namespace kvx
