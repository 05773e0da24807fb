#include "app/wiring/engine_wiring.h"

#include "app/wiring/audio_levels_wiring.h"
#include "app/wiring/control_wiring.h"
#include "audio/control/audio_control.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "cuelist/control_operations.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_hooks.h"
#include "platform/audio/decode/sndfile_library.h"
#include "shell/operations_log.h"
#include "shell/show_commands.h"
#include "shell/shut_down.h"
#include "shell/startup_services.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"

namespace kvx {

namespace {

// The player column of a cue of the list; 0 for none or a cue out of range.
int cueColumn(const CueList &list, int cue)
{
    const auto *cues = list.cueArray();
    return cues && cue >= 0 && size_t(cue) < cues->size() ? (*cues)[size_t(cue)].playerColumn : 0;
}

// The selected cue is the one a GO fires next: its files are read ahead, so that the GO
// opens nothing on the UI thread.
void readAheadSelectedCue(const CueList &list)
{
    const int cue = list.state().selectedCueIndex;
    audioControl().readAheadCue(cueColumn(list, cue), cue);
}

} // namespace

void wireAudioControl(AudioControl &control, CueList &list, ControlOperations &ops)
{
    AudioCueListHooks &c = control.cueList;
    c.cueAdvance = [&ops] {
        ops.go();
    };
    c.goToCue = [&ops](int cue) {
        ops.goCue(cue);
    };
    c.sendOnly = [&ops](int cue) {
        ops.sendCue(cue);
    };
    c.cueExists = [&list](int cue) {
        return list.isLiveCue(cue);
    };
    c.playerColumn = [&list](int cue) {
        return cueColumn(list, cue);
    };
    // Said in the operations log whether or not show operations are logged: a box would
    // hold up the show.
    c.reportFileProblem = [](const QString &text) {
        operationsLog().opEvent(text);
        qWarning("%s", qPrintable(text));
    };
    c.playerViewsRefreshed = [&list](int) {
        readAheadSelectedCue(list);
    };
}

void wireAudioEngine(StartupServices &services, CueListHooks &hooks)
{
    // A lost device is logged like a missing file: its box may go unseen during a show.
    audioEngine().failures().setLog([](const QString &text) { operationsLog().opEvent(text); });
    // Wired while the splash's first timer waits: the JACK server the stored driver uses is
    // joined now, and the start of the audio system takes that client over.
    if (settings().audio.driverType == 1)
        audioEngine().asio().connectAhead();
    // The devices are asked now too; the start reads the answers.
    audioEngine().askDevicesAhead(settings().audio);
    // And libsndfile is opened on a worker, for the show's first file.
    audio::SndfileLibrary::openAhead();
    services.startAudioSystem = [] {
        AudioEngine &engine = audioEngine();
        // The check, the device list, the new show's bus and the start each ask what the
        // devices are: one answer serves them all.
        const AudioEngine::DeviceAnswersShared askOnce(engine);
        engine.startAudioSystem(settings().audio);
        // A new show's defaults: one bus on the first output, and the engine started.
        engine.initPrimaryDevice();
        engine.endAskedAhead();
        engine.asio().dropAhead();
        wireAudioControl(audioControl(), clist(), programControl());
        wireAudioLevels(audioControl());
        return true;
    };
    hooks.audioEngineRunning = [] {
        return audioEngine().audioEngineRunning != 0;
    };
    hooks.goStarting = [] {
        audioControl().goStarting();
        return true;
    };
    hooks.goFinished = [] {
        audioControl().goFinished();
        return true;
    };
    hooks.runAudioCue = [](int column, int cue) {
        audioControl().runAudioCue(column, cue);
        return true;
    };
    // Every player view follows the selected cue (the refresh reads it ahead).
    hooks.refreshPlayerDisplays = [] {
        audioControl().refreshPlayerDisplays(false, 0);
        return true;
    };
    hooks.anyPlayerFading = [] {
        return audioControl().anyPlayerFading();
    };
    hooks.cancelAllFades = [] {
        audioControl().cancelAllFades();
        return true;
    };
    hooks.stopAllPlayersAndRefresh = [] {
        audioControl().stopAllPlayersAndRefresh();
        return true;
    };
    hooks.stopAllPlayers = [] {
        audioControl().stopAllPlayers();
        return true;
    };
    hooks.cueHasAutoFollow = [](int cue) {
        const int column = cueColumn(clist(), cue);
        const PlayerEntryTable &t = showData().playerEntries;
        for (int p = 1; column > 0 && p <= t.playerUpperBound(); ++p)
            if (t.at(p, column).autoFollow)
                return true;
        return false;
    };
    // An opened show brings its own buses, a new or closed one gets one bus on the first
    // output: what played on the old ones stops first.
    showCommands().hooks().restartAudio = [] {
        audioControl().stopAllPlayers();
        audioControl().forgetReportedFiles();
        audioEngine().restartAudioSystem();
    };
    showCommands().hooks().initShowAudioDefaults = [] {
        audioControl().stopAllPlayers();
        audioControl().forgetReportedFiles();
        audioEngine().initPrimaryDevice();
    };
    // The audio commands of system command lines (SAP, PAP, RAP, PBP).
    SystemCommandHooks &commands = systemCommands().hooks();
    commands.stopAllPlayers = [] {
        audioControl().stopAllPlayersAndRefresh();
        return true;
    };
    commands.pauseAllPlayers = [] {
        audioControl().pauseAllPlayers();
        return true;
    };
    commands.resumeAllPlayers = [] {
        audioControl().resumeAllPlayers();
        return true;
    };
    commands.preloadPlayerEntry = [](int column, int cue) {
        audioControl().preloadPlayerEntry(column, cue);
        return true;
    };
    shutDown().hooks().shutdownAudio = [] {
        // Players stop before their devices close; no timer stays due after the window.
        audioControl().stopAllPlayers();
        audioControl().destroyWaveTimer();
        audioEngine().shutdownAudioSystem();
    };
}

} // namespace kvx
