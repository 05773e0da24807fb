#pragma once
// The player overview: its model (kept without the window, so saving a show never builds
// the window), the "dslist" window, the refreshes the audio control and the cue list ask
// for, the main window's pop-up of live actions and the view kept with the show.
namespace kvx {

class PlayerOverview;
class PlayerOverviewWindow;
struct StartupServices;

PlayerOverview &playerOverview();
PlayerOverviewWindow *playerOverviewWindow(); // null until opened

// The layout's steps around a show's save and open.
void saveOverviewView();
void restoreOverviewView();
void redrawOverview();

void wirePlayerOverview(StartupServices &s);

} // namespace kvx
