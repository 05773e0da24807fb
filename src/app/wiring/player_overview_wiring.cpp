/*
 * Joins the player overview's model to the audio engine, the show data and the cue list, and
 * registers its window with the workspace. The model is built on first use and then stays, while
 * the window is built by window() and let go when it closes. The model reaches the rest of the
 * program through services filled once, which look up their data at each call. Refreshes from the
 * audio control and the cue list go to the model, not to the window. The menu commands are
 * attached later, when mainWindowShown runs.
 */
#include "app/wiring/player_overview_wiring.h"
#include "app/wiring/wiring_order.h"

#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/expanded_view_wiring.h"
#include "app/wiring/snapshot_wiring.h"
#include "app/wiring/timeline_wiring.h"

#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/overview/player_overview.h"
#include "audio/overview/ui/player_overview_window.h"
#include "audio/setup/add_audio_file.h"
#include "audio/setup/player_entry_columns.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_expanded.h"
#include "cuelist/cue_list_operator.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"
#include "show/audio_file_types.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/trigger_drag.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace kvx {

namespace {

const QString kWindow = QStringLiteral("dslist");
// Owns the model for the rest of the program; closing the window does not touch it.
std::unique_ptr<PlayerOverview> g_overview;
QPointer<PlayerOverviewWindow> g_window;

// Gives a pointer into the cue list's own array, or null when there is no array or the index is
// outside it: with 10 cues, 9 gives the last record, 10 and -1 give null. Use the result at once
// and do not keep it, since a change to the array can move the records.
const CueRecord *cueAt(int cue)
{
    const std::vector<CueRecord> *cues = clist().cueArray();
    return cues && cue >= 0 && size_t(cue) < cues->size() ? &(*cues)[size_t(cue)] : nullptr;
}

// Each service reads its source when called and captures nothing, so a newly selected cue or a
// changed setting is seen without filling the services again.
void fillServices(OverviewServices &s)
{
    s.selectedCue = [] {
        return clist().state().selectedCueIndex;
    };
    // A missing cue gives column 0, the same answer as a cue that really uses column 0; callers
    // cannot tell the two apart here.
    s.cueColumn = [](int cue) {
        const CueRecord *c = cueAt(cue);
        return c ? int(c->playerColumn) : 0;
    };
    s.cueNumber = [](int cue) {
        const CueRecord *c = cueAt(cue);
        return c ? c->cueNumber : QString();
    };
    s.namesShown = [] {
        return settings().audio.usePlayerNames != 0;
    };
    s.darkTheme = [] {
        return settings().appearance.darkTheme != 0;
    };
    s.darkThemeText = [] {
        return shellState().darkThemeForeColour;
    };
    // The list of names may be shorter than the number of players; a player beyond its end gets an
    // empty name.
    s.playerName = [](int player) {
        const std::vector<QString> &names = showData().playerNames;
        return player >= 0 && size_t(player) < names.size() ? names[size_t(player)] : QString();
    };
    s.stopPlayer = [](int p) {
        audioControl().stopPlayer(p, true);
    };
    s.togglePausePlayer = [](int p) {
        audioControl().togglePausePlayer(p);
    };
    s.fadePlayer = [](int p, int seconds) {
        audioControl().fadePlayer(p, seconds);
    };
    s.cancelPlayerFade = [](int p) {
        audioControl().cancelPlayerFade(p);
    };
    s.startPlayerEntry = [](int p, int64_t frames, int mode) {
        audioControl().startPlayerEntry(p, frames, mode);
    };
    s.refreshPlayerDisplays = [] {
        audioControl().refreshPlayerDisplays(false, 0);
    };
    // Moves the editor to this player only if the editor already has a window; it opens nothing.
    // The hook is set by wirePlayerEditor and is tested because an unset one must not be called.
    s.editorSelect = [](int p) {
        if (clist().hooks().dsListSelect)
            clist().hooks().dsListSelect(p);
    };
    // Like editorSelect, but opens the editor first when the layout says it is not visible. The
    // opening has to come before the selection: the hook ignores a player while there is no editor
    // window, so the other order would lose it.
    s.showInEditor = [](int p) {
        if (showData().workspaceLayout.wavPlayer.visible == 0) {
            workspace().openWindow(QStringLiteral("wavPlayer"));
            workspace().focusWindow(QStringLiteral("wavPlayer"));
        }
        if (clist().hooks().dsListSelect)
            clist().hooks().dsListSelect(p);
    };
    s.copyEntryToPlayer = [](int from, int to, int column) {
        return playerEntryColumns().copyEntryToPlayer(from, to, column, true);
    };
    s.clearPlayerEntry = [](int p, int column, int cue) {
        playerEntryColumns().clearPlayerEntry(p, column, cue);
    };
    s.occupiedPlayersInRange = [](int cue, int start, int count) {
        return playerEntryColumns().occupiedPlayersInRange(cue, start, count);
    };
    s.addFileToCue = [](int p, int cue, const QString &path) {
        // The name is the last part of the path, so "/music/intro.wav" gives "intro.wav"; the full
        // path is handed over separately.
        QString name = QFileInfo(path).fileName();
        QString file = path;
        audioFileAdder().addFileToCue(p, cue, name, file, 0, true,
                                      AudioFileAdder::kAutomaticRouting, 0);
    };
    s.timelineChanged = timelinePlayerChanged;
    // The replaced flag is tested first and wins: with both flags set the cue's expanded rows are
    // deleted, with copy alone they are added, and with neither they are edited. The change
    // applies to the selected cue, as no cue is passed in.
    s.expandedChanged = [](bool copy, bool replaced) {
        if (!AudioViewHooks::ask(audioControl().views.expandedView))
            return;
        const int cue = clist().state().selectedCueIndex;
        if (replaced)
            cueListExpanded().delExpandedSpecificCue(cue);
        else if (copy)
            cueListExpanded().addExpandedSpecificCue(cue);
        else
            cueListExpanded().editSpecifiedCue(cue);
    };
    s.isSupportedAudioType = [](const QString &ext) {
        return isSupportedAudioType(ext);
    };
    // True while either kind of drag, of a cue or of a trigger entry, is under way.
    s.otherDragActive = [] {
        return triggerDrag().cueDragActive || triggerDrag().triggerEntryDragActive;
    };
}

bool windowExists()
{
    return !g_window.isNull();
}

bool windowShown()
{
    return g_window && g_window->isVisible();
}

// Returns the open window or builds a new one over the lasting model, so the view settings held
// there carry over from one window to the next.
PlayerOverviewWindow &window()
{
    if (!g_window) {
        g_window = new PlayerOverviewWindow(playerOverview(), showData().dsListViewSettings);
        QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(g_window);
        frame->setWindowTitle(g_window->windowTitle());
        // The title was copied once above; this carries later changes to the frame, and the
        // connection ends when either of the two is deleted.
        QObject::connect(g_window, &QWidget::windowTitleChanged, frame,
                         &QMdiSubWindow::setWindowTitle);
        g_window->contextMenu = [](const QPoint &at) {
            // Without such a menu the click does nothing. The popup call returns at once, so
            // nothing after it may count on a choice having been made.
            if (QMenu *menu = KVX().popupMenu(QStringLiteral("mnuWavoverview2")))
                menu->popup(at);
        };
        g_window->snapshotRequested = [] {
            takeSnapShot();
        };
        g_window->escapePressed = [] {
            cueListOperator().stopEverything();
        };
        g_window->closedHandler = [] {
            // The closed frame is freed later and is no longer one of the work area's windows:
            // an opening before then (New Show closes and reopens it) builds a new window.
            g_window = nullptr;
            KVX().setTicked(QStringLiteral("mnuDslist"), false);
            showData().workspaceLayout.dslist.loaded = 0;
            showData().workspaceLayout.dslist.visible = 0;
        };
        showData().workspaceLayout.dslist.loaded = -1;
        // Done after g_window is set, so that the model's rebuild finds the window in place.
        playerOverview().rebuildOverview();
    }
    return *g_window;
}

} // namespace

// The model works directly on the engine's player table and the show's entries and routing. The
// services are filled before the view settings are loaded, so they can already answer if loading
// needs them.
PlayerOverview &playerOverview()
{
    if (!g_overview) {
        g_overview = std::make_unique<PlayerOverview>(
            audioEngine().playerTable(), showData().playerEntries, showData().defaultRouting);
        fillServices(g_overview->services);
        g_overview->load(showData().dsListViewSettings);
    }
    return *g_overview;
}

// Never creates a window, and gives null again after a close, so test the result each time and do
// not store it.
PlayerOverviewWindow *playerOverviewWindow()
{
    return g_window;
}

// Copies the view from the model into the show data, so call it before the show is written. If
// there is no model yet, one is created from those same settings first.
void saveOverviewView()
{
    playerOverview().saveViewData(showData().dsListViewSettings);
}

void restoreOverviewView()
{
    playerOverview().restoreViewSettings(showData().dsListViewSettings);
    // The toolbar is matched after the model has taken the settings; earlier it would show the
    // former view.
    if (g_window)
        g_window->syncToolbar();
}

void redrawOverview()
{
    playerOverview().redrawDsList();
}

void wirePlayerOverview(StartupServices &s)
{
    AudioViewHooks &v = audioControl().views;
    v.dslistLoaded = windowExists;
    v.dslistShown = windowShown;
    v.updateDsList = [] {
        playerOverview().updateDsList();
    };
    v.redrawDsList = [] {
        playerOverview().redrawDsList();
    };
    v.dslistPosition = [] {
        playerOverview().updatePosition();
    };
    CueListHooks &c = clist().hooks();
    c.dslistVisible = windowShown;
    c.updateDsList = [] {
        playerOverview().updateDsList();
        return true;
    };
    // The handlers are attached from this callback, so the main window is first asked for when it
    // has been shown and not during wiring.
    s.mainWindowShown.add(wiringorder::playerOverview, [] {
        MainWindow &main = KVX();
        main.setClickHandler(QStringLiteral("mnuStopOver"), [] { playerOverview().menuStop(); });
        main.setClickHandler(QStringLiteral("mnuPauseOver"), [] { playerOverview().menuPause(); });
        main.setClickHandler(QStringLiteral("mnuFadeOver"), [] { playerOverview().menuFade(); });
        main.setClickHandler(QStringLiteral("mnuCancelFadeOver"),
                             [] { playerOverview().cancelFade(); });
    });
    workspace().registerWindow(kWindow, mdiModuleWindow([] { return &window(); }, windowExists));
    // A new, opened or closed show: the open window shows the new show's selected cue.
    showCommands().hooks().refreshWindows.add(wiringorder::playerOverview, [] {
        // Counts a hidden window as well. With no window nothing needs updating, because window()
        // rebuilds the overview when it creates one.
        if (windowExists())
            playerOverview().updateDsList();
    });
}

} // namespace kvx
