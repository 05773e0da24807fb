#pragma once
// Audio files dropped on the cue list: the cue they go to (a new cue named after the first
// file when they were dropped on the insert bar or on the header) and the hand-over to the
// audio control, which puts them on the cue's free players. UI thread only.
#include <QStringList>

namespace kvx {

class CueEditor;
class CueList;

// The cue that received the files; 0 when none did.
int importDroppedFiles(CueEditor &editor, CueList &list, const QStringList &files, int targetCue,
                       int dropMode);

} // namespace kvx
