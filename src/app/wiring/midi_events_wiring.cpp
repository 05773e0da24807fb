/*
 * Connects the MIDI event editor, the mixer, the key-zone explorer and the favourites to the cue
 * list, the menus and the open show. wireMidiEventsModule comes first: it sets the hooks that work
 * without a window and registers loadMidiControl as a service-window loader, which later adds the
 * firing hooks, the links between the tools and the menu handlers. The windows sit behind QPointer
 * globals and are built on demand by their accessor functions, so callers should fetch them anew
 * instead of keeping references.
 */
#include "app/wiring/midi_events_wiring.h"
#include "app/wiring/expanded_view_wiring.h"
#include "app/wiring/wiring_order.h"

#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/sequences_wiring.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_expanded.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_list_operator.h"
#include "midi/events/key_zone_explorer.h"
#include "midi/events/midi_control.h"
#include "midi/events/midi_event.h"
#include "midi/events/midi_favourites.h"
#include "midi/events/mixer_program_changes.h"
#include "midi/events/ui/key_zone_window.h"
#include "midi/events/ui/midi_control_window.h"
#include "midi/events/ui/midi_favourites_window.h"
#include "midi/events/ui/midi_mixer_window.h"
#include "midi/sequences/ui/seq_event_dialog.h"
#include "shell/show_commands.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/show_data.h"
#include "show/ui/window_utils.h"

#include <QPointer>

namespace kvx {

namespace {

// A QPointer becomes null by itself when its window is destroyed, so a plain test tells whether
// the window has to be built again.
QPointer<MidiControlWindow> g_controlWindow;
QPointer<MidiMixerWindow> g_mixerWindow;
QPointer<KeyZoneWindow> g_zoneWindow;
QPointer<MidiFavouritesWindow> g_favouritesWindow;

const QString kControlItem = QStringLiteral("mnuControl");
const QString kKeyzoneItem = QStringLiteral("mnuKeyzone");

void raiseMidiWindow(QWidget &w)
{
    w.show();
    w.raise();
    w.activateWindow();
}

// Gives the explorer its ways out as callbacks. A picked zone goes either to the MIDI command
// editor, with its port, or to the sequence dialog, which takes no port. Each target is looked up
// when the callback runs, so linking builds no window.
void linkKeyZones()
{
    KeyZoneExplorer::Links links;
    links.pickForMidiCommand
        = [](int channel, int note, const QString &description, const QString &port) {
              MIDIControl().zoneExplorerInput(channel, note, description, port);
          };
    links.showWindow = [] {
        KeyZoneWindow &w = keyZoneWindow();
        declarations::centreForm(&w);
        raiseMidiWindow(w);
    };
    links.pickForSequence = [](int channel, int note, const QString &description) {
        seqEventDialog().takeZone(channel, note, description);
    };
    links.enableSequenceDialog = [] {
        seqEventDialog().setEnabled(true);
    };
    // Closing unloads the explorer (its layout flags are cleared).
    links.closeWindow = [] {
        // Tests the pointer instead of calling keyZoneWindow(), which would build a window just to
        // close it.
        if (g_zoneWindow)
            g_zoneWindow->close();
    };
    zoneExplorer().setLinks(links);
}

void linkFavourites()
{
    MidiFavourites::Links links;
    links.addToCue = [](int index) {
        MIDIControl().addFromMidiFavourites(index);
    };
    links.addToSequence = [](int index) {
        // The list is read from the show at the moment of the pick, and an index outside it is
        // ignored: with three favourites, 0 to 2 are passed on, while -1 and 3 do nothing.
        const auto &favourites = showData().midiFavourites;
        if (index >= 0 && std::size_t(index) < favourites.size())
            seqEventDialog().takeFavourite(favourites[std::size_t(index)]);
    };
    links.enableSequenceDialog = [] {
        seqEventDialog().setEnabled(true);
    };
    midiFavouritesDisplay().setLinks(links);
}

} // namespace

void loadMidiControl()
{
    CueListHooks &hooks = clist().hooks();
    // Firing hands CueMIDI's own result back to the cue list, whereas the refresh below reports
    // true whatever happens.
    hooks.cueMidi = [] {
        return MIDIControl().CueMIDI();
    };
    hooks.updateMidi = [] {
        MIDIControl().UpdateMIDI();
        return true;
    };
    // The MIDI port module reopens ports A and B as this window loads.
    MIDIControl().load();
    linkKeyZones();
    linkFavourites();
    // Called only for its effect: it builds the hidden window, or finds the one already built
    // while the splash waited.
    midiControlWindow();

    MainWindow &main = KVX();
    main.setClickHandler(kControlItem, [] { mnuControl_Click(); });
    main.setClickHandler(kKeyzoneItem, [] { mnuKeyzone_Click(); });
    main.setClickHandler(QStringLiteral("mnuReplicatePC"),
                         [] { MIDIControl().mixer().replicateMixerPC(); });
    // The first function tells whether there is a window to recolour. Without that test the second
    // would create one, since midiControlWindow() builds what it does not find.
    main.setColourOperation(
        QStringLiteral("MIDIControl"), [] { return bool(g_controlWindow); },
        [] { midiControlWindow().updateColourTheme(); });
}

void wireMidiEventsModule(StartupServices &services)
{
    // The events live in the show whether or not the window was ever loaded.
    CueListHooks &hooks = clist().hooks();
    hooks.deleteMidiEvents = [] {
        MIDIControl().DeleteAll();
        return true;
    };
    hooks.pasteMidiEvents = [](int sourceCue, int newCue) {
        MIDIControl().pasteMidiCue(sourceCue, newCue);
        return true;
    };
    hooks.mixerMemoryText = [](int cue) {
        return MIDIControl().mixer().getMixerPC(cue);
    };
    // The "Mem" column follows the events; replicating the program changes rebuilds the
    // list; the expanded view's rows follow each change.
    MidiControl::CueListViews views;
    // Each callback fetches its view when it is called, so handing them over here does not touch
    // the cue list's views yet.
    views.addExpanded = [] {
        cueListExpanded().addexpanded();
    };
    views.delExpanded = [] {
        cueListExpanded().delexpanded();
    };
    views.editMidiExp = [](int cue) {
        cueListExpanded().editMIDIExp(cue);
    };
    views.setMemCell = [](int row, const QString &text) {
        cueListRows().setCell(row, CueListModel::Mem, text);
    };
    views.updateCuelist = [] {
        cueListOperator().updateCuelist();
    };
    MIDIControl().setCueListViews(std::move(views));
    // Runs later, in the place wiringorder::midiEvents gives it among the loaders under this name.
    // The MIDI ports wiring adds one there too, which opens ports A and B.
    services.serviceWindowLoaders[QStringLiteral("MIDIControl")].add(wiringorder::midiEvents, [] {
        loadMidiControl();
        return true;
    });
    // The window's widgets, hidden, while the splash waits: it follows the module's form and
    // list, so the module's load later fills it as if it had been built then.
    services.buildDuringSecondWait.add(wiringorder::midiEvents, [] { midiControlWindow(); });
    // A show just opened brings its own channel names and events.
    showCommands().hooks().refreshWindows.add(wiringorder::midiEvents, refreshMidiEditorDevices);
}

void refreshMidiEditorDevices()
{
    // A show can be opened before the editor is loaded; the call then does nothing.
    if (MIDIControl().isLoaded()) {
        MIDIControl().Device_Update();
        MIDIControl().UpdateMIDI();
    }
}

// Closing does not destroy this window as far as its setup here goes: no delete-on-close attribute
// is set, and the closed handler just clears the menu tick. The next call then returns the same
// window with its handlers still in place.
MidiControlWindow &midiControlWindow()
{
    if (!g_controlWindow) {
        g_controlWindow = new MidiControlWindow(MIDIControl(), &KVX());
        g_controlWindow->setClosedHandler([] { KVX().setTicked(kControlItem, false); });
        g_controlWindow->setOpenZoneHandler([] { zoneExplorer().showFromMC(); });
        g_controlWindow->setFavouritesHandler([] { showMidiFavourites(1); });
    }
    return *g_controlWindow;
}

MidiMixerWindow &showMidiMixer()
{
    if (!g_mixerWindow) {
        g_mixerWindow = new MidiMixerWindow(&KVX());
        // Closing destroys the mixer, which empties g_mixerWindow, so the next call builds a new
        // one. While it is open, a call only brings it to the front.
        g_mixerWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    raiseMidiWindow(*g_mixerWindow);
    return *g_mixerWindow;
}

MidiFavouritesWindow &showMidiFavourites(int calledFrom)
{
    // Closing unloads the window: each opening starts afresh.
    if (g_favouritesWindow)
        g_favouritesWindow->close();
    MidiFavourites &favourites = midiFavouritesDisplay();
    // The favourites learn who called them, 1 for the editor or 2 for the sequence dialog, before
    // the new window is built over them.
    favourites.open(calledFrom);
    // Qt deletes a closed window through the event loop, so the previous one may still exist here.
    // The pointer simply moves on to the new one.
    g_favouritesWindow = new MidiFavouritesWindow(favourites, &KVX());
    g_favouritesWindow->setAttribute(Qt::WA_DeleteOnClose);
    declarations::centreForm(g_favouritesWindow);
    raiseMidiWindow(*g_favouritesWindow);
    return *g_favouritesWindow;
}

KeyZoneWindow &keyZoneWindow()
{
    if (!g_zoneWindow)
        g_zoneWindow = new KeyZoneWindow(zoneExplorer(), &KVX());
    return *g_zoneWindow;
}

void mnuControl_Click()
{
    MidiControlWindow &w = midiControlWindow();
    // The layout flag uses -1 for a visible window; the network window writes 0 to its own flag
    // when it is closed.
    showData().workspaceLayout.MIDIControl.visible = -1;
    KVX().setTicked(kControlItem, true);
    raiseMidiWindow(w);
}

void mnuKeyzone_Click()
{
    // The window is not raised here: the explorer has the showWindow link for that, which
    // loadMidiControl sets before it installs this click handler.
    zoneExplorer().browse();
    showData().workspaceLayout.zoneExplorer.visible = -1;
}

} // namespace kvx
