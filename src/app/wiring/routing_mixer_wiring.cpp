#include "app/wiring/routing_mixer_wiring.h"

#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/expanded_view_wiring.h"
#include "app/wiring/player_control_hooks.h"
#include "app/wiring/player_editor_wiring.h"

#include "audio/control/audio_control.h"
#include "audio/editor/player_editor.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/player_state.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "audio/routing_mixer/ui/routing_mixer_window.h"
#include "audio/setup/show_bus_upkeep.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_expanded.h"
#include "cuelist/cue_list_operator.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/ui/window_utils.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace kvx {

namespace {

std::unique_ptr<RoutingMixer> g_mixer;
QPointer<RoutingMixerWindow> g_window;
// The window's width and place when it last closed, kept until the program ends; 32 bits,
// so a wide window on a large screen does not overflow.
int32_t g_savedWidth = 0;
QPoint g_savedPlace;

bool windowExists()
{
    return !g_window.isNull();
}

void fillHooks(RoutingMixer &m)
{
    RoutingMixerHooks &h = m.hooks;
    h.playerState = [](int player) -> PlayerState * {
        std::vector<PlayerState> &states = audioEngine().playerTable().states;
        return player >= 0 && size_t(player) < states.size() ? &states[size_t(player)] : nullptr;
    };
    h.playerRuntime = [](int player) -> const PlayerRuntime * {
        const std::vector<PlayerRuntime> &r = audioEngine().playerTable().runtime;
        return player >= 0 && size_t(player) < r.size() ? &r[size_t(player)] : nullptr;
    };
    fillPlayerMuteSoloHooks(h);
    h.setPlayerOutputLevel = [](int player, int output, float db) {
        audioControl().setPlayerOutputLevel(player, output, db);
    };
    h.setPlayerOutputLevels = [](int player, std::span<const std::pair<int, float>> levels) {
        audioControl().setPlayerOutputLevels(player, levels);
    };
    h.selectedCue = [] {
        return clist().state().selectedCueIndex;
    };
    h.busCount = [] {
        return int(audioEngine().busCount);
    };
    h.usePlayerNames = [] {
        return settings().audio.usePlayerNames != 0;
    };
    h.wavPlayerLoaded = [] {
        return AudioViewHooks::ask(audioControl().views.wavPlayerLoaded);
    };
    h.refreshPlayerLevel = [](int player) {
        playerEditor().refreshPlayerLevel(player, true);
    };
    h.refreshPanPosition = [](int player) {
        playerEditor().refreshPanPosition(player);
    };
    h.routingGroupChanged = [](int player, int column) {
        playerEditor().routingGroupChanged(player, column);
    };
    h.playerMixerChanged = [](int player) {
        AudioViewHooks &v = audioControl().views;
        if (AudioViewHooks::ask(v.playerMixerLoaded))
            AudioViewHooks::tell(v.updatePlayerMixerAll, player);
    };
    h.expandedView = [] {
        return settings().general.expandedView != 0;
    };
    h.editSpecifiedCue = [](int cue) {
        cueListExpanded().editSpecifiedCue(cue);
    };
    h.refreshCuelist = [] {
        cueListOperator().refreshCuelist();
    };
    h.removeRoutingGroup = [](int group) {
        ShowBusUpkeep(showData(), audioControl().playerCount()).removeRoutingGroup(group);
    };
}

RoutingMixerWindow &window()
{
    if (!g_window) {
        g_window = new RoutingMixerWindow(routingMixer());
        QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(g_window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWindowTitle(g_window->windowTitle());
        // The first opening takes the design width (14000 twips) at the area's top left;
        // later ones the width and place of the last close.
        frame->resize(g_savedWidth > 104 ? g_savedWidth : 14000 * frame->logicalDpiX() / 1440,
                      frame->sizeHint().height());
        if (g_savedWidth > 104) {
            frame->move(g_savedPlace);
            declarations::markPlaced(frame);
        }
        g_window->setClosedHandler([] {
            if (g_window && g_window->parentWidget()) {
                g_savedWidth = int32_t(g_window->parentWidget()->width());
                g_savedPlace = g_window->parentWidget()->pos();
            }
            routingMixer().closed();
            // The closed frame is freed later; an opening before then builds a new window.
            g_window = nullptr;
            WorkspaceLayout &layout = showData().workspaceLayout;
            layout.routingMixer.loaded = 0;
            layout.routingMixer.visible = 0;
        });
        showData().workspaceLayout.routingMixer.loaded = -1;
    }
    return *g_window;
}

// The frame is never narrower than the left section nor wider than all the panels: its
// border plus the window's own limits, which the MDI frame does not take from its widget.
void fitFrame(QMdiSubWindow &frame, const RoutingMixer &m)
{
    const QMargins margins = frame.contentsMargins();
    const int border = margins.left() + margins.right();
    frame.setMinimumWidth(border + m.leftSectionWidth());
    frame.setMaximumWidth(border + m.totalWidth());
    frame.resize(std::clamp(frame.width(), frame.minimumWidth(), frame.maximumWidth()),
                 frame.height());
}

void showWindow()
{
    RoutingMixerWindow &w = window();
    const bool fresh = !w.isVisible();
    if (fresh)
        w.rebuild();
    w.show();
    if (auto *frame = qobject_cast<QMdiSubWindow *>(w.parentWidget())) {
        frame->show();
        fitFrame(*frame, routingMixer());
    }
    showData().workspaceLayout.routingMixer.visible = -1;
}

// The player editor's refreshes, action changes and routing picks point an open mixer at
// the editor's entry; one on its group page closes and opens again on the entry.
void retargetOpenMixer(int player, int column, int cue, bool multiPicked)
{
    RoutingMixer &m = routingMixer();
    if (!m.isOpen() || !g_window || !g_window->isVisible())
        return;
    if (multiPicked)
        m.playerUpdateMixer(player, column, cue);
    else
        m.showRoutingMixer(player, column, cue);
    if (!g_window || !g_window->isVisible())
        showWindow();
}

} // namespace

void closeRoutingMixer()
{
    if (g_window)
        if (auto *frame = qobject_cast<QMdiSubWindow *>(g_window->parentWidget()))
            frame->close();
}

RoutingMixer &routingMixer()
{
    if (!g_mixer) {
        g_mixer = std::make_unique<RoutingMixer>(showData());
        fillHooks(*g_mixer);
        g_mixer->closeRequested = closeRoutingMixer;
    }
    return *g_mixer;
}

void showRoutingMixerEntry(int cue, int player)
{
    const std::vector<CueRecord> &cues = showData().cueArray;
    const int column = cue >= 0 && size_t(cue) < cues.size() ? cues[size_t(cue)].playerColumn : 0;
    RoutingMixer &m = routingMixer();
    const bool wasOpen = m.isOpen() && g_window && g_window->isVisible();
    if (!wasOpen)
        m.closed();
    m.showRoutingMixer(player, column, cue);
    if (!wasOpen || !g_window || !g_window->isVisible())
        showWindow();
}

void showRoutingGroupsPage()
{
    RoutingMixer &m = routingMixer();
    if (m.isOpen() && g_window && g_window->isVisible())
        return;
    m.closed();
    m.showRoutingGroups();
    showWindow();
}

void wireRoutingMixer()
{
    AudioViewHooks &v = audioControl().views;
    v.routingMixerLoaded = windowExists;
    v.routingMixerShown = [] {
        return g_window && g_window->isVisible();
    };
    v.routingMixerReady = [] {
        return g_window && g_window->isVisible() && routingMixer().isOpen();
    };
    v.updateRoutingMixer = [] {
        routingMixer().updateRoutingMixer();
    };
    v.routingMixerMeters = [] {
        routingMixer().refreshAllMeters();
    };
    v.routingMixerMuteState = [] {
        routingMixer().updateMuteState();
    };
    v.routingMixerSoloState = [] {
        routingMixer().updateSoloState();
    };

    playerEditor().hooks.retargetRoutingMixer = retargetOpenMixer;

    ModuleWindow w = mdiModuleWindow([] { return &window(); }, windowExists);
    // Opened through the registry (the player editor's Routing Mixer button): on the
    // editor's player in the selected cue, re-targeting an open window.
    w.show = [] {
        showRoutingMixerEntry(clist().state().selectedCueIndex, playerEditor().shownPlayer());
    };
    workspace().registerWindow(QStringLiteral("routingMixer"), w);

    // The main window's copy of the group pop-up: its one fixed item, "<No Group>" (the
    // window's own pop-up lists the groups).
    const QString noGroup = QStringLiteral("mnuRGroups(0)");
    KVX().setClickHandler(noGroup, [noGroup] {
        if (const QAction *item = KVX().menuAction(noGroup))
            routingMixer().groupMenuClick(item->text());
    });
}

} // namespace kvx
