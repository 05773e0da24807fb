/*
 * Keeps one player editor, one file assignment, one audition and one external editor, each built
 * when its accessor is first called, and joins them to the program through callbacks. File
 * assignment and audition are built over the editor, so asking for either creates the editor
 * first. The window takes all three. wirePlayerEditor gives the audio control, the cue list and
 * the show commands handlers that act only while a window exists. Changes in the editor come back
 * through displayChanged, which redraws the window and then the transport.
 */
#include "app/wiring/player_editor_wiring.h"
#include "app/wiring/wiring_order.h"

#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/expanded_view_wiring.h"
#include "app/wiring/player_control_hooks.h"
#include "app/wiring/timeline_wiring.h"
#include "app/wiring/wave_editor_wiring.h"

#include "audio/control/audio_control.h"
#include "audio/editor/external_editor.h"
#include "audio/editor/player_audition.h"
#include "audio/editor/player_editor.h"
#include "audio/editor/player_file_assignment.h"
#include "audio/editor/ui/player_editor_window.h"
#include "audio/editor/ui/player_transport_panel.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/player_state.h"
#include "audio/setup/audio_converter_import.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_expanded.h"
#include "cuelist/cue_list_operator.h"
#include "shell/show_commands.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/window_commands.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/trigger_drag.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

namespace kvx {

namespace {

// Declared before the objects that are built over it, so at program end it is destroyed after
// them.
std::unique_ptr<PlayerEditor> g_editor;
std::unique_ptr<PlayerFileAssignment> g_files;
std::unique_ptr<PlayerAudition> g_audition;
std::unique_ptr<ExternalEditor> g_external;
// Not an owner: the MDI frame takes the window over, and this pointer turns null by itself when
// the window is deleted.
QPointer<PlayerEditorWindow> g_window;

bool windowExists()
{
    return !g_window.isNull();
}

void fillHooks(PlayerEditor &editor)
{
    PlayerEditorHooks &h = editor.hooks;
    h.selectedCue = [] {
        return clist().state().selectedCueIndex;
    };
    h.busCount = [] {
        return int(audioEngine().busCount);
    };
    // True only when the player is playing and its cue is the one asked for: player 3 playing cue
    // 5 gives false for cue 6. A player number outside the table, such as 8 in a table of 8, gives
    // false rather than reading past the end.
    h.playsCue = [](int player, int cue) {
        const std::vector<PlayerState> &states = audioEngine().playerTable().states;
        if (player < 0 || size_t(player) >= states.size())
            return false;
        return states[size_t(player)].playing != 0 && states[size_t(player)].cueIndex == cue;
    };
    // Fills the level and pan hooks only; the mute and solo hooks belong to the larger helper that
    // the routing mixer uses.
    fillPlayerLevelHooks(h);
    h.addExpanded = [](int cue) {
        cueListExpanded().addExpandedSpecificCue(cue);
    };
    h.editExpanded = [](int cue) {
        cueListExpanded().editSpecifiedCue(cue);
    };
    h.delExpanded = [](int cue) {
        cueListExpanded().delExpandedSpecificCue(cue);
    };
    h.refreshPlayerLists = [](int player) {
        audioControl().refreshPlayerLists(player);
    };
    h.showAutoLink = [] {
        clist().showAutoLink();
    };
    h.timelineDataChanged = timelinePlayerChanged;
    h.stopAudition = [] {
        playerAudition().stopAudition();
    };
    h.openExternalEditor = [](int player, int column) {
        externalEditor().openExternalEditor(player, column);
    };
    // The layout's visible flag for the timeline is read at each call, so the same button follows
    // the timeline being opened or closed in between.
    h.openWaveEditor = [](int player, int column) {
        if (showData().workspaceLayout.timeline.visible)
            displayWaveFromTimeline(player, column, 0);
        else
            displayWave(player, column);
    };
    // Until the routing mixer registers, this says so.
    h.openRoutingMixer = [](int, int, int) {
        // The three arguments are dropped. The routing mixer's own show handler takes the player
        // from this editor and the cue from the cue list's selection.
        runWindowCommand(workspace(), { "multiEdit", "routingMixer", true },
                         QStringLiteral("Routing Mixer"));
    };
}

} // namespace

// The callbacks are set once, at creation, but read the settings when called, so a changed editor
// path or copy option counts from the next use without building the object again.
ExternalEditor &externalEditor()
{
    if (!g_external) {
        g_external = std::make_unique<ExternalEditor>(showData());
        g_external->editorPath = [] {
            return settings().audio.externalEditorPath;
        };
        g_external->copyFirst = [] {
            return settings().audio.copyBeforeExternal != 0;
        };
        g_external->replaceWithCopiedFile = [](const QString &name, const QString &path) {
            playerFileAssignment().replaceWithCopiedFile(name, path);
        };
    }
    return *g_external;
}

// The object is stored before its hooks are filled, so a hook that asks for playerEditor gets this
// one and does not start a second.
PlayerEditor &playerEditor()
{
    if (!g_editor) {
        g_editor = std::make_unique<PlayerEditor>(showData());
        fillHooks(*g_editor);
        g_editor->displayChanged = [] {
            // Leaving here without a window also keeps a mere data change from building the
            // audition object.
            if (!g_window)
                return;
            g_window->refresh();
            playerAudition().showTransport();
        };
    }
    return *g_editor;
}

// Built with a reference to the editor, which therefore must outlive it.
PlayerFileAssignment &playerFileAssignment()
{
    if (!g_files) {
        g_files = std::make_unique<PlayerFileAssignment>(showData(), playerEditor());
        g_files->importAudioFile = [](const QString &path) {
            return importAudioFile(path);
        };
        g_files->refreshPlayerDisplays = [] {
            audioControl().refreshPlayerDisplays(false, 0);
        };
        g_files->otherDragActive = [] {
            return triggerDrag().cueDragActive || triggerDrag().triggerEntryDragActive;
        };
    }
    return *g_files;
}

PlayerAudition &playerAudition()
{
    if (!g_audition) {
        g_audition = std::make_unique<PlayerAudition>(playerEditor(), audioControl());
        g_audition->changed = [] {
            // The transport panel is tested apart from the window, as a window may be there
            // without one.
            if (g_window && g_window->transport())
                g_window->transport()->refresh();
        };
    }
    return *g_audition;
}

// Creates the window, puts it in a frame of the main window's MDI area and sets its handlers, all
// on the first call; it does not show it. Code that only wants to know whether there is a window
// must test g_window, since calling this would make one.
PlayerEditorWindow &playerEditorWindow()
{
    if (!g_window) {
        g_window = new PlayerEditorWindow(playerEditor(), playerFileAssignment());
        g_window->setAudition(playerAudition());
        QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(g_window);
        frame->setWindowTitle(g_window->windowTitle());
        g_window->setShownHandler([] {
            // The layout flags hold -1 for yes and 0 for no. The player overview opens this window
            // only when it finds 0 here, so the flag has to follow showing and closing.
            showData().workspaceLayout.wavPlayer.visible = -1;
            playerEditor().updateWavPlayer(false, 0);
        });
        g_window->setEscapeHandler([] { cueListOperator().stopEverything(); });
        g_window->setClosedHandler([] {
            KVX().setTicked(QStringLiteral("mnuDsplayer"), false);
            showData().workspaceLayout.wavPlayer.visible = 0;
        });
        showData().workspaceLayout.wavPlayer.loaded = -1;
    }
    return *g_window;
}

void wirePlayerEditor()
{
    // These handlers go through g_window and not playerEditorWindow, so that a refresh from the
    // audio control never creates the window.
    AudioViewHooks &v = audioControl().views;
    v.wavPlayerLoaded = windowExists;
    // Narrower than wavPlayerLoaded, which is also true for a window that exists but is hidden.
    v.wavPlayerShown = [] {
        return g_window && g_window->isVisible();
    };
    v.wavPlayerPlayStatus = [] {
        if (g_window)
            playerAudition().updatePlayStatus();
    };
    v.updateWavPlayer = [](bool onePlayer, int player) {
        if (g_window)
            playerEditor().updateWavPlayer(onePlayer, player);
    };
    // A click on an audio row of the expanded view shows that row's player.
    clist().hooks().dsListSelect = [](int player) {
        if (g_window)
            playerEditor().dsListSelect(player);
        // True even when no window took the selection, so the result does not tell whether the
        // editor moved.
        return true;
    };
    // A new, opened or closed show: the routing choice goes back to bus 1 and the editor
    // shows the selected cue of the show now open.
    showCommands().hooks().refreshWindows.add(wiringorder::playerEditor, [] {
        if (!g_window)
            return;
        // The reset comes first so that the update after it draws the new state and not the old
        // show's choice.
        playerEditor().resetPlayerNewShow();
        playerEditor().updateWavPlayer(false, 0);
    });
    // The first function creates the window when called; the second only asks whether there is
    // one.
    workspace().registerWindow(QStringLiteral("wavPlayer"),
                               mdiModuleWindow([] { return &playerEditorWindow(); }, windowExists));
}

} // namespace kvx
