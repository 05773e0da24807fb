/*
 * Joins the live mixer's model to its window and to the rest of the program. Hooks on the model
 * carry its requests out to audio control, cue list, editors and settings; hooks set on audio
 * control and the cue list bring changes back to it. The model is created once and kept, while the
 * window comes and goes, loading the model when built and unloading it when closed. Commands from
 * the surfaces and OSC go to the model, so they do not depend on the window.
 */
#include "app/wiring/live_mixer_wiring.h"

#include "app/wiring/control_wiring.h"
#include "app/wiring/cue_edit_wiring.h"
#include "app/wiring/expanded_view_wiring.h"
#include "app/wiring/player_control_hooks.h"
#include "app/wiring/player_editor_wiring.h"
#include "app/wiring/routing_mixer_wiring.h"
#include "app/wiring/timeline_wiring.h"

#include "audio/control/audio_control.h"
#include "audio/editor/player_editor.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/player_state.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/live_mixer/ui/live_mixer_window.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "cueedit/cue_editor.h"
#include "cuelist/control_operations.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_expanded.h"
#include "network/live_mixer_binding.h"
#include "network/network_service.h"
#include "network/osc/osc_link.h"
#include "shell/output_switches.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/ui/window_utils.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <cmath>
#include <memory>

namespace kvx {

namespace {

std::unique_ptr<LiveMixer> g_mixer;
// Cleared by hand in the close handler as well as by Qt, so it can be null while the old widget
// still awaits deletion.
QPointer<LiveMixerWindow> g_window;

bool windowExists()
{
    return !g_window.isNull();
}

bool windowShown()
{
    return g_window && g_window->isVisible();
}

void fillAudioHooks(LiveMixerHooks &h)
{
    h.playerStates = [] {
        return &audioEngine().playerTable().states;
    };
    // Answers null for a player outside the table, which the caller must expect. The pointer leads
    // into the engine's own vector, so use it at once and do not keep it over a change of the
    // table's size.
    h.playerRuntime = [](int player) -> const PlayerRuntime * {
        const std::vector<PlayerRuntime> &r = audioEngine().playerTable().runtime;
        return player >= 0 && size_t(player) < r.size() ? &r[size_t(player)] : nullptr;
    };
    h.playerCount = [] {
        return audioControl().playerCount();
    };
    h.selectedCue = [] {
        return clist().state().selectedCueIndex;
    };
    // An empty text means there is no name to show: names are switched off, or the player lies
    // past the list. With 8 names, player 8 gives empty, and so does -1, which the cast turns into
    // a huge index.
    h.playerName = [](int player) {
        const std::vector<QString> &names = showData().playerNames;
        const bool on = settings().audio.usePlayerNames != 0;
        return on && size_t(player) < names.size() ? names[size_t(player)] : QString();
    };
    fillPlayerMuteSoloHooks(h);
    h.resetAllMutes = [] {
        audioControl().resetAllMutes();
    };
    h.resetAllSolos = [] {
        audioControl().resetAllSolos();
    };
    h.soloAddOn = [] {
        audioControl().soloAddOn();
    };
    h.soloAddOff = [] {
        audioControl().soloAddOff();
    };
    h.soloActive = [] {
        return audioControl().soloActive();
    };
    h.soloAddMode = [] {
        return audioControl().soloAddMode();
    };
    h.fadePlayer = [](int p, int seconds) {
        audioControl().fadePlayer(p, seconds);
    };
    h.mixerFadeTime = [] {
        return settings().audio.defaultMixerFadeCueTime;
    };
    h.reapplyRouting = [] {
        audioControl().reapplyRouting();
    };
    h.storeLiveLevels = [] {
        audioControl().storeLiveLevels();
    };
    h.refreshPlayerDisplays = [] {
        audioControl().refreshPlayerDisplays(false, 0);
    };
    h.endAllFades = [] {
        audioControl().endAllFades();
    };
    // The level is set first, then the system level view is told to update, but only if it says it
    // is shown.
    h.setSystemLevel = [](float db) {
        audioControl().setSystemLevel(db);
        AudioViewHooks &v = audioControl().views;
        if (AudioViewHooks::ask(v.sysLevelShown))
            AudioViewHooks::tell(v.updateSysLevel);
    };
    h.systemMute = [](bool muted) {
        if (muted)
            outputSwitches().muteAudioOutput();
        else
            outputSwitches().unmuteAudioOutput();
    };
}

void fillNeighbourHooks(LiveMixerHooks &h)
{
    h.autoInsertCue = [](const QString &description) {
        return cueEditor().autoInsertCue(description);
    };
    h.goSelected = [] {
        programControl().goSelected();
    };
    h.stopEverything = [] {
        programControl().stopStage();
    };
    h.expandedView = [] {
        return settings().general.expandedView != 0;
    };
    h.editSpecifiedCue = [](int cue) {
        cueListExpanded().editSpecifiedCue(cue);
    };
    h.addExpanded = [](int) {
        if (settings().general.expandedView != 0)
            cueListExpanded().addexpanded();
    };
    // This and the next two hooks ask whether the other window is loaded before calling into it,
    // so moving a mixer control does not reach into a closed editor or routing mixer.
    h.refreshPlayerLevel = [](int player) {
        if (AudioViewHooks::ask(audioControl().views.wavPlayerLoaded))
            playerEditor().refreshPlayerLevel(player, false);
    };
    h.refreshPanPosition = [](int player) {
        if (AudioViewHooks::ask(audioControl().views.wavPlayerLoaded))
            playerEditor().refreshPanPosition(player);
    };
    h.updateRoutingChannelLevel = [](int player, int cue) {
        if (AudioViewHooks::ask(audioControl().views.routingMixerLoaded))
            routingMixer().updateRoutingChannelLevel(player, cue);
    };
    h.updateTimelineLevel = updateTimelineLevel;
    // Kept as -1 or 0, like the other settings flags; window() reads both this and the narrow mode
    // back with a test against zero.
    h.storeLink = [](bool on) {
        settings().general.mixerPlayerLink = on ? -1 : 0;
    };
    h.storeNarrow = [](bool on) {
        settings().appearance.mixerNarrowMode = on ? -1 : 0;
    };
}

// The stored place and width (twips) of the last close; a 0 keeps the design value.
void applyMixerWindowLayout(QWidget &frame)
{
    const WindowLayout &l = showData().workspaceLayout.playerMixer;
    // A twip is 1/1440 inch, so the pixel size depends on the screen: at 96 dpi a stored width of
    // 7200 becomes 7200 * 96 / 1440 = 480 pixels.
    const double scale = frame.logicalDpiX() / 1440.0;
    const auto px = [scale](int32_t twips) {
        return int(std::lround(twips * scale));
    };
    // Height is never restored, as it follows from the content; only the width has a stored value,
    // with 1000 pixels as the fallback.
    frame.resize(l.width > 0 ? px(l.width) : 1000, frame.sizeHint().height());
    frame.move(l.left ? px(l.left) : frame.x(), l.top ? px(l.top) : frame.y());
    // One stored coordinate is enough to count the frame as placed; the other then keeps its
    // present value.
    if (l.left || l.top)
        declarations::markPlaced(&frame);
}

// The reverse of applyMixerWindowLayout(): 480 pixels at 96 dpi are stored as 7200 twips. Storing
// twips lets the place survive a change of screen resolution. Keep the two scales in step.
void storeMixerWindowLayout(const QWidget &frame)
{
    WindowLayout &l = showData().workspaceLayout.playerMixer;
    const double scale = 1440.0 / frame.logicalDpiX();
    const auto twips = [scale](int pixels) {
        return int32_t(std::lround(pixels * scale));
    };
    l.left = twips(frame.x());
    l.top = twips(frame.y());
    l.width = twips(frame.width());
}

// Builds frame and window if there is none, in a fixed order: the stored place is applied, the
// close handler set, the model loaded with the saved link and narrow modes, and only then the
// strips laid out. The window is still hidden on return.
LiveMixerWindow &window()
{
    if (!g_window) {
        g_window = new LiveMixerWindow(liveMixer());
        QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(g_window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWindowTitle(g_window->windowTitle());
        applyMixerWindowLayout(*frame);
        g_window->setClosedHandler([] {
            // The place is read from the frame, not the inner widget, and while the frame still
            // exists.
            if (g_window && g_window->parentWidget())
                storeMixerWindowLayout(*g_window->parentWidget());
            liveMixer().unload();
            // The closed frame is freed later; an opening before then builds a new window.
            g_window = nullptr;
            WorkspaceLayout &layout = showData().workspaceLayout;
            layout.playerMixer.loaded = 0;
            layout.playerMixer.visible = 0;
        });
        liveMixer().load(settings().general.mixerPlayerLink != 0,
                         settings().appearance.mixerNarrowMode != 0);
        g_window->relayout();
        showData().workspaceLayout.playerMixer.loaded = -1;
    }
    return *g_window;
}

} // namespace

LiveMixer &liveMixer()
{
    // The hooks are filled before the first caller receives the model. Creating it opens no
    // window.
    if (!g_mixer) {
        g_mixer = std::make_unique<LiveMixer>(showData());
        fillAudioHooks(g_mixer->hooks);
        fillNeighbourHooks(g_mixer->hooks);
    }
    return *g_mixer;
}

LiveMixerWindow *liveMixerWindow()
{
    return g_window.data();
}

void showLiveMixer()
{
    LiveMixerWindow &w = window();
    w.show();
    // Showing the inner widget alone leaves a hidden frame hidden, so the frame is shown too.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(w.parentWidget()))
        frame->show();
    liveMixer().updatePlayerMixerAll(0);
    showData().workspaceLayout.playerMixer.visible = -1;
}

void wireLiveMixer()
{
    AudioViewHooks &v = audioControl().views;
    v.playerMixerLoaded = windowExists;
    v.playerMixerShown = windowShown;
    // Ready needs both a window and a loaded model; the model alone outlives the window and would
    // not prove that there is anything to draw.
    v.playerMixerReady = [] {
        return windowExists() && liveMixer().isReady();
    };
    // These updates go to the model without testing for a window. The three state hooks above let
    // a caller ask first.
    v.updatePlayerMixerAll = [](int player) {
        liveMixer().updatePlayerMixerAll(player);
    };
    v.playerMixerRefreshNames = [] {
        liveMixer().refreshNames();
    };
    v.playerMixerMeters = [] {
        liveMixer().refreshAllMeters();
    };
    v.playerMixerMuteState = [] {
        liveMixer().updateMuteState();
    };
    v.playerMixerSoloState = [] {
        liveMixer().updateSoloState();
    };
    v.playerMixerSoloAddState = [] {
        liveMixer().updateSoloAddState();
    };
    // After a Send and the stop's feedback the strips show what the players do now.
    CueListHooks &c = clist().hooks();
    c.playerMixerVisible = windowShown;
    c.updatePlayerMixerAll = [] {
        liveMixer().updatePlayerMixerAll(0);
        return true;
    };
    // The surfaces' and OSC's mixer commands act on the model, also while the window is
    // closed; the surface's own commands only while it shows.
    bindLiveMixerRemote(liveMixer(), remoteControl(), oscLink().dispatch(), windowShown);

    ModuleWindow w = mdiModuleWindow([] { return &window(); }, windowExists);
    // Replaces the default way of showing, so that opening from the menu or a stored layout also
    // refreshes the strips and sets the visible mark.
    w.show = showLiveMixer;
    workspace().registerWindow(QStringLiteral("playerMixer"), w);
}

} // namespace kvx
