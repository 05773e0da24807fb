/*
 * Builds the waveform editor on first use and connects it to the show data, the audio control, the
 * timeline and the main window's menus. wireWaveEditor runs once at start-up and registers the
 * ways in, creating no editor itself; the window appears when one of them, or a direct displayWave
 * call, first reaches waveEditorWindow. That function makes the logic, the audition and the MDI
 * window in this order, then fills the window's hooks, through which opening, closing and copying
 * reach the rest of the program. All entry points share the one window, held by a pointer that
 * clears itself when the window is destroyed.
 */
#include "app/wiring/wave_editor_wiring.h"

#include "app/wiring/cue_edit_wiring.h"
#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/player_editor_wiring.h"
#include "app/wiring/timeline_wiring.h"

#include "audio/control/audio_control.h"
#include "audio/editor/player_editor.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/engine_players.h"
#include "audio/wave_editor/ui/wave_array_window.h"
#include "audio/wave_editor/ui/wave_editor_window.h"
#include "audio/wave_editor/wave_audition.h"
#include "audio/wave_editor/wave_editor.h"
#include "audio/wave_editor/wave_marker_set.h"
#include "cueedit/ui/cue_editor_dialog.h"
#include "cuelist/cue_list.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"
#include "show/show_data.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace kvx {

namespace {

std::unique_ptr<WaveEditor> g_editor;
// Declared after the editor it is built on, so that it is destroyed first at exit.
std::unique_ptr<WaveAudition> g_audition;
// Not an owner: the MDI frame is the widget's parent and deletes it. The pointer then reads null
// and the next waveEditorWindow() builds a new window on the same editor and audition.
QPointer<WaveEditorWindow> g_window;

// Makes the editor and the audition together, so testing g_editor alone tells whether both exist.
WaveEditor &waveEditor()
{
    if (!g_editor) {
        g_editor = std::make_unique<WaveEditor>(showData(), kShowPlayers);
        g_audition = std::make_unique<WaveAudition>(*g_editor, audioControl());
    }
    return *g_editor;
}

// Index 0 counts as no selection, and an index past the array is refused. With 5 records, cue 4
// gives cues[4].playerColumn, while cue 0 or cue 5 gives 0, which displayWave takes as "no
// column".
int selectedCueColumn()
{
    const int cue = clist().state().selectedCueIndex;
    const std::vector<CueRecord> &cues = showData().cueArray;
    return cue > 0 && size_t(cue) < cues.size() ? cues[size_t(cue)].playerColumn : 0;
}

} // namespace

WaveEditorWindow &waveEditorWindow()
{
    if (!g_window) {
        // Called for its effect: g_editor and g_audition must exist before the next line uses
        // them.
        waveEditor();
        g_window = new WaveEditorWindow(*g_editor, g_audition.get());
        QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(g_window);
        frame->setWindowTitle(g_window->windowTitle());
        // The frame got the title once above; this keeps it in step when the window later changes
        // its own.
        QObject::connect(g_window, &QWidget::windowTitleChanged, frame, &QWidget::setWindowTitle);
        // The hooks belong to this window object, so a rebuilt window gets them again. They
        // capture nothing and look up the program's singletons at each call.
        WaveEditorWindowHooks &h = g_window->hooks;
        // popup() returns at once without waiting for a choice; the result only says whether there
        // was a menu to show.
        h.popupMenu = [](QPoint global) {
            QMenu *menu = KVX().popupMenu(QStringLiteral("mnuWavDisplay"));
            if (menu)
                menu->popup(global);
            return menu != nullptr;
        };
        h.loop2Enabled = [] {
            return audioEngine().players().globals.enableLoop2 != 0;
        };
        h.opened = [] {
            showData().workspaceLayout.waveDisplay.loaded = -1;
            showData().workspaceLayout.waveDisplay.visible = -1;
            workspace().lockMainToolbar();
        };
        // Undoes what the opened hook did to the layout flags and the toolbar lock, then refreshes
        // the views that may show edited values. The two wav player callbacks are optional, so
        // each is tested before it is called.
        h.closed = [](int openedFrom) {
            showData().workspaceLayout.waveDisplay.loaded = 0;
            showData().workspaceLayout.waveDisplay.visible = 0;
            workspace().unlockMainToolbar();
            if (audioControl().views.wavPlayerLoaded && audioControl().views.wavPlayerLoaded()
                && audioControl().views.updateWavPlayer)
                audioControl().views.updateWavPlayer(false, 1);
            audioControl().refreshPlayerDisplays(false, 0);
            // After a copy to all players every track may have changed; else only the one
            // the editor was opened on from the timeline.
            if (openedFrom == WaveEditorWindow::kWholeTimeline)
                refreshTimelineView();
            else if (openedFrom > 0)
                closeTimelineWaveDisplay(openedFrom);
        };
        h.entriesCopied = [] {
            audioControl().refreshPlayerDisplays(false, 0);
        };
    }
    return *g_window;
}

bool displayWave(int player, int column)
{
    // Both defaults are filled in before the window is touched. If no cue is selected the column
    // stays 0, and the && returns false without creating a window.
    if (player < 1)
        player = playerEditor().shownPlayer();
    if (column < 1)
        column = selectedCueColumn();
    return column >= 1 && waveEditorWindow().displayWave(player, column);
}

// Unlike displayWave, fills in no defaults: a column below 1 fails at once and the player is
// passed on as given.
bool displayWaveFromTimeline(int player, int column, int cursor)
{
    return column >= 1 && waveEditorWindow().displayWaveFromTimeline(player, column, cursor);
}

// Each call opens another window. No pointer to it is kept, so the delete-on-close attributes on
// the view and its frame are what free it.
void showWaveArrayGrid()
{
    auto *w = new WaveArrayWindow(showData().playerEntries);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(w);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowTitle(w->windowTitle());
    frame->show();
    w->show();
}

void wireWaveEditor()
{
    // The first function creates the window if need be; the second only looks at g_window, so
    // asking whether the window is loaded does not create it.
    ModuleWindow window
        = mdiModuleWindow([] { return &waveEditorWindow(); }, [] { return !g_window.isNull(); });
    // Shown from the registry (the player editor's button): the shown player's entry.
    window.show = [] {
        displayWave();
    };
    workspace().registerWindow(QStringLiteral("waveDisplay"), window);
    // The wave view's menu belongs to the main window; its entries reach the open editor.
    const std::pair<const char *, void (*)()> items[] = {
        { "mnuWDStart",
          [] {
              waveEditorWindow().setMarkerFromCursor(WaveMarker::Start);
          } },
        { "mnuWDend",
          [] {
              waveEditorWindow().setMarkerFromCursor(WaveMarker::End);
          } },
        { "mnuWDLoopIn",
          [] {
              waveEditorWindow().setMarkerFromCursor(WaveMarker::Loop1In);
          } },
        { "mnuWDLoopOut",
          [] {
              waveEditorWindow().setMarkerFromCursor(WaveMarker::Loop1Out);
          } },
        { "mnuWDcursorStart",
          [] {
              waveEditorWindow().jumpStartPosition();
          } },
        { "mnuWDcursorEnd",
          [] {
              waveEditorWindow().jumpEndPosition();
          } },
        { "mnuWDjumpCurrent",
          [] {
              waveEditorWindow().jumpCurrentPosition();
          } },
        { "mnuWDPlayRange",
          [] {
              waveEditorWindow().startEditorPlayback(2);
          } },
        { "mnuWDPlayLoopIn",
          [] {
              waveEditorWindow().startEditorPlayback(5);
          } },
        { "mnuWDPlayBeginning",
          [] {
              waveEditorWindow().startEditorPlayback(4);
          } },
        { "mnuWDPlayRangeCursor",
          [] {
              waveEditorWindow().startEditorPlayback(3);
          } },
        { "mnuWDPlayCursorFull",
          [] {
              waveEditorWindow().startEditorPlayback(1);
          } },
        { "mnuWDCopyStartPoint",
          [] {
              waveEditorWindow().copyStartMarkers();
          } },
        { "mnuWDCopyEndPoint",
          [] {
              waveEditorWindow().copyEndMarkers();
          } },
        { "mnuWDCopyLoopSettings",
          [] {
              waveEditorWindow().copyLoopSettings();
          } },
    };
    for (const auto &[id, run] : items)
        KVX().setClickHandler(QLatin1String(id), [run] {
            if (g_window)
                run();
        });
    QObject::connect(&cueEditorDialog(), &CueEditorDialog::cueArrayRequested, &showWaveArrayGrid);
}

} // namespace kvx
