#pragma once
// What is being dragged towards the trigger-list window: a cue out of the cue list (the
// cue list window sets it when a drag starts and clears it when it ends) or a command
// entry from the window's toolbox. UI thread only.
#include <cstdint>

namespace kvx {

struct TriggerDragState
{
    bool cueDragActive = false;
    int dragCueIndex = 0;
    bool triggerEntryDragActive = false;
    int16_t draggedEntryCode = 0;
};

// The program's single drag state.
TriggerDragState &triggerDrag();

} // namespace kvx
