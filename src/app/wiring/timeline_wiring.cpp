/*
 * Builds the timeline's model, editing layer and window on first use and connects them to the
 * audio control, cue list, mixers, MIDI input and system commands. The model is the shared centre:
 * the other two are constructed over it, and many callbacks compare its shown cue with the
 * selected one before they update another view. A request to show a cue asks the model for
 * permission, shows the window, then loads the cue. The workspace layout in the show data holds
 * the loaded and visible flags.
 */
#include "app/wiring/timeline_wiring.h"
#include "app/wiring/expanded_view_wiring.h"
#include "app/wiring/live_mixer_wiring.h"
#include "app/wiring/player_editor_wiring.h"
#include "app/wiring/routing_mixer_wiring.h"
#include "app/wiring/wave_editor_wiring.h"
#include "app/wiring/wiring_order.h"

#include "audio/control/audio_control.h"
#include "audio/editor/player_editor.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/player_state.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "audio/setup/add_audio_file.h"
#include "audio/setup/player_entry_columns.h"
#include "audio/timeline/timeline_editing.h"
#include "audio/timeline/timeline_model.h"
#include "audio/timeline/track_routing_menu.h"
#include "audio/timeline/ui/timeline_strip_column.h"
#include "audio/timeline/ui/timeline_window.h"
#include "audio/timeline/ui/track_area_mouse.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_expanded.h"
#include "midi/ports/midi_in.h"
#include "shell/show_commands.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_module_window.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"

#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

namespace kvx {

namespace {

// Declared before g_editing, which is constructed with it: statics are destroyed in reverse order,
// so the model goes last of the two.
std::unique_ptr<TimelineModel> g_model;
std::unique_ptr<TimelineEditing> g_editing;
std::unique_ptr<TrackRoutingMenu> g_routingMenu;
QPointer<TimelineWindow> g_window;

// Gives a reference into the show data, so setting a flag through it changes the layout held
// there.
WindowLayout &layout()
{
    return showData().workspaceLayout.timeline;
}

bool shown()
{
    return layout().visible != 0;
}

void fillServices(TimelineServices &s)
{
    // Names are measured in Arial at 8.25 points; setPointSizeF is used because the integer setter
    // cannot hold the fraction.
    s.measureName = [](const QString &text) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(8.25);
        return int32_t(QFontMetrics(font).horizontalAdvance(text));
    };
    // The cursor is narrowed to 32 bits, which holds about 24.8 days of milliseconds.
    s.playFromCursor = [](int column, int64_t cursorMs, int cue) {
        audioControl().playTimelineTrack(column, int32_t(cursorMs), cue);
    };
    s.stopAllPlayers = [] {
        audioControl().stopAllPlayers();
    };
    // The timeline can go on showing one cue while another is selected in the cue list. The update
    // is passed on only when both are the same cue and the view reports itself loaded.
    s.fadeCorrected = [](int track) {
        AudioViewHooks &v = audioControl().views;
        if (timelineModel().shownCueIndex() == clist().state().selectedCueIndex
            && AudioViewHooks::ask(v.wavPlayerLoaded))
            AudioViewHooks::tell(v.updateWavPlayer, true, track);
    };
}

// Gives null for a player outside the table; a negative number is rejected before the cast, which
// would turn -1 into a huge index. The pointer leads into the engine's vector, so callers use it
// at once and do not keep it.
const PlayerState *playerState(int player)
{
    const std::vector<PlayerState> &s = audioEngine().playerTable().states;
    return player >= 0 && size_t(player) < s.size() ? &s[size_t(player)] : nullptr;
}

bool shownCueSelected()
{
    return timelineModel().shownCueIndex() == clist().state().selectedCueIndex;
}

void fillEditing(TimelineEditing &e)
{
    AudioViewHooks &v = audioControl().views;
    TrackCommandServices &c = e.commands.services;
    // Asks whether the view is shown and does not compare cues, unlike entryFlagsChanged below,
    // which asks whether it is loaded and also needs the shown cue to be the selected one.
    c.editorRefreshDue = [] {
        AudioViewHooks &v = audioControl().views;
        if (AudioViewHooks::ask(v.wavPlayerShown))
            AudioViewHooks::tell(v.updateWavPlayer, false, 1);
    };
    c.cueListRefreshDue = [](int cue) {
        AudioViewHooks::tell(audioControl().views.editSpecifiedCue, cue);
    };
    // The three views are tested separately, because each can be open without the others. Only the
    // first depends on the selection; the last is given the cue by number.
    c.entryFlagsChanged = [](int cue) {
        AudioViewHooks &v = audioControl().views;
        if (shownCueSelected() && AudioViewHooks::ask(v.wavPlayerLoaded))
            AudioViewHooks::tell(v.updateWavPlayer, false, 1);
        if (AudioViewHooks::ask(v.dslistLoaded))
            AudioViewHooks::tell(v.updateDsList);
        if (AudioViewHooks::ask(v.expandedView))
            AudioViewHooks::tell(v.editSpecifiedCue, cue);
    };
    c.clearPlayerEntry = [](int player, int column, int cue) {
        playerEntryColumns().clearPlayerEntry(player, column, cue);
    };
    c.copyEntryToPlayer = [](int from, int to, int column) {
        return playerEntryColumns().copyEntryToPlayer(from, to, column, true);
    };
    c.refreshPlayerDisplays = [] {
        audioControl().refreshPlayerDisplays(false, 0);
    };
    c.reshow = [] {
        showTimeline();
    };
    c.expandedRowsChanged = [](int cue) {
        if (AudioViewHooks::ask(audioControl().views.expandedView))
            AudioViewHooks::tell(audioControl().views.editSpecifiedCue, cue);
    };
    c.openWaveEditor = [](int track, int column, int32_t filePx) {
        displayWaveFromTimeline(track, column, filePx);
    };
    TrackDropServices &d = e.drops.services;
    d.occupiedPlayersInRange = [](int cue, int first, int count) {
        return playerEntryColumns().occupiedPlayersInRange(cue, first, count);
    };
    d.addFileToCue = [](int player, int cue, QString &name, QString &path, int waitMs) {
        audioFileAdder().addFileToCue(player, cue, name, path, waitMs, false,
                                      AudioFileAdder::kAutomaticRouting, 0);
    };
    // An index outside the cue array gives column 0: with 5 cues, 4 is the last index looked up
    // and both 5 and -1 give 0.
    d.columnOf = [](int cue) {
        const std::vector<CueRecord> &cues = showData().cueArray;
        return cue >= 0 && size_t(cue) < cues.size() ? int(cues[size_t(cue)].playerColumn) : 0;
    };
    // Read once, when the editing layer is built, while the callbacks around it ask again on each
    // call.
    d.playerCount = audioControl().playerCount();
    // Copies the hook as it stands now, so views.expandedView has to be set before the editing
    // layer is first created; one assigned later is not picked up here.
    e.strips.expandedView = v.expandedView;
    // Brings the other views and, if need be, the sound in line with a level written on a strip.
    // The editor and the first mixer refresh need the shown cue to be selected; the routing mixer
    // is given the cue and has no such condition.
    e.strips.levelWritten = [](int track, float level) {
        AudioViewHooks &v = audioControl().views;
        const int cue = timelineModel().shownCueIndex();
        if (shownCueSelected() && AudioViewHooks::ask(v.wavPlayerLoaded))
            playerEditor().refreshPlayerLevel(track, false);
        if (AudioViewHooks::ask(v.routingMixerLoaded))
            routingMixer().updateRoutingChannelLevel(track, cue);
        const bool mixerLoaded = AudioViewHooks::ask(v.playerMixerLoaded);
        if (shownCueSelected() && mixerLoaded)
            liveMixer().updatePlayerMixerLevel(track, false);
        const PlayerState *s = playerState(track);
        // The running player is changed only when it plays the shown cue. If player 3 plays cue 12
        // while the timeline shows cue 14, a new level for track 3 leaves the sound of cue 12
        // alone.
        if (s && s->playing && s->cueIndex == cue) {
            audioControl().setPlayerLevel(track, level);
            // Done after the player has its new level and without the selection test, so the mixer
            // also follows when the playing cue is not the selected one.
            if (mixerLoaded)
                liveMixer().updatePlayerMixerLevel(track, false);
        }
    };
}

void fillStripAudio(StripAudio &a)
{
    a.muted = [](int p) {
        const PlayerState *s = playerState(p);
        return s && s->muted != 0;
    };
    a.soloed = [](int p) {
        const PlayerState *s = playerState(p);
        return s && s->soloed != 0;
    };
    // Returns false and leaves both outputs untouched when the player is unknown, silent or
    // without a runtime entry. States and runtime are separate vectors, so the index is checked
    // against each.
    a.meterPeaks = [](int p, int &left, int &right) {
        const PlayerState *s = playerState(p);
        const std::vector<PlayerRuntime> &r = audioEngine().playerTable().runtime;
        if (!s || !s->playing || size_t(p) >= r.size())
            return false;
        left = r[size_t(p)].meterLeft;
        right = r[size_t(p)].meterRight;
        return true;
    };
    a.soloActive = [] {
        return audioControl().soloActive();
    };
    a.soloAddMode = [] {
        return audioControl().soloAddMode();
    };
    // The direction comes from the engine's present state and not from the strip, so a player
    // muted elsewhere is unmuted by the first toggle. Solo works the same way.
    a.toggleMute = [](int p) {
        const PlayerState *s = playerState(p);
        if (s && s->muted)
            audioControl().unmutePlayer(p);
        else
            audioControl().mutePlayer(p);
    };
    a.toggleSolo = [](int p) {
        const PlayerState *s = playerState(p);
        if (s && s->soloed)
            audioControl().unsoloPlayer(p);
        else
            audioControl().soloPlayer(p);
    };
    a.toggleSoloAdd = [] {
        if (audioControl().soloAddMode())
            audioControl().soloAddOff();
        else
            audioControl().soloAddOn();
    };
    a.resetMutes = [] {
        audioControl().resetAllMutes();
    };
    a.resetSolos = [] {
        audioControl().resetAllSolos();
    };
}

void fillRoutingMenu(TimelineWindow &w)
{
    // The menu object is made on the first opening and kept, because the submenu and click
    // handlers below work on the same object after build has returned.
    w.buildRoutingMenu = [](int track) {
        ShowData &show = showData();
        if (!g_routingMenu)
            g_routingMenu = std::make_unique<TrackRoutingMenu>(show.busMap, show.routingGroups);
        // A track beyond the default routing table is passed as null: with 8 entries, tracks 0 to
        // 7 have a default and track 8 has none.
        const DefaultRouting *d = size_t(track) < show.defaultRouting.size()
            ? &show.defaultRouting[size_t(track)]
            : nullptr;
        return g_routingMenu->build(track, audioEngine().busCount,
                                    timelineModel().shownEntry(track), d);
    };
    w.routingSubmenuClosed = [](int parent) {
        if (g_routingMenu)
            g_routingMenu->submenuClosed(parent);
    };
    w.routingItemClicked = [](int item) {
        TimelineModel &m = timelineModel();
        // The click names only the item, so the track it applies to is taken from the menu object.
        const int track = g_routingMenu ? g_routingMenu->player() : 0;
        TimelineTrack *t = m.track(track);
        if (!t || m.shownColumn() == 0)
            return;
        const auto change = g_routingMenu->click(item, m.shownEntry(track), *t);
        AudioViewHooks &v = audioControl().views;
        // Both kinds of change update the editor if the shown cue is selected. A routing change
        // also updates the expanded view, while a loop change names its track to the editor and
        // makes the model read that track again. Any other result updates nothing.
        if (change == TrackRoutingMenu::Change::Routing) {
            if (shownCueSelected() && AudioViewHooks::ask(v.wavPlayerLoaded))
                AudioViewHooks::tell(v.updateWavPlayer, false, 1);
            if (AudioViewHooks::ask(v.expandedView))
                AudioViewHooks::tell(v.editSpecifiedCue, m.shownCueIndex());
        } else if (change == TrackRoutingMenu::Change::LoopAll) {
            if (shownCueSelected() && AudioViewHooks::ask(v.wavPlayerLoaded))
                AudioViewHooks::tell(v.updateWavPlayer, true, track);
            m.wavPlayerDataChanged(track);
        }
    };
    // The request is ignored unless the shown cue is also the selected one.
    w.routingMixerRequested = [](int track) {
        if (shownCueSelected())
            showRoutingMixerEntry(timelineModel().shownCueIndex(), track);
    };
}

// Creates the window and its MDI frame once and fills the strips and routing menu before anything
// is shown. Closing afterwards only clears the layout flags, so later calls return the same window
// with its connections intact.
TimelineWindow &window()
{
    if (!g_window) {
        // The track colours are built once per opening of the window.
        timelineModel().applyTrackTheme(settings().appearance.timelineColourTheme);
        g_window = new TimelineWindow(timelineModel(), timelineEditing());
        fillStripAudio(g_window->strips()->audio);
        fillRoutingMenu(*g_window);
        QMdiSubWindow *frame = KVX().mdiArea()->addSubWindow(g_window);
        // Closing hides the window: a scan under way keeps its label.
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        frame->setWindowTitle(g_window->windowTitle());
        frame->setGeometry(0, 0, 1000, 600);
        // Playback is stopped before the selected cue is loaded again.
        QObject::connect(g_window, &TimelineWindow::refreshRequested, [] {
            timelineModel().commandStopPlayback();
            showTimeline();
        });
        QObject::connect(g_window, &TimelineWindow::closed, [] {
            layout().visible = 0;
            layout().loaded = 0;
        });
    }
    return *g_window;
}

// Builds the window's cue title: number 12.50 with description Storm gives " 12.50 - Storm". Index
// 0 is the header cue and has a fixed title; an index outside the array gives an empty string.
QString cueText(int cue)
{
    const std::vector<CueRecord> *cues = clist().cueArray();
    if (!cues || cue < 0 || size_t(cue) >= cues->size())
        return {};
    const CueRecord &r = (*cues)[size_t(cue)];
    if (cue == 0)
        return QStringLiteral(" TOP OF SHOW [LOCKED]");
    return QStringLiteral(" ") + r.cueNumber + QStringLiteral(" - ") + r.description;
}

int columnOf(int cue)
{
    const std::vector<CueRecord> *cues = clist().cueArray();
    return cues && cue >= 0 && size_t(cue) < cues->size() ? (*cues)[size_t(cue)].playerColumn : 0;
}

} // namespace

// Built on the first call from any side, so the show data and audio control must be usable by
// then. The player count is handed over once, at that moment.
TimelineModel &timelineModel()
{
    if (!g_model) {
        g_model = std::make_unique<TimelineModel>(showData().playerEntries,
                                                  audioControl().playerCount());
        fillServices(g_model->services);
    }
    return *g_model;
}

// Asking for the editing layer creates the model too, if it does not exist yet.
TimelineEditing &timelineEditing()
{
    if (!g_editing) {
        g_editing
            = std::make_unique<TimelineEditing>(timelineModel(), TrackAreaMouse::systemMouse());
        fillEditing(*g_editing);
    }
    return *g_editing;
}

TimelineWindow *timelineWindow()
{
    return g_window;
}

void showTimeline()
{
    const int cue = clist().state().selectedCueIndex;
    const int column = columnOf(cue);
    const std::vector<CueRecord> *cues = clist().cueArray();
    const QString number = cues && cue >= 0 && size_t(cue) < cues->size()
        ? (*cues)[size_t(cue)].cueNumber
        : QString();
    TimelineModel &m = timelineModel();
    // Asked before window() is called, so a refusal neither creates the window nor touches the
    // layout flags. The last argument is true only when the flag is set and the window is really
    // on screen.
    if (!m.mayShow(cue, column, number, shown() && g_window && g_window->isVisible()))
        return;
    TimelineWindow &w = window();
    w.setDarkTheme(settings().appearance.darkTheme != 0);
    // The parent is the MDI frame, which closing hides, so it has to be shown along with the
    // window inside it.
    w.parentWidget()->show();
    w.show();
    // The flags are tested against 0 in this code; -1 is the value stored for on.
    layout().loaded = -1;
    layout().visible = -1;
    // The model gets the cue before the window is told to display it, since the window is built
    // over the model.
    m.showCue(cue, column);
    if (cue == 0) {
        // The header cue has no tracks to play from.
        m.cueDeleted();
        w.showNoCue();
    } else {
        w.showCueTracks(cueText(cue));
    }
}

void closeTimelineWaveDisplay(int track)
{
    // Testing g_model first keeps a mere refresh from creating the model through timelineModel().
    if (!shown() || !g_model)
        return;
    timelineModel().wavPlayerDataChanged(track);
    if (g_window)
        g_window->trackArea()->update();
}

// A player's number is also its track number here. Nothing is read again unless the timeline is
// open on the selected cue.
void timelinePlayerChanged(int player)
{
    if (shown() && g_model && shownCueSelected())
        closeTimelineWaveDisplay(player);
}

void updateTimelineLevel(int player, int cue)
{
    // Compares with the cue passed in and not with the selected one, so a level stored for an
    // unselected cue still reaches the track that shows it.
    if (!shown() || !g_model || timelineModel().shownCueIndex() != cue)
        return;
    // The track reads its entry again; the window puts the fader at a level that changed.
    timelineModel().wavPlayerDataChanged(player);
}

namespace {

// The main window's copy of the track pop-up runs the same commands on the timeline.
void installTrackMenu(MainWindow &main)
{
    const struct
    {
        const char *item;
        void (TrackCommands::*run)();
    } items[] = {
        { "mnuTrackStartCursor", &TrackCommands::menuSetStartCursor },
        { "mnuTrackEndCursor", &TrackCommands::menuSetEndCursor },
        { "mnuTrackCursor", &TrackCommands::menuMoveToCursor },
        { "mnuTrackOrigin", &TrackCommands::menuMoveToOrigin },
        { "mnuTrackAllOrigin", &TrackCommands::menuMoveAllOrigin },
        { "mnuTrackRemoveOffset", &TrackCommands::menuRemoveOffset },
        { "mnuTrackDisabled", &TrackCommands::menuDisablePlayer },
        { "mnuTrackDelete", &TrackCommands::menuDeletePlayer },
    };
    for (const auto &i : items) {
        // The member pointer is copied into the handler, because the table is a local array that
        // is gone by the time the menu is clicked.
        main.setClickHandler(QLatin1String(i.item), [run = i.run] {
            // The track commands act on the timeline, so a menu click before its first opening has
            // to create the window.
            window(); // made first when it does not exist
            (timelineEditing().commands.*run)();
        });
    }
}

} // namespace

void wireTimeline(StartupServices &s)
{
    AudioViewHooks &v = audioControl().views;
    v.timelineLoaded = [] {
        return layout().loaded != 0;
    };
    // Stays true after a close, because the window is hidden and not deleted; timelineVisible
    // tells whether it is open.
    v.timelineReady = [] {
        return !g_window.isNull();
    };
    v.timelineVisible = shown;
    v.timelineStopPlayback = [] {
        timelineModel().commandStopPlayback();
    };
    v.timelineTrackLengthMs = [](int t) {
        return timelineModel().returnTrackFileLengthMs(t);
    };
    v.timelineTrackRate = [](int t) {
        return timelineModel().returnTrackSampleRate(t);
    };
    v.timelineTrackWidth = [](int t) {
        return timelineModel().returnTrackDrawWidth(t);
    };
    v.timelineStartComplete = [] {
        timelineModel().playbackStarted();
    };
    // Before the first opening there are no strips, so this and the three state updates below do
    // nothing until the window exists.
    v.timelineMeters = [] {
        if (g_window)
            g_window->strips()->refreshAllMeters();
    };
    v.timelineMuteState = [] {
        if (g_window)
            g_window->strips()->updateMuteState();
    };
    v.timelineSoloState = [] {
        if (g_window)
            g_window->strips()->updateSoloState();
    };
    v.timelineSoloAddState = [] {
        if (g_window)
            g_window->strips()->updateSoloAddState();
    };

    // MIDI input and system commands are given the same model commands, so a start or stop from
    // either runs the same code.
    MidiInHooks &in = midiin().hooks();
    in.timelineStopPlayback = [] {
        timelineModel().commandStopPlayback();
    };
    in.timelineStartPlayback = [] {
        timelineModel().commandStartPlayback();
    };
    in.timelineRestart = [] {
        timelineModel().commandRestart();
    };
    SystemCommandHooks &h = systemCommands().hooks();
    h.timelineVisible = shown;
    h.timelineStartPlayback = [] {
        timelineModel().commandStartPlayback();
        return true;
    };
    clist().hooks().timelineCueDeleted = [] {
        if (!shown())
            return true;
        // The same two steps as for the header cue in showTimeline: the model is told first, then
        // the window shows that it has no cue.
        timelineModel().cueDeleted();
        if (g_window)
            g_window->showNoCue();
        return true;
    };

    // A new, opened or closed show: the window on screen shows the new show's selected cue,
    // never a cue of the show it replaced.
    showCommands().hooks().refreshWindows.add(wiringorder::timeline, [] {
        // A change of show refreshes a timeline that is on screen but does not open one that is
        // closed.
        if (!g_window || !g_window->isVisible())
            return;
        // The flags now belong to the new show and may say closed although the window is on
        // screen. They are set first because showTimeline passes shown() on to the model's check.
        layout().loaded = -1;
        layout().visible = -1;
        showTimeline();
    });

    workspace().registerWindow(
        QStringLiteral("timeline"),
        mdiModuleWindow([] { return &window(); }, [] { return !g_window.isNull(); }));
    // The menu handlers are attached once the main window has been shown, and installTrackMenu
    // reuses that moment for the track commands.
    s.mainWindowShown.add(wiringorder::timeline, [] {
        KVX().setClickHandler(QStringLiteral("mnuTimeline"), [] { showTimeline(); });
        installTrackMenu(KVX());
    });
}

} // namespace kvx
