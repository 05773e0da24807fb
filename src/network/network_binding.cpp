#include "network/network_binding.h"

#include "audio/control/audio_control.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_operator.h"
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

// One press and release of a key on the cue list, as the keyboard would deliver it.
void pressKey(CueListOperator &op, int key)
{
    int code = key;
    int shift = 0;
    op.keyDown(code, shift);
    op.keyUp(key);
}

void bindLinkInput(MachineLink &link, CueList &list, CueListOperator &op, TriggerLists &triggers)
{
    MachineLink::Hooks &h = link.hooks();
    h.cueForKey = [&list](const QString &key) {
        return cueIndexForLinkKey(list, key);
    };
    h.goCue = [&list](int cue) {
        list.state().goSelectedTarget = cue;
        list.state().goSelectedPending = true;
        list.cueadvance();
    };
    h.back = [&list] {
        list.cueback();
    };
    h.escapePress = [&op] {
        pressKey(op, CueListOperator::KeyEscape);
    };
    h.restartShow = [&op] {
        op.restartShow();
    };
    h.sendOnly = [&list](int cue) {
        list.sendOnly(cue);
    };
    h.netSetTrigger = [&triggers](int tList, int pos) {
        triggers.netSetTrigger(tList, pos);
    };
}

void bindLinkOutput(MachineLink &link, CueList &list, TriggerLists &triggers)
{
    CueListHooks &c = list.hooks();
    c.netMaster = [&link] {
        return isLinkMaster(link);
    };
    c.networkAdvance = [&link](const QString &key) {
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

void bindOsc(OscLink &osc, CueList &list, CueListOperator &op, TriggerLists &triggers)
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
    d.go = [&list] {
        list.cueadvance();
    };
    d.stopPress = [&op] {
        pressKey(op, CueListOperator::KeyEscape);
    };
    d.backPress = [&op] {
        pressKey(op, CueListOperator::KeyBack);
    };
    d.restartShow = [&op] {
        op.restartShow();
    };
    d.highlightPrev = [&op](bool standby) {
        op.highlightPrev(standby);
    };
    d.highlightNext = [&op](bool standby) {
        op.highlightNext(standby);
    };
    d.sendSelected = [&list] {
        list.sendCurrent();
    };
    d.goSelected = [&op] {
        op.goSelected();
    };
    d.nextAct = [&op] {
        op.nextAct();
    };
    d.goCueByNumber = [&list](const QString &n) {
        list.goCueByNumber(n);
    };
    d.sendCueByNumber = [&list](const QString &n) {
        list.sendCueByNumber(n);
    };
    d.replyCurrentName = [&list] {
        list.oscReplyCurrentName();
    };
    d.replyNextName = [&list] {
        list.oscReplyNextName();
    };
    d.hardStop = [&op] {
        op.hardStop();
    };
    d.stopAutoLink = [&list] {
        list.stopAutoLink();
    };
    d.stopMidiSeq = [&op] {
        op.stopMidiSeq();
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

void bindControlSurface(ControlSurfaceBridge &bridge, CueList &list, CueListOperator &op)
{
    ControlSurfaceBridge::Hooks &h = bridge.hooks();
    h.go = [&list] {
        list.cueadvance();
    };
    h.stopPress = [&op] {
        pressKey(op, CueListOperator::KeyEscape);
    };
    h.highlightPrev = [&op](bool standby) {
        op.highlightPrev(standby);
    };
    h.highlightNext = [&op](bool standby) {
        op.highlightNext(standby);
    };
    h.sendCurrent = [&list] {
        list.sendCurrent();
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
    d.endAllFades = [audio] {
        audio().endAllFades();
    };
    // Players 1..64 as the dispatcher checked them; the player views follow each change.
    using PlayerCall = void (AudioControl::*)(int, bool);
    const auto player = [audio](PlayerCall call) {
        return [audio, call](int p) {
            AudioControl &control = audio();
            if (p >= 1 && p <= control.playerCount())
                (control.*call)(p, true);
        };
    };
    d.stopPlayer = player(&AudioControl::stopPlayer);
    d.pausePlayer = player(&AudioControl::pausePlayer);
    d.resumePlayer = player(&AudioControl::resumePlayer);
    d.cancelPlayerLoop = [audio](int p) {
        AudioControl &control = audio();
        if (p >= 1 && p <= control.playerCount())
            control.cancelPlayerLoop(p);
    };
}

bool isLinkMaster(const MachineLink &link)
{
    return link.role() == MachineLink::Role::Master;
}

void bindNetworkToCueList(MachineLink &link, OscLink &osc, CueList &list, CueListOperator &op,
                          TriggerLists &triggers)
{
    bindLinkInput(link, list, op, triggers);
    bindLinkOutput(link, list, triggers);
    bindOsc(osc, list, op, triggers);
}

} // namespace kvx
