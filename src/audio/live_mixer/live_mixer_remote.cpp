// The live mixer's remote operations: what the control surfaces and OSC clients call.
// Strip and player numbers outside 1..stripCount are ignored; a switch value above 64 is
// on, below 64 off, and exactly 64 changes nothing.
#include "audio/live_mixer/live_mixer.h"

#include <algorithm>

namespace kvx {

namespace {

// +1 on, -1 off, 0 unchanged.
int switchOf(int value)
{
    return value > 64 ? 1 : value < 64 ? -1 : 0;
}

} // namespace

void LiveMixer::remoteReceiveLevelChange(int s, float db)
{
    if (!validStrip(s))
        return;
    // A move that came from a surface is not echoed back to it as a controller message.
    setStripLevel(s, db, false);
    applyStripLevel(s, false);
    tell(s);
}

void LiveMixer::remoteReceivePanChange(int s, float pan)
{
    if (!validStrip(s))
        return;
    setStripPan(s, std::clamp(pan, -100.f, 100.f), false);
    applyStripPan(s, false);
    tell(s);
}

void LiveMixer::remoteReceiveMuteChange(int player, int value)
{
    if (!validStrip(player))
        return;
    if (const int on = switchOf(value))
        call(on > 0 ? hooks.mutePlayer : hooks.unmutePlayer, player);
}

void LiveMixer::remoteReceiveSoloChange(int player, int value)
{
    if (!validStrip(player))
        return;
    if (const int on = switchOf(value))
        call(on > 0 ? hooks.soloPlayer : hooks.unsoloPlayer, player);
}

void LiveMixer::remoteReceiveAutoFade(int player)
{
    fadeStripPlayer(player);
}

void LiveMixer::remoteReceiveLinkChange(int value)
{
    if (const int on = switchOf(value)) {
        m_linkOn = on > 0;
        call(hooks.storeLink, m_linkOn);
    }
    showLinkState();
}

void LiveMixer::remoteReceiveSaveMixer()
{
    pressMaster(livemixer::MasterButton::Save);
    saveMixerChanges();
    releaseMaster();
}

void LiveMixer::remoteReceiveCreateCue()
{
    pressMaster(livemixer::MasterButton::CreateCue);
    createMixerCue();
    releaseMaster();
}

void LiveMixer::remoteReceiveChangeSysLevel(float db)
{
    call(hooks.setSystemLevel, std::clamp(db, -100.f, 0.f));
}

void LiveMixer::remoteReceiveSystemMuteChange(int value)
{
    if (const int on = switchOf(value))
        call(hooks.systemMute, on > 0);
}

} // namespace kvx
