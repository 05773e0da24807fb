#pragma once
// The run-time position of the show: current, selected, standby, go-selected and
// triggered cue, the GO history and the auto-link variables. Not saved with the show.
// UI thread only; other subsystems set the pending targets before they call GO.
#include <QString>

#include <vector>

namespace kvx {

struct CueListState
{
    int currentCueIndex = 0; // the cue last fired by GO (the ">" row); 0 = header
    int currentCueRow = 1; // list row of the current cue
    int selectedCueIndex = 0; // the cue module windows show and edit
    bool standbyPending = false; // the next GO fires standbyCueIndex
    int standbyCueIndex = 0;
    bool goSelectedPending = false; // the next GO fires goSelectedTarget
    int goSelectedTarget = 0;
    int triggeredCue = 0; // the next GO fires this cue (auto-link, triggers); 0 none

    // Cues that were current before each GO, oldest first; back() is the top. A new show
    // and a restart hold the header cue alone.
    std::vector<int> goHistory { 0 };

    int linkTarget = 0; // the cue the running auto-link will fire; 0 none
    int linkSourceCue = 0; // the cue whose auto-link runs ("+" and "-" change it)
    int linkTickCount = 0; // countdown ticks since the remaining time was written
    bool pointerMoving = false; // GO, back or recall is moving the current cue

    QString currentCueName; // "<number> - <description>" of the current cue
    QString nextCueName; // the same for the next cue, or "END OF SHOW"
};

} // namespace kvx
