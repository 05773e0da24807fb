#pragma once
// The contents of the MIDI Output Setup window as plain values: loaded from the show and
// the MIDI settings, checked and stored on Accept (ports A and B then reopen). The window
// shows and edits these values. UI thread only.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace kvx {

class MidiOut;
struct ShowData;
struct MidiSettings;

namespace midi {
class MidiOutputPort;
}

struct MidiOutputSetup
{
    QStringList portAList; // "<No Selected Device>", the system port, then the devices
    QStringList portBList;
    int portA = 0; // list positions = midiPortASetting / midiPortBSetting
    int portB = 0;
    std::array<QString, 16> namesA; // channel 1..16 of port A
    std::array<QString, 16> namesB;
    std::array<bool, 16> pcBaseA {}; // "PC0"
    std::array<bool, 16> pcBaseB {};
    std::array<bool, 16> notesA {}; // "Notes"
    std::array<bool, 16> notesB {};
    int mmChan = 0; // list position: channel mixerPC - 1
    int mmPort = 0; // 0 "A", 1 "B"
    bool mixerCC = false; // "Use Mixer Snapshot Conversion:"
    int ccMode = 0; // useMixerConversion
    bool mmcStop = false; // "Stop All Sends MMC STOP"
};

inline constexpr char kNoSelectedDevice[] = "<No Selected Device>";
inline constexpr char kUnknownDevice[] = "<unknown device>";

// The texts of the mixer conversion list, by useMixerConversion.
QStringList mixerConversionModes();

// A set-up window's device list: "<No Selected Device>", then the names of devices
// `first` .. `count` - 1 ("<unknown device>" where `name` gives nothing).
QStringList midiDeviceList(int first, int count,
                           const std::function<std::optional<QString>(int)> &name);

// A show output's device list: "<No Selected Device>", the system port, then each device,
// "<unknown device>" for one that cannot be named, so position n is port setting n.
QStringList outputDeviceList(midi::MidiOutputPort &port);

// Lists the devices and loads the values from the show and the settings. A stored value
// a list does not hold leaves that list at its first entry.
MidiOutputSetup loadMidiOutputSetup(MidiOut &out, const ShowData &show,
                                    const MidiSettings &midiSettings);

// Accept: refuses the same device on both ports or an "<unknown device>" (with the message,
// storing nothing); otherwise stores everything, reopens ports A and B and returns true.
bool acceptMidiOutputSetup(const MidiOutputSetup &setup, MidiOut &out, ShowData &show,
                           MidiSettings &midiSettings);

// Copies the show's 32 channel names into the working name lists.
void updateMIDINames(ShowData &show);

} // namespace kvx
