#pragma once
// The contents of the MIDI Control Mapping window as plain values: the three MIDI inputs
// and the live-mixer output, listen channel, MSC ID, thru, debounce, program numbering,
// the live-mixer options and the system-command map. Loaded from the settings and the
// show, checked and written on OK and Apply. UI thread only.
#include <QString>
#include <QStringList>

#include <array>

namespace kvx {

class MidiIn;
class MidiOut;
struct ShowData;
struct MidiSettings;

namespace midi {
class MidiInputPort;
}

inline constexpr int kSystemCommandCount = 26;

struct MidiControlMapping
{
    // Device lists: "<No Selected Device>", then each device ("<unknown device>" when it
    // cannot be named), so position n is device n - 1.
    QStringList cueInList, mtcInList, mixerInList, mixerOutList;
    // List positions; -1 = nothing selected (a stored device no longer present).
    int cueIn = 0, mtcIn = 0, mixerIn = 0, mixerOut = 0, mixerMode = 0;
    int listenChannel = 0; // 0 "omni", 1..16
    int mscId = 0; // 0..127
    int thru = 0; // 0 Off, 1 During Record, 2 Echo All
    QString debounceText; // as typed
    bool useDebounceTrigger = true;
    bool systemPC = false; // "Show System trigger PC as 0-127"
    bool cuePC = false; // "Show Cue trigger PC as 0-127"
    bool respondAllInputs = false, usePortA = false;
    bool sendFader = true, sendPan = true, sendMute = true, sendSolo = true;
    // The system-command grid: note and program cells as shown (empty = unassigned).
    std::array<QString, kSystemCommandCount> noteCells, pcCells;
    int pcDisplayOffset = 1; // shown program = stored + offset
};

// The commands' names, row by row ("GO NEXT CUE" .. "TRIGLIST 4 NEXT").
const QStringList &systemCommandNames();

QStringList inputDeviceList(midi::MidiInputPort &port);

MidiControlMapping loadMidiControlMapping(MidiIn &in, MidiOut &out, const ShowData &show,
                                          const MidiSettings &midiSettings);

// The text a committed grid cell keeps: empty stays empty; otherwise the leading number,
// held within 0..127 (notes, column 2) or offset..offset + 127 (programs, column 3).
QString commitCommandCell(const QString &text, int column, int pcDisplayOffset);

// Shifts every filled program cell to the other numbering (one-based: +1, else -1).
void convertProgramColumn(MidiControlMapping &m, bool toOneBased);

// The checks of OK and Apply; refused choices show their message and write nothing.
// Then writes every setting (the debounce text is put right first) and the command map.
// `cuePCChanged` tells whether the cue trigger numbering changed.
bool applyMidiControlMapping(MidiControlMapping &m, MidiIn &in, ShowData &show,
                             MidiSettings &midiSettings, bool *cuePCChanged = nullptr);

} // namespace kvx
