/*
 * Turns the operator's disable and mute commands into stored state plus a matching toolbar picture
 * and tooltip. The trigger, MIDI and network commands run through setSwitch, and their toggles
 * pick the opposite command from the stored flag. Mute takes another path: its state lives in the
 * settings, is read back through systemMuted, and changes through the audio callback when one is
 * set. The view and notification callbacks are optional and are tested before use.
 */
#include "shell/output_switches.h"

#include "platform/numeric/numeric.h"
#include "show/settings/settings.h"

namespace kvx {

using numeric::isOn;
using numeric::toSwitch;

OutputSwitches::OutputSwitches(Settings &settings)
    : m_settings(settings)
{
}

bool OutputSwitches::systemMuted() const
{
    return isOn(m_settings.audio.systemMuted);
}

void OutputSwitches::showButton(const QString &key, int image, const QString &tooltip)
{
    // Calling an empty std::function throws std::bad_function_call, so each callback is tested on
    // its own; a view may supply one without the other.
    if (m_view.setImage)
        m_view.setImage(key, image);
    if (m_view.setTooltip)
        m_view.setTooltip(key, tooltip);
}

// `on` means disabled, and the tooltip offers the way back: with triggers disabled the DISTRIG
// button gets image 51 and "Enable incoming Triggers", otherwise 52 and "Disable incoming
// Triggers".
void OutputSwitches::setSwitch(qint16 &flag, bool on, const QString &key, int onImage, int offImage,
                               const QString &onTip, const QString &offTip)
{
    // The flag first: the switch holds even when the button cannot be updated.
    flag = toSwitch(on);
    if (m_flagsChanged)
        m_flagsChanged();
    showButton(key, on ? onImage : offImage, on ? onTip : offTip);
}

void OutputSwitches::disableIncomingTriggers()
{
    setSwitch(triggersDisabled, true, QStringLiteral("DISTRIG"), 51, 52,
              QStringLiteral("Enable incoming Triggers"),
              QStringLiteral("Disable incoming Triggers"));
}

void OutputSwitches::enableIncomingTriggers()
{
    setSwitch(triggersDisabled, false, QStringLiteral("DISTRIG"), 51, 52,
              QStringLiteral("Enable incoming Triggers"),
              QStringLiteral("Disable incoming Triggers"));
}

void OutputSwitches::disableTriggers()
{
    isOn(triggersDisabled) ? enableIncomingTriggers() : disableIncomingTriggers();
}

void OutputSwitches::disableMidiOutput()
{
    setSwitch(midiOutputDisabled, true, QStringLiteral("DISMIDIOUT"), 53, 54,
              QStringLiteral("Enable MIDI Output"), QStringLiteral("Disable MIDI Output"));
}

void OutputSwitches::enableMidiOutput()
{
    setSwitch(midiOutputDisabled, false, QStringLiteral("DISMIDIOUT"), 53, 54,
              QStringLiteral("Enable MIDI Output"), QStringLiteral("Disable MIDI Output"));
}

void OutputSwitches::disableMidiOut()
{
    isOn(midiOutputDisabled) ? enableMidiOutput() : disableMidiOutput();
}

void OutputSwitches::disableNetOutput()
{
    setSwitch(netOutputDisabled, true, QStringLiteral("DISNETOUT"), 55, 56,
              QStringLiteral("Enable Serial/Network Output"),
              QStringLiteral("Disable Serial/Network Output"));
}

void OutputSwitches::enableNetOutput()
{
    setSwitch(netOutputDisabled, false, QStringLiteral("DISNETOUT"), 55, 56,
              QStringLiteral("Enable Serial/Network Output"),
              QStringLiteral("Disable Serial/Network Output"));
}

void OutputSwitches::disableNetOut()
{
    isOn(netOutputDisabled) ? enableNetOutput() : disableNetOutput();
}

void OutputSwitches::muteAudioOutput()
{
    showButton(QStringLiteral("MUTEOUT"), 57, QStringLiteral("Un-Mute Audio Output"));
    muteSystem(true);
}

void OutputSwitches::muteSystem(bool mute)
{
    // With a callback set, the setting is not written here, so the callback has to do it:
    // muteToggle and showMuteStatus read systemMuted and would otherwise act on the old state.
    if (m_audioMute)
        m_audioMute(mute);
    else
        m_settings.audio.systemMuted = mute ? numeric::kOn : numeric::kOff;
}

void OutputSwitches::unmuteAudioOutput()
{
    showButton(QStringLiteral("MUTEOUT"), 58, QStringLiteral("Mute Audio Output"));
    muteSystem(false);
}

void OutputSwitches::muteToggle()
{
    systemMuted() ? unmuteAudioOutput() : muteAudioOutput();
}

void OutputSwitches::showMuteStatus()
{
    if (systemMuted())
        showButton(QStringLiteral("MUTEOUT"), 57, QStringLiteral("Un-Mute Audio Output"));
    else
        showButton(QStringLiteral("MUTEOUT"), 58, QStringLiteral("Mute Audio Output"));
}

OutputSwitches &outputSwitches()
{
    // Built on the first call and then kept; it holds a reference to the settings, not a copy, so
    // a later change of systemMuted is seen at once.
    static OutputSwitches switches(settings());
    return switches;
}

} // namespace kvx
