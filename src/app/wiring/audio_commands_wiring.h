#pragma once
// The main window's commands for all players (Audio menu and toolbar): pause, resume, stop
// and complete fades reach the audio control. UI thread only.

namespace kvx {

struct StartupServices;

void wireAudioCommands(StartupServices &services);

} // namespace kvx
