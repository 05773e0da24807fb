/*
 * Turns the stored show and MIDI settings into the plain values a set-up window edits, and back
 * again on Accept. Loading lists the devices first, because the list sizes decide which stored
 * positions are still usable. Accepting makes its checks before it writes anything, then stores
 * the port settings, reopens the ports and stores the rest. Flags are stored as -1 or 0 and read
 * back as non-zero or zero.
 */
#include "midi/ports/midi_output_setup.h"

#include "midi/ports/midi_out.h"
#include "platform/midi/midi_output_port.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

namespace kvx {

QStringList mixerConversionModes()
{
    // The position in this list is the stored useMixerConversion value, so the order is fixed, and
    // the count matches the limit of 4 in loadMidiOutputSetup.
    return { QStringLiteral("Include Bank Change for PC>128 [Avid]"),
             QStringLiteral("Send as Control Change (CC16-19) [Digico]"),
             QStringLiteral("Display CC not PC in Cuelist Mem Column"),
             QStringLiteral("Include Bank Change for PC>128 [Yamaha]") };
}

QStringList midiDeviceList(int first, int count,
                           const std::function<std::optional<QString>(int)> &name)
{
    QStringList list { QLatin1String(kNoSelectedDevice) };
    // With `first` -1 and two devices the list is none, device -1, device 0, device 1, so device 1
    // sits at position 3. Unnamed devices still take a place, or later positions would shift.
    for (int i = first; i < count; ++i)
        list << name(i).value_or(QLatin1String(kUnknownDevice));
    return list;
}

QStringList outputDeviceList(midi::MidiOutputPort &port)
{
    // Entry 1 is the system port (device -1).
    return midiDeviceList(-1, port.deviceCount(), [&port](int i) { return port.deviceName(i); });
}

MidiOutputSetup loadMidiOutputSetup(MidiOut &out, const ShowData &show, const MidiSettings &ms)
{
    MidiOutputSetup s;
    s.portAList = outputDeviceList(out.MIDIPortA());
    s.portBList = outputDeviceList(out.MIDIPortB());
    for (int i = 0; i < 16; ++i) {
        s.namesA[size_t(i)] = show.midiDeviceNames.name(i);
        s.namesB[size_t(i)] = show.midiDeviceNames.name(16 + i);
        // A show may hold fewer than 16 options; the channels beyond them keep false.
        if (i < int(show.midiChannelOptions.size())) {
            const MidiChannelOption &o = show.midiChannelOptions[size_t(i)];
            s.pcBaseA[size_t(i)] = o.pcBaseA != 0;
            s.pcBaseB[size_t(i)] = o.pcBaseB != 0;
            s.notesA[size_t(i)] = o.notesA != 0;
            s.notesB[size_t(i)] = o.notesB != 0;
        }
    }
    const auto within = [](int value, int size, int fallback) {
        return value >= 0 && value < size ? value : fallback;
    };
    // Channel 16 gives position 15; a stored 0 gives -1 and falls back to 0.
    s.mmChan = within(ms.mixerPC - 1, 16, 0);
    s.mmPort = ms.mixerPort != 0 ? 0 : 1;
    s.portA = within(show.midiPortASetting, int(s.portAList.size()), 0);
    s.portB = within(show.midiPortBSetting, int(s.portBList.size()), 0);
    s.mixerCC = ms.sendCC != 0;
    s.ccMode = within(ms.useMixerConversion, 4, 0);
    s.mmcStop = ms.stopMMC != 0;
    return s;
}

void updateMIDINames(ShowData &show)
{
    // Entry 0 is left unfilled so that the lists are indexed by channel number 1..16.
    show.midiChannelNamesA.resize(17);
    show.midiChannelNamesB.resize(17);
    for (int ch = 1; ch <= 16; ++ch) {
        show.midiChannelNamesA[size_t(ch)] = show.midiDeviceNames.name(ch - 1);
        show.midiChannelNamesB[size_t(ch)] = show.midiDeviceNames.name(16 + ch - 1);
    }
}

bool acceptMidiOutputSetup(const MidiOutputSetup &s, MidiOut &out, ShowData &show, MidiSettings &ms)
{
    const QString title = QStringLiteral("MIDI Ports");
    // Two equal positions are refused only for real choices: both ports may be set to none.
    if (s.portA == s.portB && s.portA != 0) {
        showMessage(PromptIcon::Critical, title,
                    QStringLiteral("Output Ports Must Map to Separate Devices!"));
        return false;
    }
    const QString unknown = QLatin1String(kUnknownDevice);
    if (s.portAList.value(s.portA) == unknown || s.portBList.value(s.portB) == unknown) {
        showMessage(PromptIcon::Critical, title,
                    QStringLiteral("The specified MIDI configuration is invalid. Please choose "
                                   "alternative ports."));
        return false;
    }
    // Stored before OpenMIDI, which opens the ports from these two settings.
    show.midiPortASetting = int16_t(s.portA);
    show.midiPortBSetting = int16_t(s.portB);
    out.rearmReports(); // the operator asks anew: a device still not there is said again
    out.OpenMIDI();
    for (int i = 0; i < 16; ++i) {
        show.midiDeviceNames.name(i) = s.namesA[size_t(i)];
        show.midiDeviceNames.name(16 + i) = s.namesB[size_t(i)];
    }
    updateMIDINames(show);
    show.midiChannelOptions.resize(16);
    for (int i = 0; i < 16; ++i) {
        MidiChannelOption &o = show.midiChannelOptions[size_t(i)];
        o.pcBaseA = s.pcBaseA[size_t(i)] ? -1 : 0;
        o.pcBaseB = s.pcBaseB[size_t(i)] ? -1 : 0;
        o.notesA = s.notesA[size_t(i)] ? -1 : 0;
        o.notesB = s.notesB[size_t(i)] ? -1 : 0;
    }
    ms.mixerPC = int16_t(s.mmChan + 1);
    ms.useMixerConversion = int16_t(s.ccMode);
    // The inverse of loading: 255 is read back as port A, 0 as port B.
    ms.mixerPort = s.mmPort == 1 ? 0 : 255;
    ms.sendCC = s.mixerCC ? -1 : 0;
    ms.stopMMC = s.mmcStop ? -1 : 0;
    return true;
}

} // namespace kvx
