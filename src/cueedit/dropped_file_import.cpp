#include "cueedit/dropped_file_import.h"

#include "cueedit/cue_editor.h"
#include "cuelist/cue_list.h"
#include "show/file_operations.h"

namespace kvx {

int importDroppedFiles(CueEditor &editor, CueList &list, const QStringList &files, int targetCue,
                       int dropMode)
{
    if (files.isEmpty())
        return 0;
    int cue = targetCue;
    // The insert bar asks for a new cue; so does a drop with nothing shown over the header,
    // which can hold no audio.
    if (dropMode == 2 || cue <= 0)
        cue = editor.autoInsertCue(FileOperations::baseNameOf(files.first()));
    if (cue <= 0 || !list.isLiveCue(cue))
        return 0;
    const auto &add = list.hooks().addDroppedFilesToCue;
    if (add && add(cue, files))
        runHook(list.hooks().showEdited);
    return cue;
}

} // namespace kvx
