#pragma once
// The cue list, its drop handling, the cue editor, the dropped-file import and the audio
// control of a show, wired as the program wires them, for tests that drop files onto the
// list and play the cues that come of it (offline device).
#include "audio/control/audio_control.h"
#include "audio/setup/add_audio_file.h"
#include "audio/setup/dropped_import.h"
#include "cueedit/cue_editor.h"
#include "cueedit/dropped_file_import.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_editing.h"
#include "cuelist/cue_list_file_drop.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "show/settings/settings.h"

#include "../../cueedit/cue_edit_fixture.h"
#include "../engine/player_test_util.h"

namespace kvx::test {

struct DropFixture : PlayerFixture
{
    // Call from SetUp; it starts from default settings. `buses` output buses are started.
    void wireDrop(int buses)
    {
        prepareCueEditing(show, list, rows, editing, editor, edits);
        CueListHooks &h = list.hooks();
        h.isSupportedAudioType = [](const QString &ext) {
            return isSupportedAudioType(ext);
        };
        h.importDroppedFiles = [this](const QStringList &files, int cue, int mode) {
            return importDroppedFiles(editor, list, files, cue, mode) > 0;
        };
        h.addDroppedFilesToCue = [this](int cue, const QStringList &files) {
            const bool placed
                = import.importDroppedFiles(files, cue, drop.importDropMode, drop.dropShiftState);
            op.refreshCuelist();
            return placed;
        };
        h.audioEngineRunning = [] {
            return true;
        };
        h.runAudioCue = [this](int column, int cue) {
            control.runAudioCue(column, cue);
            return true;
        };
        list.resetForNewShow();
        op.updateCuelist();
        startBuses(buses);
    }
    void TearDown() override { settings() = Settings {}; }

    // Drags over the space below the last row (the insert bar), then drops.
    bool dropBelowLastRow(const QStringList &files, int shift = 0)
    {
        drop.dragOver(0, 100000, 0, true);
        return drop.drop(files, shift);
    }

    CueList list;
    CueListModel rows { list };
    CueListOperator op { list, rows };
    CueListEditing editing { list, rows, op };
    CueEditor editor { list, rows, op, editing };
    CueListFileDrop drop { list, rows };
    AudioFileAdder adder { show };
    DroppedImport import { show, adder, kShowPlayers };
    AudioControl control { engine, show.playerEntries, &clock };
    int edits = 0;
};

} // namespace kvx::test
