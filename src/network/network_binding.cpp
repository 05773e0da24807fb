/*
 * Connects the network side to the show by filling hook tables with small lambdas. Link, OSC and
 * surface messages run into the control operations, trigger lists and audio control; cue list and
 * trigger list events run out to the link, the OSC sockets, the bridge and the remote server.
 * Several functions here fill different members of the same table, so each sets single members and
 * must not assign a whole table. The lambdas mostly capture references, so the bound objects must
 * outlive the tables.
 */
#include "network/network_binding.h"

#include "audio/control/audio_control.h"
#include "cuelist/control_operations.h"
#include "cuelist/cue_list.h"
#include "midi/ports/midi_out.h"
#include "network/link/machine_link.h"
#include "network/network_service.h"
#include "network/osc/control_surface_bridge.h"
#include "network/osc/osc_link.h"
#include "network/remote/remote_server.h"
#include "show/settings/settings.h"
#include "triggers/trigger_lists.h"

namespace kvx {

namespace {

void bindLinkInput(MachineLink &link, CueList &list, ControlOperations &control,
                   TriggerLists &triggers)
{
    // Only the show-control members are set here; chatConsole() sets the two chat ones in the same
    // table.
    MachineLink::Hooks &h = link.hooks();
    h.cueForKey = [&list](const QString &key) {
        // The key is looked up when a message arrives, so it is matched against the running order
        // of that moment; -1 means no cue carries it.
        return cueIndexForLinkKey(list, key);
    };
    h.goCue = [&control](int cue) {
        control.goCue(cue);
    };
    h.back = [&control] {
        control.back();
    };
    h.escapePress = [&control] {
        control.stopStage();
    };
    h.restartShow = [&control] {
        control.restartShow();
    };
    h.sendOnly = [&control](int cue) {
        control.sendCue(cue);
    };
    h.netSetTrigger = [&triggers](int tList, int pos) {
        triggers.netSetTrigger(tList, pos);
    };
}

void bindLinkOutput(MachineLink &link, CueList &list, TriggerLists &triggers)
{
    CueListHooks &c = list.hooks();
    c.netMaster = [&link] {
        // Asked at each call, so a change of role takes effect without binding again.
        return isLinkMaster(link);
    };
    c.networkAdvance = [&link](const QString &key) {
        // No role check here, unlike stop and restart below: MachineLink leaves it to its callers,
        // and netMaster gives them the answer. The result true says only that the key was handed
        // over, as advance() returns nothing.
        link.advance(key);
        return true;
    };
    c.networkAdvanceDataOnly = [&link](const QString &key) {
        link.advanceDataOnly(key);
        return true;
    };
    // The cue list calls these two on every machine; only a master has slaves to tell.
    c.networkStopCue = [&link] {
        if (isLinkMaster(link))
            link.stopcue();
        // The answer is true on a slave as well, where nothing was sent.
        return true;
    };
    c.networkRestartCue = [&link] {
        if (isLinkMaster(link))
            link.restartcue();
        return true;
    };
    TriggerLists::Hooks &t = triggers.hooks();
    t.netMaster = [&link] {
        return isLinkMaster(link);
    };
    t.triggerSend = [&link](int tList, int pos) {
        link.triggerSend(tList, pos);
    };
}

void bindOsc(OscLink &osc, CueList &list, ControlOperations &control, TriggerLists &triggers)
{
    CueListHooks &c = list.hooks();
    c.oscSendCueCurrentName = [&osc](const QString &title) {
        osc.oscSendCueCurrentName(title);
        return true;
    };
    c.oscSendCueNextName = [&osc](const QString &title) {
        osc.oscSendCueNextName(title);
        return true;
    };

    OscDispatch::Hooks &d = osc.dispatch().hooks();
    d.go = [&control] {
        control.go();
    };
    d.stopPress = [&control] {
        control.stopStage();
    };
    d.backPress = [&control] {
        control.back();
    };
    d.restartShow = [&control] {
        control.restartShow();
    };
    d.highlightPrev = [&control](bool standby) {
        // OSC chooses the standby flag itself; the control surface's keys always pass true.
        control.selectPrevious(standby);
    };
    d.highlightNext = [&control](bool standby) {
        control.selectNext(standby);
    };
    d.sendSelected = [&control] {
        control.sendSelected();
    };
    d.goSelected = [&control] {
        control.goSelected();
    };
    d.nextAct = [&control] {
        control.nextAct();
    };
    d.goCueByNumber = [&control](const QString &n) {
        control.goCueNumber(n);
    };
    d.sendCueByNumber = [&control](const QString &n) {
        control.sendCueNumber(n);
    };
    d.replyCurrentName = [&list] {
        list.oscReplyCurrentName();
    };
    d.replyNextName = [&list] {
        list.oscReplyNextName();
    };
    d.hardStop = [&control] {
        // OSC has two stops: this one reaches stopAll(), while stopPress above reaches
        // stopStage(), the same operation as the surface's stop key and the link's Esc.
        control.stopAll();
    };
    d.stopAutoLink = [&control] {
        control.stopAutoLink();
    };
    d.stopMidiSeq = [&control] {
        control.stopMidiSequences();
    };
    d.stopAllPlayers = [&control] {
        control.stopAllPlayers();
    };
    d.pauseAllPlayers = [&control] {
        control.pauseAllPlayers();
    };
    d.resumeAllPlayers = [&control] {
        control.resumeAllPlayers();
    };
    d.fadeAllPlayers = [&control](int seconds) {
        control.fadeAllPlayers(seconds);
    };
    d.endAllFades = [&control] {
        control.completeFades();
    };

    d.fireTrigger = [&triggers](int n) {
        triggers.fireTrigger(n);
    };
    d.prevPosition = [&triggers](int n) {
        triggers.prevPosition(n);
    };
    d.nextPosition = [&triggers](int n) {
        triggers.nextPosition(n);
    };
    d.findMarker = [&triggers](int n, int m) {
        triggers.findMarker(n, m);
    };
    d.resetTrigLists = [&triggers] {
        triggers.resetTrigLists();
    };
}

} // namespace

void bindRemoteServer(RemoteServer &server, TriggerLists &triggers)
{
    // bindLinkOutput() sets netMaster and triggerSend in this same table. The members do not
    // overlap, so the two bindings may run in either order.
    TriggerLists::Hooks &t = triggers.hooks();
    t.triggerListStandbyChanged = [&server](int n) {
        server.triggerListStandbyChanged(n);
    };
    t.allListsRestart = [&server] {
        server.allListsRestart();
    };
    t.triggerListOutofRange = [&server](int n) {
        server.triggerListOutofRange(n);
    };
}

void bindControlSurface(ControlSurfaceBridge &bridge, CueList &list, ControlOperations &control)
{
    // bindLiveMixerRemote() fills the other half of this table, including mixerVisible. While that
    // hook is empty or answers false, the bridge drops the master keys too, GO among them.
    ControlSurfaceBridge::Hooks &h = bridge.hooks();
    h.go = [&control] {
        control.go();
    };
    h.stopPress = [&control] {
        control.stopStage();
    };
    h.highlightPrev = [&control](bool standby) {
        control.selectPrevious(standby);
    };
    h.highlightNext = [&control](bool standby) {
        control.selectNext(standby);
    };
    h.sendCurrent = [&control] {
        control.sendSelected();
    };
    // The surface's feedback goes out on the MIDI remote port.
    h.remoteSendCC = [](int status, int controller, int value) {
        midiout().remoteSendCC(status, controller, value);
    };
    CueListHooks &c = list.hooks();
    c.forceFeedbackOn = [&bridge] {
        bridge.forceFeedbackOn();
        return true;
    };
    c.forceFeedbackOff = [&bridge] {
        bridge.forceFeedbackOff();
        return true;
    };
    c.oscFullMixerControl = [] {
        // Read at each call, so a changed setting counts at once. It is the same test as
        // fullMixerOsc() in the bridge; change the two together.
        const NetworkSettings &n = settings().network;
        return n.oscEnable != 0 && n.oscFullMixerControl != 0;
    };
}

void bindOscAudio(OscDispatch &dispatch, std::function<AudioControl &()> audio, MidiOut &midi)
{
    OscDispatch::Hooks &d = dispatch.hooks();
    d.allNotesOff = [&midi] {
        midi.ALLNOTESOFF();
    };
    // The dispatcher has already limited the level to what the address allows.
    d.setSystemLevel = [audio](float db) {
        audio().setSystemLevel(db);
    };
    // Players 1..64 as the dispatcher checked them; the player views follow each change.
    using PlayerCall = void (AudioControl::*)(int, bool);
    // Builds the hook for one player command: the result keeps the member function and its own
    // copy of `audio`, so three commands share one range check.
    const auto player = [audio](PlayerCall call) {
        return [audio, call](int p) {
            AudioControl &control = audio();
            // The dispatcher's limit of 64 can exceed the players that exist. With 16 players, a
            // command for player 40 ends here without a call.
            if (p >= 1 && p <= control.playerCount())
                (control.*call)(p, true);
        };
    };
    d.stopPlayer = player(&AudioControl::stopPlayer);
    d.pausePlayer = player(&AudioControl::pausePlayer);
    d.resumePlayer = player(&AudioControl::resumePlayer);
    // This call takes the player number alone, so it does not go through the helper and repeats
    // the range check.
    d.cancelPlayerLoop = [audio](int p) {
        AudioControl &control = audio();
        if (p >= 1 && p <= control.playerCount())
            control.cancelPlayerLoop(p);
    };
}

bool isLinkMaster(const MachineLink &link)
{
    // False for a slave and also for a machine with no role.
    return link.role() == MachineLink::Role::Master;
}

void bindNetworkToCueList(MachineLink &link, OscLink &osc, CueList &list,
                          ControlOperations &control, TriggerLists &triggers)
{
    // The three calls set separate hook members, so their order does not matter.
    bindLinkInput(link, list, control, triggers);
    bindLinkOutput(link, list, triggers);
    bindOsc(osc, list, control, triggers);
}

} // namespace kvx
