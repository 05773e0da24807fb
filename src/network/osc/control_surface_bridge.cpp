/*
 * Translates between MIDI controller messages, OSC feedback and mixer values. An incoming
 * controller number is looked up in a map, and the slot found picks the hook to run. A reported
 * channel level, pan, mute or solo is stored first, then sent as MIDI and as OSC where the
 * settings allow. The last values sent over OSC hold back repeats of faders, pans, names and the
 * master link unless m_force is set.
 */
#include "network/osc/control_surface_bridge.h"

#include "network/osc/hook_call.h"
#include "network/osc/osc_link.h"
#include "platform/numeric/numeric.h"
#include "show/conversions.h"
#include "show/settings/settings.h"

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

using osc::run;

// Channels count from 1, and the per-channel tables are indexed by the channel itself.
bool validChannel(int channel)
{
    return channel >= 1 && channel <= ControlSurfaceBridge::kChannels;
}

// A level as the surface's controller value: 0 dB is 127, -100 dB is 0.
int levelValue(float db)
{
    // Rounds down: fader position -50 gives 50 * 1.27 = 63.5, sent as 63.
    return int(std::floor((conversions::dbToFader(db) + 100.0f) * 1.27f));
}

// Incoming fader value 0..127 as a level in dB.
float levelOf(int value)
{
    // Rounding to whole positions merges some neighbours: 63 gives -50.39 and 64 gives -49.61, and
    // both become -50.
    const double position = numeric::roundHalfEven(double(value) / 127.0 * 100.0 - 100.0);
    return conversions::faderToDb(float(position));
}

} // namespace

ControlSurfaceBridge::ControlSurfaceBridge(OscLink &osc)
    : m_osc(osc)
{
    initRemoteControl();
}

void ControlSurfaceBridge::initRemoteControl()
{
    for (int i = 0; i < 128; ++i) {
        // Until remapped, slot and controller number are equal: 0..31 faders, 32..63 pans, 64..95
        // mutes, 96..127 solos.
        m_controllerMap[size_t(i)] = i;
        m_muteMode[size_t(i)] = 0;
        m_soloMode[size_t(i)] = 0;
    }
    for (int i = 0; i < 14; ++i)
        m_masterMap[size_t(i)] = i;
}

bool ControlSurfaceBridge::fullMixerOsc() const
{
    const NetworkSettings &n = settings().network;
    return n.oscEnable != 0 && n.oscFullMixerControl != 0;
}

bool ControlSurfaceBridge::statusOsc() const
{
    const NetworkSettings &n = settings().network;
    // System level and system mute feedback depend on this flag, not on the full mixer one.
    return n.oscEnable != 0 && n.oscAllowResponse != 0;
}

void ControlSurfaceBridge::sendCC(int status, int controller, int value) const
{
    run(m_hooks.remoteSendCC, status, controller, value);
}

void ControlSurfaceBridge::receiveControllerMessage(int status, int controller, int value)
{
    if (settings().midi.mixerControllerType != 0)
        return;
    // A data byte is 0..127; whatever else arrives must not take a level past full.
    value = std::clamp(value, 0, 127);
    // Control change on MIDI channels 1 to 3: strips 1..32, strips 33..64 and the master section.
    if (status < 176 || status > 178)
        return;
    if (!m_hooks.mixerVisible || !m_hooks.mixerVisible())
        return;
    if (status == 178) {
        // Slot 0 has no function, so the search starts at 1.
        for (int slot = 1; slot < 14; ++slot) {
            if (m_masterMap[size_t(slot)] == controller) {
                master(slot, value);
                return;
            }
        }
        return;
    }
    const int offset = status == 177 ? 32 : 0;
    int slot = -1;
    // Stops at the first match, so if two slots share a controller the lower one wins.
    for (int i = 0; i < 128 && slot < 0; ++i) {
        if (m_controllerMap[size_t(i)] == controller)
            slot = i;
    }
    if (slot < 0)
        return;
    // The slot holds both strip and function. With the default map, status 177 and controller 70
    // give 70 % 32 + 1 + 32 = 39 and 70 / 32 = 2: the mute of channel 39.
    const int channel = slot % 32 + 1 + offset;
    switch (slot / 32) {
    case 0:
        run(m_hooks.levelChange, channel, levelOf(value));
        break;
    case 1:
        // Maps 0..127 to -100..100. No value hits the centre exactly: 63 gives about -0.79 and 64
        // about 0.79.
        run(m_hooks.panChange, channel, float(double(value) / 127.0 * 200.0 - 100.0));
        break;
    case 2:
        // A mode other than 0 makes the strip ignore mute messages; solo below works alike.
        if (m_muteMode[size_t(channel)] == 0)
            run(m_hooks.muteChange, channel, value);
        break;
    default:
        if (m_soloMode[size_t(channel)] == 0)
            run(m_hooks.soloChange, channel, value);
        break;
    }
}

void ControlSurfaceBridge::master(int slot, int v)
{
    const Hooks &h = m_hooks;
    switch (slot) {
    case 1:
        run(h.changeSysLevel, levelOf(v));
        break;
    case 2:
        run(h.systemMuteChange, v);
        break;
    case 3:
        // Resets act on the low value, so a button sending 127 and then 0 triggers on release.
        if (v < 64)
            run(h.resetMute);
        break;
    case 4:
        if (v < 64)
            run(h.resetSolo);
        break;
    case 5:
        run(h.linkChange, v);
        break;
    default:
        // The remaining keys act on any value above 0, so the 0 of a release does not run them a
        // second time.
        if (v <= 0)
            break;
        if (slot == 6)
            run(h.restoreMixer);
        else if (slot == 7)
            run(h.saveMixer);
        else if (slot == 8)
            run(h.createCue);
        else if (slot == 9)
            run(h.go);
        else if (slot == 10)
            run(h.stopPress);
        else if (slot == 11)
            run(h.highlightPrev, true);
        else if (slot == 12)
            run(h.highlightNext, true);
        else if (slot == 13)
            run(h.sendCurrent);
        break;
    }
}

// Block 0 fader, 1 pan, 2 mute, 3 solo; channels 33..64 use the second MIDI channel.
void ControlSurfaceBridge::sendChannelCC(int channel, int block, qint16 sendSwitch, int value) const
{
    if (settings().midi.mixerControllerType != 0 || sendSwitch == 0)
        return;
    const bool upper = channel > 32;
    // The reverse of the lookup in receiveControllerMessage(): channel 40, block 2 gives 64 + 39 %
    // 32 = 71, sent with status 177.
    const int slot = block * 32 + (channel - 1) % 32;
    sendCC(upper ? 177 : 176, m_controllerMap[size_t(slot)], value);
}

void ControlSurfaceBridge::channelLevelChanged(int channel, float levelDb, bool send)
{
    if (!validChannel(channel))
        return;
    // Stored even when nothing is sent, because sendChannelFeedback() and
    // refreshControllerFeedback() send from this table later.
    m_level[size_t(channel)] = levelValue(levelDb);
    if (send && settings().midi.mixerControlOutPort > 0)
        sendChannelCC(channel, 0, settings().midi.mixerSendFader, m_level[size_t(channel)]);
    if (!fullMixerOsc())
        return;
    const float unit = conversions::dbToUnitFader(levelDb);
    if (unit != m_lastFader[size_t(channel)] || m_force) {
        m_osc.oscSendResponseFloat(QStringLiteral("/mixer/chanFader/%1").arg(channel), unit, false);
        m_lastFader[size_t(channel)] = unit;
    }
}

void ControlSurfaceBridge::channelPanChanged(int channel, float pan, bool send)
{
    if (!validChannel(channel))
        return;
    // Pan -100 becomes 0, and the centre becomes 63, rounded down from 63.5.
    m_pan[size_t(channel)] = int(std::floor((pan + 100.0f) * 0.635f));
    if (send && settings().midi.mixerControlOutPort > 0)
        sendChannelCC(channel, 1, settings().midi.mixerSendPan, m_pan[size_t(channel)]);
    if (!fullMixerOsc())
        return;
    // OSC carries pan as -1..1.
    const float unit = pan / 100.0f;
    if (unit != m_lastPan[size_t(channel)] || m_force) {
        m_osc.oscSendResponseFloat(QStringLiteral("/mixer/chanPan/%1").arg(channel), unit, false);
        m_lastPan[size_t(channel)] = unit;
    }
}

void ControlSurfaceBridge::channelSwitch(int channel, bool on, bool solo)
{
    if (!validChannel(channel))
        return;
    const int value = on ? 127 : 0;
    (solo ? m_solo : m_mute)[size_t(channel)] = value;
    if (settings().midi.mixerControlOutPort > 0) {
        const MidiSettings &m = settings().midi;
        sendChannelCC(channel, solo ? 3 : 2, solo ? m.mixerSendSolo : m.mixerSendMute, value);
    }
    // Mutes and solos have no last-sent check, so each report goes out even when unchanged.
    if (fullMixerOsc())
        m_osc.oscSendResponseFloat(
            (solo ? QStringLiteral("/mixer/chanSolo/%1") : QStringLiteral("/mixer/chanMute/%1"))
                .arg(channel),
            on ? 1.0f : 0.0f, false);
}

void ControlSurfaceBridge::channelNameChanged(int channel, const QString &description)
{
    if (!validChannel(channel) || !fullMixerOsc())
        return;
    if (description != m_lastDesc[size_t(channel)] || m_force) {
        m_osc.oscSendResponseString(QStringLiteral("/mixer/chanDesc/%1").arg(channel), description,
                                    false);
        m_lastDesc[size_t(channel)] = description;
    }
}

void ControlSurfaceBridge::masterSwitch(int slot, bool on)
{
    const float value = on ? 1.0f : 0.0f;
    // sendCC() checks no settings, so the controller type is tested here; for channels
    // sendChannelCC() does that.
    if (settings().midi.mixerControlOutPort > 0 && settings().midi.mixerControllerType == 0)
        sendCC(178, m_masterMap[size_t(slot)], on ? 127 : 0);
    // The system mute answers to statusOsc(), so it must leave before the full mixer test.
    if (slot == 2) {
        if (statusOsc())
            m_osc.oscSendResponseFloat(QStringLiteral("/system/audioOutputMute"), value, false);
        return;
    }
    if (!fullMixerOsc())
        return;
    if (slot == 3) {
        m_osc.oscSendResponseFloat(QStringLiteral("/mixer/masterMute"), value, false);
    } else if (slot == 4) {
        m_osc.oscSendResponseFloat(QStringLiteral("/mixer/masterSolo"), value, false);
    } else if (slot == 5 && (value != m_lastMasterLink || m_force)) {
        m_osc.oscSendResponseFloat(QStringLiteral("/mixer/masterLink"), value, false);
        m_lastMasterLink = value;
    }
}

void ControlSurfaceBridge::masterLevelChanged()
{
    // Without the hook the level counts as 0 dB.
    const float db = m_hooks.systemLevelDb ? m_hooks.systemLevelDb() : 0.0f;
    if (settings().midi.mixerControlOutPort > 0 && settings().midi.mixerControllerType == 0)
        sendCC(178, m_masterMap[1], levelValue(db));
    if (statusOsc())
        m_osc.oscSendResponseFloat(QStringLiteral("/system/masterFader"),
                                   conversions::dbToUnitFader(db), true);
}

void ControlSurfaceBridge::sendChannelFeedback(int channel)
{
    if (!validChannel(channel))
        return;
    sendChannelCC(channel, 0, settings().midi.mixerSendFader, m_level[size_t(channel)]);
    sendChannelCC(channel, 1, settings().midi.mixerSendPan, m_pan[size_t(channel)]);
}

void ControlSurfaceBridge::refreshControllerFeedback()
{
    // Every fader and pan, whatever the switches: the surface is brought back in step.
    for (int channel = 1; channel <= kChannels; ++channel) {
        const bool upper = channel > 32;
        const int slot = (channel - 1) % 32;
        // Calls sendCC() directly, since sendChannelCC() would stop at a send switch that is off.
        sendCC(upper ? 177 : 176, m_controllerMap[size_t(slot)], m_level[size_t(channel)]);
        sendCC(upper ? 177 : 176, m_controllerMap[size_t(slot + 32)], m_pan[size_t(channel)]);
    }
}

} // namespace kvx
