#pragma once
// Wires the hot-cue pages and the cue tools into the program: the hot-cue window and its
// editor, the key and "go to page" hooks, the cue-delete step, and the menu commands of
// the renumber, act arrangement, program-change offset, trigger map and cue array windows.
// UI thread, once at start.

namespace kvx {

struct StartupServices;
class CueTriggerMapWindow;
class HotCueWindow;
class HotButtonDialog;

// The hot-cue window, created on first use inside the main window's work area.
HotCueWindow &hotCueWindow();
bool hotCueWindowExists();
HotButtonDialog &hotButtonDialog();
CueTriggerMapWindow &cueTriggerMapWindow();
// Opens the cue array diagnostics window (the cue editor's debug panel).
void showCueArrayGrid();

void wireHotCues(StartupServices &services);

} // namespace kvx
