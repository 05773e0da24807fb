#pragma once
// Plugs the level adjustment into the program: "Player Level Adjust" of the Audio menu
// opens its dialog, modal over the main window, on the selected cue. UI thread only.

namespace kvx {

struct StartupServices;
struct LevelAdjustHooks;

void wireLevelAdjust(StartupServices &s);
// Opens the dialog and runs it until it closes.
void openLevelAdjust();
// What the adjustment asks of the cue list and the player views.
LevelAdjustHooks programLevelAdjustHooks();

} // namespace kvx
