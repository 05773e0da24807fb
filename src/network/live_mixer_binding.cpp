/*
 * Fills three hook tables with lambdas that hold plain pointers, so the mixer and the bridge must
 * outlive those tables. Reported changes leave through the mixer's own hooks into the bridge.
 * Commands enter through the hooks of the bridge and the dispatcher, and for most of them both end
 * in the same remote operation of the mixer.
 */
#include "network/live_mixer_binding.h"

#include "audio/live_mixer/live_mixer.h"
#include "network/osc/control_surface_bridge.h"
#include "network/osc/osc_dispatch.h"

namespace kvx {

namespace {

void bindFeedback(LiveMixerHooks &h, ControlSurfaceBridge &bridge)
{
    ControlSurfaceBridge *b = &bridge;
    h.channelLevelChanged = [b](int s, float db, bool send) {
        b->channelLevelChanged(s, db, send);
    };
    h.channelPanChanged = [b](int s, float pan, bool send) {
        b->channelPanChanged(s, pan, send);
    };
    h.channelMute = [b](int s, bool on) {
        // The mixer reports a switch as one flag while the bridge has an on and an off method, so
        // the flag picks the method.
        on ? b->channelMuteOn(s) : b->channelMuteOff(s);
    };
    h.channelSolo = [b](int s, bool on) {
        on ? b->channelSoloOn(s) : b->channelSoloOff(s);
    };
    h.channelNameChanged = [b](int s, const QString &text) {
        b->channelNameChanged(s, text);
    };
    h.masterMute = [b](bool on) {
        on ? b->masterMuteOn() : b->masterMuteOff();
    };
    h.masterSolo = [b](bool on) {
        on ? b->masterSoloOn() : b->masterSoloOff();
    };
    h.masterLink = [b](bool on) {
        on ? b->masterLinkOn() : b->masterLinkOff();
    };
    h.sendChannelFeedback = [b](int s) {
        b->sendChannelFeedback(s);
    };
    h.refreshControllerFeedback = [b] {
        b->refreshControllerFeedback();
    };
}

} // namespace

void bindLiveMixerRemote(LiveMixer &mixer, ControlSurfaceBridge &bridge, OscDispatch &dispatch,
                         std::function<bool()> mixerVisible)
{
    bindFeedback(mixer.hooks, bridge);
    LiveMixer *m = &mixer;
    ControlSurfaceBridge::Hooks &b = bridge.hooks();
    // Only the bridge gets this test. Left empty it silences the surface, since the bridge then
    // drops each message it receives.
    b.mixerVisible = std::move(mixerVisible);
    b.levelChange = [m](int s, float db) {
        m->remoteReceiveLevelChange(s, db);
    };
    b.panChange = [m](int s, float pan) {
        m->remoteReceivePanChange(s, pan);
    };
    b.muteChange = [m](int p, int v) {
        m->remoteReceiveMuteChange(p, v);
    };
    b.soloChange = [m](int p, int v) {
        m->remoteReceiveSoloChange(p, v);
    };
    b.changeSysLevel = [m](float db) {
        m->remoteReceiveChangeSysLevel(db);
    };
    b.systemMuteChange = [m](int v) {
        m->remoteReceiveSystemMuteChange(v);
    };
    b.linkChange = [m](int v) {
        m->remoteReceiveLinkChange(v);
    };
    b.resetMute = [m] {
        m->remoteReceiveResetMute();
    };
    b.resetSolo = [m] {
        m->remoteReceiveResetSolo();
    };
    b.restoreMixer = [m] {
        m->remoteReceiveRestoreMixer();
    };
    b.saveMixer = [m] {
        m->remoteReceiveSaveMixer();
    };
    b.createCue = [m] {
        m->remoteReceiveCreateCue();
    };

    OscDispatch::Hooks &d = dispatch.hooks();
    // These are copies, so the bridge's hooks must be filled first: copied earlier they would be
    // empty, and a bridge hook replaced later does not change the dispatcher's.
    d.levelChange = b.levelChange;
    d.panChange = b.panChange;
    d.muteChange = b.muteChange;
    d.soloChange = b.soloChange;
    // No bridge hook set above does an auto fade, so this one goes straight to the mixer.
    d.autoFade = [m](int p) {
        m->remoteReceiveAutoFade(p);
    };
    d.resetMute = b.resetMute;
    d.resetSolo = b.resetSolo;
    d.linkChange = b.linkChange;
    d.restoreMixer = b.restoreMixer;
    d.saveMixer = b.saveMixer;
    d.createCue = b.createCue;
}

} // namespace kvx
