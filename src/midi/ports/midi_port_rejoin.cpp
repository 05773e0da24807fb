/*
 * Shows the operator's messages about MIDI devices that are not there: the server message is
 * skipped once the shared flag is set, while the lost-device message appears on each call.
 */
#include "midi/ports/midi_port_rejoin.h"

#include "platform/audio/jack_absence.h"
#include "platform/ui/prompter.h"

namespace kvx {

void tellMidiServerMissing()
{
    if (audio::jackAbsenceTold())
        return;
    // Set before the message, so a call made while it shows returns at once.
    audio::setJackAbsenceTold(true);
    showMessage(PromptIcon::Warning, QStringLiteral("MIDI Devices"),
                QStringLiteral("The JACK server is not running, so the MIDI ports wait for it: "
                               "each opens by itself on its device once the server runs."));
}

void tellMidiDeviceLost(const char *port)
{
    showMessage(PromptIcon::Critical, QStringLiteral("MIDI Devices"),
                QStringLiteral("%1: The MIDI device is no longer available. The port opens again "
                               "by itself once the device is back.")
                    .arg(QLatin1String(port)));
}

} // namespace kvx
