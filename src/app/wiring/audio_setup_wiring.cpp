/*
 * Opens the audio set-up, default routing and drop import windows over the program's show,
 * settings and engine, and gives the cue list's file drop its access to the player entries. The
 * two menu windows are modal and work on objects local to their function, while the import review
 * is modeless and is kept in a global. The import's layout hook is set as soon as the wiring runs;
 * the menu handlers and the chooser's placement wait until the main window is shown.
 */
#include "app/wiring/audio_setup_wiring.h"
#include "app/wiring/cue_edit_wiring.h"
#include "app/wiring/cue_list_wiring.h"
#include "app/wiring/routing_mixer_wiring.h"
#include "app/wiring/wiring_order.h"

#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/setup/add_audio_file.h"
#include "audio/setup/audio_setup.h"
#include "audio/setup/default_routing_editor.h"
#include "audio/setup/drop_import_review.h"
#include "audio/setup/dropped_import.h"
#include "audio/setup/engine_setup_services.h"
#include "audio/setup/player_entry_columns.h"
#include "audio/setup/tone_generator_entry.h"
#include "audio/setup/ui/audio_setup_window.h"
#include "audio/setup/ui/drop_import_window.h"
#include "audio/setup/ui/player_routing_window.h"
#include "cueedit/cue_editor.h"
#include "cuelist/cue_list_file_drop.h"
#include "cuelist/cue_list_operator.h"
#include "platform/ui/prompter.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "shell/workspace.h"
#include "show/file_operations.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include <memory>

namespace kvx {

AudioSetupServices programAudioSetupServices()
{
    // Starts from the engine's own services and then sets those that reach beyond it: player
    // names, the routing mixer and the tone generator.
    AudioSetupServices s = engineSetupServices(audioEngine());
    s.refreshPlayerNames = [] {
        audioControl().refreshPlayerNames();
    };
    s.closeRoutingMixer = closeRoutingMixer;
    s.updateToneDevices = [] {
        const ToneGeneratorEntry &tone = toneGeneratorEntry();
        // The entry's functions may be unset, so each is tested before it is called. A generator
        // that is not visible is left alone.
        if (tone.updateDevices && tone.visible && tone.visible())
            tone.updateDevices();
    };
    return s;
}

void openAudioSetup()
{
    const ToneGeneratorEntry &tone = toneGeneratorEntry();
    // Comes before the playback check, so a sounding tone is stopped even when the set-up is then
    // refused.
    if (tone.stopTone && tone.visible && tone.visible())
        tone.stopTone();
    if (anyPlayerPlaying(audioEngine().playerTable())) {
        showMessage(PromptIcon::Critical, QStringLiteral("Audio Setup"),
                    QStringLiteral("Stop all audio playback before altering setup!"));
        return;
    }
    // The window works on this local object; `exec()` returns only after the window has closed, so
    // the object outlives its use.
    AudioSetup setup(showData(), settings().audio, programAudioSetupServices());
    setup.load();
    AudioSetupWindow window(setup, &KVX());
    window.exec();
}

void openPlayerRouting()
{
    DefaultRoutingEditor editor(showData(), audioEngine().busCount, audioEngine().playerCount,
                                settings().audio.usePlayerNames != 0);
    // When the editor cannot load, no window appears.
    if (!editor.load())
        return;
    PlayerRoutingWindow window(editor, &KVX());
    window.exec();
}

namespace {

// The review window holds a reference to this object, so it must live on after showImportLayout()
// returns. It stays until the next drop replaces it.
std::unique_ptr<DropImportReview> g_review;

// The review of a drop: modeless, with the main window's menus and toolbar locked until it
// closes, so no second drop can change the import under it.
void showImportLayout()
{
    g_review = std::make_unique<DropImportReview>(
        droppedImport(), showData(), audioEngine().busCount, settings().audio.usePlayerNames != 0);
    auto *window = new DropImportWindow(*g_review, &KVX());
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Unlocks the toolbar whether or not files were imported; the cue list is refreshed only after
    // an import. This must stay paired with the lock below, or the main window would remain
    // unusable.
    window->closed = [](bool imported) {
        workspace().unlockMainToolbar();
        if (imported)
            cueListOperator().refreshCuelist();
    };
    window->show();
    window->raise();
    workspace().lockMainToolbar();
}

// What the cue list's placement after the "Insert Files" chooser asks of the audio side.
// Nothing opens the chooser yet; its placement is ready for it.
void wireChooserPlacement()
{
    CueListFileDrop::Players &p = cueListFileDrop().players;
    // The limit is the show's fixed number of players, not the engine's current `playerCount`.
    p.playerCount = kShowPlayers;
    p.firstFree = [](int cue, int start) {
        return playerEntryColumns().firstFreePlayer(cue, start);
    };
    p.countFree = [](int cue, int start) {
        return playerEntryColumns().countFreePlayers(cue, start);
    };
    p.occupiedInRange = [](int cue, int start, int count) {
        return playerEntryColumns().occupiedPlayersInRange(cue, start, count);
    };
    p.addFile = [](int player, int cue, const QString &path, bool ask) {
        QString name = FileOperations::fileNameOf(path);
        QString file = path;
        return audioFileAdder().addFileToCue(player, cue, name, file, 0, ask,
                                             AudioFileAdder::kAutomaticRouting, 0);
    };
    p.insertCue = [](const QString &description) {
        return cueEditor().autoInsertCue(description);
    };
}

} // namespace

void wireAudioSetup(StartupServices &s)
{
    droppedImport().showImportLayout = showImportLayout;
    s.mainWindowShown.add(wiringorder::audioSetup, [] {
        KVX().setClickHandler(QStringLiteral("mnuAudioSetup"), [] { openAudioSetup(); });
        KVX().setClickHandler(QStringLiteral("mnuPlayerRouting"), [] { openPlayerRouting(); });
        wireChooserPlacement();
    });
}

} // namespace kvx
