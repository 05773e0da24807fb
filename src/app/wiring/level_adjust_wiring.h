#pragma once
// Plugs the level adjustment into the program: "Player Level Adjust" of the Audio menu
// opens its dialog, modal over the main window, on the selected cue. UI thread only.

namespace kvx {

struct StartupServices;

void wireLevelAdjust(StartupServices &s);
// Opens the dialog and runs it until it closes.
void openLevelAdjust();

} // namespace kvx
