// The program's waveform editor through its registry name: opened from "waveDisplay" on the
// player editor's shown player in the selected cue's column, the main window held while it
// is open, the wave view's menu of the main window reaching it, and the cue editor's grid
// request opening "Wave Array Diagnostics".
#include "app/wiring/cue_edit_wiring.h"
#include "app/wiring/wave_editor_wiring.h"
#include "audio/control/player_entry.h"
#include "audio/wave_editor/ui/wave_editor_window.h"
#include "cueedit/ui/cue_editor_dialog.h"
#include "cuelist/cue_list.h"
#include "platform/ui/prompter.h"
#include "shell/ui/main_window.h"
#include "shell/workspace.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/run_program.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

TEST(WaveEditorWiring, OpensFromTheRegistryHoldsTheMainWindowAndAnswersItsMenu)
{
    RecordingPrompter prompter;
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("cue.wav"));
    ASSERT_TRUE(runProgram(
        QStringLiteral("sox"),
        { "-n", "-r", "48000", "-c", "2", "-b", "16", wav, "synth", "12", "sine", "440" }));
    ShowData &show = showData();
    Startup::initNewProgramShow(show, false);
    show.cueArray.resize(2);
    show.cueArray[0].nextCue = 1;
    show.cueArray[1].cueNumber = QStringLiteral("1.00");
    show.cueArray[1].nextCue = NO_NEXT_CUE;
    show.cueArray[1].playerColumn = int16_t(show.playerEntries.addColumn());
    PlayerEntry &e = show.playerEntries.entry(1, show.cueArray[1].playerColumn);
    e.fileName = QStringLiteral("cue.wav");
    e.filePath = wav;
    e.sampleRate = 48000;
    clist().state().selectedCueIndex = 1;

    wireWaveEditor();
    const ModuleWindow *registered = workspace().window(QStringLiteral("waveDisplay"));
    ASSERT_NE(registered, nullptr);
    registered->show();
    WaveEditorWindow &w = waveEditorWindow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Wave Display - ") + wav);
    EXPECT_EQ(show.workspaceLayout.waveDisplay.loaded, -1);
    EXPECT_EQ(workspace().layout().modalOpen, -1);

    // "Cursor to End Position" of the main window's menu, then "Set as Start Point" refused
    // (the cursor is not 1000 frames before the end), then at the start accepted.
    KVX().click(QStringLiteral("mnuWDcursorEnd"));
    EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("cursorTime"))->text(),
              QStringLiteral("00:12.00"));
    KVX().click(QStringLiteral("mnuWDStart"));
    EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("startPt"))->text(), QStringLiteral("0"));

    ASSERT_TRUE(w.parentWidget()->close());
    EXPECT_EQ(show.workspaceLayout.waveDisplay.loaded, 0);
    EXPECT_EQ(workspace().layout().modalOpen, 0);
    EXPECT_EQ(show.playerEntries.at(1, 1).endMarker, 576000); // clamped from 0, written back
    EXPECT_TRUE(prompter.messages.empty());

    const int before = int(KVX().mdiArea()->subWindowList().size());
    emit cueEditorDialog().cueArrayRequested();
    const QList<QMdiSubWindow *> after = KVX().mdiArea()->subWindowList();
    ASSERT_GE(int(after.size()), before + 1);
    bool diagnostics = false;
    for (QMdiSubWindow *s : after)
        diagnostics |= s->windowTitle() == QStringLiteral("Wave Array Diagnostics");
    EXPECT_TRUE(diagnostics);
}

} // namespace
} // namespace kvx::test
