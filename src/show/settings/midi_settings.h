#pragma once
// The settings variables of the MIDI section (names as the registry values; flags are -1/0).
// Plain data, owned by the settings object; UI thread.
#include <QtGlobal>
#include <array>

namespace kvx {

struct MidiSettings
{
    static constexpr int triggerCount = 26;
    // noteTrig[n] / pcTrig[n] ("noteTrig1".."noteTrig26"): the note / program number that
    // fires system command n-1; -1 unassigned. Index 0 is unused.
    std::array<qint16, triggerCount + 1> noteTrig {};
    std::array<qint16, triggerCount + 1> pcTrig {};
    qint16 systemPC0 = 0;
    qint16 cuePC0 = 0;
    qint16 mixerPC = 0;
    quint8 mixerPort = 0;
    qint16 midiGoDebounce = 0;
    qint16 midiThru = 0;
    qint16 mscID = 0;
    qint16 useMixerConversion = 0;
    qint16 cueControlInPort = 0;
    qint16 mtcInPort = 0;
    qint16 mixerControlInPort = 0;
    qint16 mixerControlOutPort = 0;
    qint16 mixerControllerType = 0;
    qint16 sendCC = 0;
    qint16 stopMMC = 0;
    qint16 mixerSendFader = 0;
    qint16 mixerSendPan = 0;
    qint16 mixerSendMute = 0;
    qint16 mixerSendSolo = 0;
    qint16 mixerUseAllInputs = 0;
    qint16 mixerUsePortAOutputs = 0;
    qint16 useDebounceTrigger = 0;

    bool operator==(const MidiSettings &) const = default;
};

} // namespace kvx
