#pragma once
// What the MIDI monitor lists for one received message: its filters, the row's texts in
// the monitor's columns and the row colour. UI thread only.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kvx {

struct MidiMonitorFilters
{
    bool filterSysEx = false; // status F0
    bool filterActiveSensing = true; // status FE
    bool filterQuarterFrame = true; // status F1
};

struct MidiMonitorRow
{
    enum Column { Timestamp, Status, Val1, Val2, Chan, Event, SysEx, ColumnCount };
    std::array<QString, ColumnCount> texts;
    uint32_t colour = 0xFFFFFF; // 0xBBGGRR, as the rows are coloured
};

// The row for a message, or nothing when a filter drops it. `timestampText` holds the
// port's milliseconds in decimal; the row shows them in hex.
std::optional<MidiMonitorRow> midiMonitorRow(int status, int data1, int data2,
                                             const QString &sysexText, const QString &timestampText,
                                             const MidiMonitorFilters &filters);

// The list is emptied when it would hold more rows than this.
inline constexpr int kMidiMonitorMaxRows = 5000;

} // namespace kvx
