#pragma once
// Renumbering a stretch of the running order from a start number by an increment: the
// checks of the dialog's OK and the renumbering itself. Only cue numbers change; every
// reference is by array index. Pure functions over the cue array; UI thread.
#include "cuelist/cue_record.h"

#include <QString>

#include <vector>

namespace kvx {

// The value of a text's leading decimal number ("12.5x" 12.5); 0 when it has none.
double leadingValue(const QString &text);

struct RenumberPlan
{
    QString error; // the message OK shows; empty when the plan may run
    int firstCue = NO_NEXT_CUE; // where the renumbering starts
};

// fromSelected: "Start at Selected Cue" with `selectedCue`; the header cue selected starts
// at the first cue.
RenumberPlan planRenumber(const std::vector<CueRecord> &cues, double start, double increment,
                          bool fromSelected, int selectedCue);
struct RenumberWalk
{
    int renumbered = 0;
    // Where the walk cursor stopped: NO_NEXT_CUE once the whole stretch is numbered, else
    // the link that led outside the array or back into the walk (the list is inconsistent).
    int cueWalkIndex = NO_NEXT_CUE;
    bool complete() const { return cueWalkIndex == NO_NEXT_CUE; }
};

// Numbers firstCue to the end of the running order. A broken chain stops the walk; the cues
// numbered before it keep their new numbers.
RenumberWalk renumberCues(std::vector<CueRecord> &cues, double start, double increment,
                          int firstCue);

} // namespace kvx
