#pragma once
// The bridge between the live mixer and its control surfaces: control changes from the
// surface's MIDI input move faders, pans, mutes and solos and drive the master functions;
// every change the mixer reports goes back to the surface as a control change and to OSC
// clients as feedback. The mixer, the cue list and the MIDI output are reached through
// hooks. UI thread only.
#include <QString>

#include <array>
#include <functional>

namespace kvx {

class OscLink;

class ControlSurfaceBridge
{
public:
    static constexpr int kChannels = 64;

    struct Hooks
    {
        std::function<bool()> mixerVisible; // the live mixer window is open
        std::function<float()> systemLevelDb;
        std::function<void(int status, int controller, int value)> remoteSendCC;
        // The live mixer's remote operations.
        std::function<void(int channel, float db)> levelChange;
        std::function<void(int channel, float pan)> panChange;
        std::function<void(int channel, int value)> muteChange, soloChange;
        std::function<void(float db)> changeSysLevel;
        std::function<void(int value)> systemMuteChange, linkChange;
        std::function<void()> resetMute, resetSolo, restoreMixer, saveMixer, createCue;
        // The cue list.
        std::function<void()> go, stopPress, sendCurrent;
        std::function<void(bool standby)> highlightPrev, highlightNext;
    };

    explicit ControlSurfaceBridge(OscLink &osc);

    Hooks &hooks() { return m_hooks; }

    // Controller maps back to the identity, modes to "Abs".
    void initRemoteControl();
    std::array<int, 128> &mixerControllerMap() { return m_controllerMap; }
    std::array<int, 128> &remoteMuteMode() { return m_muteMode; }
    std::array<int, 128> &remoteSoloMode() { return m_soloMode; }

    void receiveControllerMessage(int status, int controller, int value);

    void channelLevelChanged(int channel, float levelDb, bool send);
    void channelPanChanged(int channel, float pan, bool send);
    void channelMuteOn(int channel) { channelSwitch(channel, true, false); }
    void channelMuteOff(int channel) { channelSwitch(channel, false, false); }
    void channelSoloOn(int channel) { channelSwitch(channel, true, true); }
    void channelSoloOff(int channel) { channelSwitch(channel, false, true); }
    void channelNameChanged(int channel, const QString &description);
    void masterSoloOn() { masterSwitch(4, true); }
    void masterSoloOff() { masterSwitch(4, false); }
    void masterMuteOn() { masterSwitch(3, true); }
    void masterMuteOff() { masterSwitch(3, false); }
    void masterLinkOn() { masterSwitch(5, true); }
    void masterLinkOff() { masterSwitch(5, false); }
    void audioMuteOn() { masterSwitch(2, true); }
    void audioMuteOff() { masterSwitch(2, false); }
    void masterLevelChanged();
    void sendChannelFeedback(int channel);
    void refreshControllerFeedback();
    void forceFeedbackOn() { m_force = true; }
    void forceFeedbackOff() { m_force = false; }

    int surfaceLevel(int channel) const { return m_level[size_t(channel)]; }
    int surfacePan(int channel) const { return m_pan[size_t(channel)]; }

private:
    void channelSwitch(int channel, bool on, bool solo);
    void masterSwitch(int slot, bool on);
    void master(int slot, int value);
    void sendCC(int status, int controller, int value) const;
    void sendChannelCC(int channel, int block, qint16 sendSwitch, int value) const;
    bool fullMixerOsc() const;
    bool statusOsc() const;

    OscLink &m_osc;
    Hooks m_hooks;
    std::array<int, 128> m_controllerMap {};
    std::array<int, 14> m_masterMap {};
    std::array<int, 128> m_muteMode {};
    std::array<int, 128> m_soloMode {};
    std::array<int, kChannels + 1> m_level {}, m_pan {}, m_mute {}, m_solo {};
    std::array<float, kChannels + 1> m_lastFader {}, m_lastPan {};
    std::array<QString, kChannels + 1> m_lastDesc {};
    float m_lastMasterLink = 0.0f;
    bool m_force = false;
};

} // namespace kvx
