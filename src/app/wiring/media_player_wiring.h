#pragma once
// Plugs the legacy media player into the program: the service made at start-up (its
// window loaded hidden), the cue list's send, stop, preload, restart and delete hooks,
// the window in the layout registry and the menu item "&Media Player (Legacy)", and the
// CD player's window and its menu item. UI thread only.

namespace kvx {

struct StartupServices;
class MediaPlayer;
class MediaPlayerWindow;

void wireMediaPlayer(StartupServices &services);

// The program's media player over the audio engine's default output.
MediaPlayer &mediaPlayer();
// Its window, created hidden on first use.
MediaPlayerWindow &mediaPlayerWindow();

} // namespace kvx
