/*
 * Joins the expanded cue list, where a cue's events show as rows, to the modules that own those
 * events. Row texts are read through one set of sources, which the printed and saved cue sheets
 * share. Deleting a row goes the other way, to the owner of that kind of event. Changes made in
 * the MSC, serial, command and audio modules come back through callbacks that make the view add,
 * remove or edit rows.
 */
#include "app/wiring/expanded_view_wiring.h"

#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/media_player_wiring.h"
#include "app/wiring/sequences_wiring.h"
#include "app/wiring/wiring_order.h"
#include "audio/control/audio_control.h"
#include "audio/mediaplayer/media_player.h"
#include "audio/setup/add_audio_file.h"
#include "audio/setup/player_entry_checks.h"
#include "audio/setup/player_entry_columns.h"
#include "comms/comms_service.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_expanded.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/cue_sheet.h"
#include "cuelist/ui/cue_sheet_printer.h"
#include "midi/events/midi_control.h"
#include "midi/msc/msc_control.h"
#include "midi/msc/msc_tables.h"
#include "midi/ports/midi_definitions.h"
#include "midi/sequences/sequence_players.h"
#include "shell/shell_state.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/system_command_table.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"

namespace kvx {

namespace {

// Holds the show by pointer, so rows read its present data, while the locale and the name tables
// are taken once, when the view is built.
CueEventSources rowSources()
{
    CueEventSources s;
    s.show = &showData();
    s.locale = QLocale();
    // The checks object is made on the first call and reused by later ones.
    s.routingText = [](int player, int column) {
        static PlayerEntryChecks checks(showData(), kShowPlayers);
        return checks.routingText(player, column);
    };
    s.commandName = [](int slot, int event) {
        return syscommand::codeToName(showData().commandEventArray, slot, event);
    };
    // A name's position is its note number: the name of note 60 is entry 60, and the last is 127.
    for (int n = 0; n < 128; ++n)
        s.noteNames << MIDIDefinitions::noteName(n);
    s.mscCommandNames = msc::mscCommandNames();
    s.mmcCommandNames = msc::mmcCommandNames();
    return s;
}

// Each callback gets the cue and, where a cue can hold several events of that kind, which one is
// meant. A false result means nothing was deleted, and the follow-up notices are then skipped.
CueListExpanded::Deletes ownersDeletes()
{
    CueListExpanded::Deletes d;
    d.midi = [](int cue, int ordinal) {
        return MIDIControl().deleteMidiEventAt(cue, ordinal);
    };
    d.msc = [](int cue, int ordinal) {
        return MSC().deleteMscEventAt(cue, ordinal);
    };
    d.serial = [](int cue, int k) {
        SerialEvents &events = comms().events();
        if (!events.deleteEventOfCue(cue, k))
            return false;
        // The hook may be unset, so it is tested before the call.
        if (events.hooks().eventsChanged)
            events.hooks().eventsChanged();
        return true;
    };
    d.command = [](int cue, int k) {
        if (!systemCommands().deleteEventOfCue(cue, k))
            return false;
        emit systemCommands().eventsChanged();
        return true;
    };
    d.audio = [](int cue, int player) {
        const std::vector<CueRecord> &cues = showData().cueArray;
        // The sign is tested before the cast, since -1 as size_t would be a huge index. With 5
        // cues, cue 5 is refused, and cue 4 passes only if its player column isn't 0, which stands
        // for no column.
        if (cue < 0 || size_t(cue) >= cues.size() || cues[size_t(cue)].playerColumn == 0)
            return false;
        PlayerEntryColumns &columns = playerEntryColumns();
        columns.clearPlayerEntry(player, cues[size_t(cue)].playerColumn, cue);
        if (columns.refreshPlayerDisplays)
            columns.refreshPlayerDisplays();
        return true;
    };
    // The sequence players and the media player act on the selected cue, which is the
    // cue of the chosen row.
    d.sequence = [](int, int player) {
        midiSeq().cueDelete(QString::number(player));
        return true;
    };
    d.mediaPlayer = [](int) {
        mediaPlayer().clearClick();
        return true;
    };
    return d;
}

// Built anew from the cue array at each call, so a sheet holds the edits made up to the click and
// carries that day's date.
CueSheet currentCueSheet(EventTextForm form)
{
    return makeCueSheet(showData().cueArray, cueListExpanded().sources(), form,
                        shellState().showFilePath, QDate::currentDate());
}

} // namespace

CueListExpanded &cueListExpanded()
{
    // Never deleted, because the callbacks wired below keep referring to it. Sources and deletes
    // are set before any caller gets the reference.
    static CueListExpanded *expanded = [] {
        auto *e = new CueListExpanded(clist(), cueListRows());
        e->setSources(rowSources());
        e->setDeletes(ownersDeletes());
        return e;
    }();
    return *expanded;
}

void wireExpandedView(StartupServices &services)
{
    // The menu handlers wait until the main window is shown; the hooks further down are set at
    // once.
    services.mainWindowShown.add(wiringorder::expandedView, [] {
        MainWindow &main = KVX();
        main.setClickHandler(QStringLiteral("mnuPrintText"), [] {
            saveCueSheetCommand(currentCueSheet(EventTextForm::TextReport));
        });
        main.setClickHandler(QStringLiteral("mnuPrint"), [&main] {
            printCueSheetCommand(currentCueSheet(EventTextForm::PrintedReport), &main);
        });
    });

    // The lambdas capture the view object itself, not this local name, so they still work after
    // the function returns.
    CueListExpanded &view = cueListExpanded();
    clist().hooks().deleteEventRow = [&view](int row) {
        return view.deleteEvent(row);
    };

    MscControl::ExpandedView msc;
    msc.on = [] {
        // Asked at each call, so switching the setting needs no new wiring; any value but 0 counts
        // as on.
        return settings().general.expandedView != 0;
    };
    msc.addExpanded = [&view] {
        view.addexpanded();
    };
    msc.delExpanded = [&view] {
        view.delexpanded();
    };
    msc.editExpanded = [&view](int cue) {
        view.editMIDIExp(cue);
    };
    MSC().setExpandedView(std::move(msc));

    // A reference to the module's own hooks: only these three are replaced, and others such as
    // eventsChanged keep what they hold.
    SerialEvents::Hooks &serial = comms().events().hooks();
    serial.addExpanded = [&view] {
        view.addexpanded();
    };
    serial.editExpanded = [&view] {
        view.editexpanded();
    };
    serial.delExpanded = [&view] {
        view.delexpanded();
    };

    SystemCommandHooks &commands = systemCommands().hooks();
    commands.addExpanded = [&view] {
        view.addexpanded();
        return true;
    };
    commands.editExpanded = [&view] {
        view.editexpanded();
        return true;
    };
    commands.delExpanded = [&view] {
        view.delexpanded();
        return true;
    };

    audioControl().views.editSpecifiedCue = [&view](int cue) {
        view.editSpecifiedCue(cue);
    };
    // A replaced entry keeps the cue's number of rows; a new one adds a row.
    const auto audioChanged = [&view](int cue, bool) {
        view.editSpecifiedCue(cue);
    };
    audioFileAdder().cueAudioChanged = audioChanged;
    playerEntryColumns().cueAudioChanged = audioChanged;
}

} // namespace kvx
