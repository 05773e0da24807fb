#pragma once
// The event modules and neighbouring windows that the cue list calls when it fires,
// sends, steps back or refreshes. An empty hook is passed over (a test's cue list needs
// only some); the program's start-up wires every one but those whose comment says
// "optional:" and why (a test walks them after the start-up). Actions return false
// when the module failed (the cue list then reports or skips the step as the operation
// requires). Filled once on the UI thread; called on the UI thread only.
#include <QString>
#include <QStringList>

#include <functional>

namespace kvx {

struct CueListHooks
{
    using Action = std::function<bool()>;
    using Query = std::function<bool()>;
    using TextAction = std::function<bool(const QString &)>;

    // --- Event modules: fire the events of a cue ---------------------------------------
    // A GO begins, before its cue is picked, and ends (on every path): the audio control
    // has the sound device wait meanwhile for the start the GO may post.
    Action goStarting;
    Action goFinished;
    Query audioEngineRunning; // audioEngineRunning
    std::function<bool(int playerColumn, int cueIndex)> runAudioCue; // audioSystem.runAudioCue
    Action cueMidi; // MIDIControl.CueMIDI: events of selectedCueIndex
    Action seqCuePlay; // midiSeq.cuePlay: sequences of selectedCueIndex
    Action cueMsc; // MSC.CueMSC: MSC/MMC/SysEx of selectedCueIndex
    Action cueSerial; // serial.cueSerial: serial/telnet/UDP/OSC of selectedCueIndex
    Action cueCommandArrayPos; // sysCommand.cueCommandArrayPos: commands of currentCueIndex
    Action cueCommand; // sysCommand.cueCommand: commands of selectedCueIndex
    Action mediaCueWave; // mediaPlayer.CueWave: media entry of currentCueIndex
    Action mediaStopWave; // mediaPlayer.stopwave
    Action mediaSelWave; // mediaPlayer.SelWave
    Action mediaPreload; // mediaPlayer.Preload

    // --- Machine link and OSC -----------------------------------------------------------
    Query netMaster; // netmaster
    TextAction networkAdvance; // network.advance with the row key "Q<number>"
    TextAction networkAdvanceDataOnly; // network.advanceDataOnly
    TextAction oscSendCueCurrentName; // network.oscSendCueCurrentName
    TextAction oscSendCueNextName; // network.oscSendCueNextName

    // --- Triggers, timecode capture, clock window ----------------------------------------
    Query timecodeCaptureLoaded; // timecodeCaptureLoaded
    std::function<bool(int cueIndex)> captureNow; // timecodeCapture.captureNow
    Action updateTriglist; // extTrig.updateTriglist
    TextAction clockUpdateLink; // clock.updateLink

    // --- Module windows refreshed for selectedCueIndex, in this order ------------------
    Action updateComments; // Comments.UpdateComments
    Action updateMidi; // MIDIControl.UpdateMIDI
    Action refreshPlayerDisplays; // audioSystem.refreshPlayerDisplays
    Action updateMsc; // MSC.updatemsc
    Action updateSeqView; // midiSeq.updateSeqView
    Action updateSerial; // serial.updateSerial
    Action updateCommand; // sysCommand.updateCommand

    // --- Windows refreshed after a send --------------------------------------------------
    Query dslistVisible; // workspaceLayout.dslist.visible
    Action updateDsList; // dslist.updateDsList
    Query playerMixerVisible; // workspaceLayout.playerMixer.visible
    Action updatePlayerMixerAll; // playerMixer.updatePlayerMixerAll(0)

    // --- Audio entries ------------------------------------------------------------------
    // True when any player entry of the cue's audio column has auto-follow set.
    std::function<bool(int cueIndex)> cueHasAutoFollow;
    // MIDIControl.getMixerPC: the mixer memory the cue's MIDI events recall ("" none).
    std::function<QString(int cueIndex)> mixerMemoryText;

    // --- The three-stage stop --------------------------------------------------------------
    Query anyPlayerFading; // PlayerState.fading of any player 1..playerCount
    Action cancelAllFades; // audioSystem.cancelAllFades
    Action stopAllPlayersAndRefresh; // audioSystem.stopAllPlayersAndRefresh
    Action stopAllSeq; // midiSeq.stopAllSeq
    Action allNotesOff; // midiout.ALLNOTESOFF
    Action sendMmcStop; // midiout.MIDISendMMC 1
    Action stopInternalTimecode; // timecode.stopINT
    Action networkStopCue; // network.stopcue (machine-link master)
    Action forceFeedbackOn; // remoteControl.forceFeedbackOn
    Action forceFeedbackOff; // remoteControl.forceFeedbackOff
    Query oscFullMixerControl; // oscFullMixerControl and oscEnable both on
    TextAction hotKeyPress; // hotscene.HotKeyPress, only while the hot-cue window is loaded

    // --- Restart ----------------------------------------------------------------------------
    Action stopAllPlayers; // audioSystem.stopAllPlayers
    Action mediaCloseDevices; // both legacy media devices closed, file names emptied
    Action resetTriggerLists; // triggerListMarkers 1..4 = 1, extTrig.refreshTrigList
    Action networkRestartCue; // network.restartcue (machine-link master)
    Action showCueListWindow; // the window shown again and ticked in the menu
    Action focusCueList; // the cue list window takes the focus (no modal dialog open)

    // --- Expanded view ----------------------------------------------------------------------
    std::function<bool(int player)> dsListSelect; // wavPlayer.dsListSelect

    // --- Editing the show ------------------------------------------------------------------
    // An edit changed the show. optional: the save question compares the show with what it
    // was when opened, saved or made (ShowCommands::showChanged), so no edit needs telling;
    // tests count edits through it.
    Action showEdited;
    Action showEdit; // Edit.showedit: opens the cue editor in the mode clist().editMode()
    std::function<int(int sourceCue)> pasteNewCue; // Edit.pasteNewCue: the new cue, 0 none
    // Each event module removes the events of a cue being deleted (MIDI, MSC and the legacy
    // media player work on selectedCueIndex) and copies a cue's events onto a pasted cue.
    Action deleteMediaEvent; // mediaPlayer.Clear_click
    Action deleteMidiEvents; // MIDIControl.DeleteAll
    std::function<bool(int playerColumn, int cueIndex)> clearAudioColumn;
    Action deleteMscEvents; // MSC.DeleteAll
    std::function<bool(int row)> deleteSeqAssignment; // midiSeq.killcue
    std::function<bool(int slot)> deleteSerialEvents; // serial.killcue
    std::function<bool(int slot)> deleteCommandEvents; // sysCommand.killcue
    // References other tables hold to a deleted cue: hot buttons, trigger lists, cue
    // events inside audio files.
    std::function<bool(int cueIndex)> dropCueReferences;
    Action orderTimecode; // timecode.orderTC after the timecode table changed
    Action timelineCueDeleted; // timeline.mainCueDeleted while the timeline is shown
    using PasteEvents = std::function<bool(int sourceCue, int newCue)>;
    PasteEvents pasteAudioEvents; // audioSystem.copyAudioColumn
    PasteEvents pasteMidiEvents; // MIDIControl.pasteMidiCue
    PasteEvents pasteMscEvents; // MSC.pasteMscCue
    PasteEvents pasteSerialEvents; // serial.pasteSerialCue
    PasteEvents pasteCommandEvents; // sysCommand.pasteSysCommandCue
    PasteEvents pasteSeqEvents; // midiSeq.pasteMidiSeqCue
    // Files dropped on the list: audioSystem.isSupportedAudioType (upper-case extension)
    // and audioSystem.importDroppedFiles with the files, the drop row's cue and the drop
    // mode (1 onto that cue, 2 a new cue after it, 0 neither shown).
    std::function<bool(const QString &extension)> isSupportedAudioType;
    std::function<bool(const QStringList &files, int targetCue, int dropMode)> importDroppedFiles;
    // The audio control puts dropped files on free players of a cue (audioSystem.addFileToCue
    // for each, from player 1 upward); true when at least one file was placed.
    std::function<bool(int cueIndex, const QStringList &files)> addDroppedFilesToCue;
    TextAction openModuleWindow; // shows a module's window by name (double click)
    std::function<bool(int row)> deleteEventRow; // clist.deleteevent of an expanded-view row
    // audioSystem.pastePlayerEntries: player (-1 all), source column, target cue; true when
    // something was pasted.
    std::function<bool(int player, int column, int cueIndex)> pastePlayerEntries;

    // --- Failures of the list rebuild ---------------------------------------------------------
    Action saveAs; // KVX.mnuSaveas_Click
};

// Runs a hook the way the cue list treats modules: an empty hook succeeds, one that throws
// has failed.
inline bool runHook(const CueListHooks::Action &action)
{
    if (!action)
        return true;
    try {
        return action();
    } catch (...) {
        return false;
    }
}

inline bool runHook(const CueListHooks::TextAction &action, const QString &text)
{
    if (!action)
        return true;
    try {
        return action(text);
    } catch (...) {
        return false;
    }
}

// Adds one module's step to a hook that several modules share (the references to a cue
// being deleted): every step runs, and the hook fails when any of them failed.
inline void appendCueStep(std::function<bool(int cueIndex)> &hook,
                          std::function<bool(int cueIndex)> step)
{
    hook = [previous = std::move(hook), step = std::move(step)](int cueIndex) {
        const bool before = !previous || previous(cueIndex);
        return step(cueIndex) && before;
    };
}

// A question to a module; no module, or one that fails, answers no.
inline bool askHook(const CueListHooks::Query &query)
{
    return query && runHook(query);
}

} // namespace kvx
