#pragma once
// The operator's four output switches (incoming triggers, MIDI output, serial/network
// output, audio mute): the flags every sender and receiver tests, and the picture and
// tooltip each switch's toolbar button shows. The main window only shows them, through the
// view callbacks. UI thread only.
#include <QString>
#include <functional>

namespace kvx {

struct Settings;

class OutputSwitches
{
public:
    struct View
    {
        std::function<void(const QString &key, int image)> setImage;
        std::function<void(const QString &key, const QString &tooltip)> setTooltip;
    };

    explicit OutputSwitches(Settings &settings);

    void setView(View view) { m_view = std::move(view); }
    // The audio system's mute (on) and un-mute (off); both set systemMuted. Without one,
    // only the setting changes.
    void setAudioMute(std::function<void(bool mute)> mute) { m_audioMute = std::move(mute); }
    // Told after a trigger or output flag has been set, before its button is updated, so the
    // senders and receivers hold the new state even when the toolbar fails.
    void setFlagsChanged(std::function<void()> changed) { m_flagsChanged = std::move(changed); }

    qint16 triggersDisabled = 0;
    qint16 midiOutputDisabled = 0;
    qint16 netOutputDisabled = 0;
    bool systemMuted() const;

    void disableIncomingTriggers();
    void enableIncomingTriggers();
    void disableTriggers(); // toggle
    void disableMidiOutput();
    void enableMidiOutput();
    void disableMidiOut(); // toggle
    void disableNetOutput();
    void enableNetOutput();
    void disableNetOut(); // toggle
    void muteAudioOutput();
    void unmuteAudioOutput();
    void muteToggle();
    // Shows the stored mute on the button; the audio is not touched.
    void showMuteStatus();
    // The audio system's part of a mute or un-mute alone (the button is not touched).
    void muteSystem(bool mute);

private:
    void setSwitch(qint16 &flag, bool on, const QString &key, int onImage, int offImage,
                   const QString &onTip, const QString &offTip);
    void showButton(const QString &key, int image, const QString &tooltip);

    Settings &m_settings;
    View m_view;
    std::function<void(bool)> m_audioMute;
    std::function<void()> m_flagsChanged;
};

// The program's switches, over the program's settings.
OutputSwitches &outputSwitches();

} // namespace kvx
