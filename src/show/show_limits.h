#pragma once
// What a show file can hold, checked before a save and before a cue is added, so that no
// show is ever saved that cannot be opened again. UI thread.
#include "show/show_data.h"

#include <QString>

namespace kvx {

// Cue indexes run 1 to 998: 999 ends the running order, so a cue there could never be
// reached again after a save.
inline constexpr int kMaxCues = 998;
// The count of stored player entries is a 16-bit upper bound.
inline constexpr int kMaxStoredPlayerEntries = 32767;

// Empty when one more cue fits (a freed slot or room at the end of cueArray); otherwise
// the reason, for the cue editor to show instead of adding it.
QString cueLimitProblem(const ShowData &show);

// For the commands that add a cue: true when one fits; otherwise shows the reason (critical
// icon, the command's `title`) and returns false.
bool roomForAnotherCue(const ShowData &show, const QString &title);

// Empty when the show file can hold the show; otherwise the reason for the operator.
// `packedEntries`: the format stores the player entries packed (the current one does).
QString showLimitProblem(const ShowData &show, bool packedEntries = true);

} // namespace kvx
