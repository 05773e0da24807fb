/*
 * Turns one received message into the texts and colour of a monitor row, or into nothing when a
 * filter drops it. It keeps no state, so the same message and filters give the same row.
 */
#include "midi/ports/midi_monitor_rows.h"

#include "midi/ports/midi_definitions.h"

namespace kvx {

std::optional<MidiMonitorRow> midiMonitorRow(int status, int data1, int data2,
                                             const QString &sysexText, const QString &timestampText,
                                             const MidiMonitorFilters &filters)
{
    if ((status == 0xF0 && filters.filterSysEx) || (status == 0xFE && filters.filterActiveSensing)
        || (status == 0xF1 && filters.filterQuarterFrame))
        return std::nullopt;

    MidiMonitorRow row;
    // Colours by kind, 0xBBGGRR: note off, note on, key pressure, controller, program,
    // channel pressure, pitch bend; system messages white.
    static const uint32_t colours[]
        = { 0x8080FF, 0x80FF80, 0xFFFFFF, 0xFFFF80, 0x80FFFF, 0xFFFFFF, 0xFF00FF };
    // Stays "--" for system messages, which carry no channel.
    QString channel = QStringLiteral("--");
    if (status >= 0x80 && status < 0xF0) {
        // The high four bits pick the colour: 0x93 gives (0x93 - 0x80) / 16 = 1, note on, and
        // channel 3 + 1 = 4. The range check above keeps the index within 0 to 6.
        row.colour = colours[(status - 0x80) / 16];
        channel = QString::number((status & 0x0F) + 1);
    }
    auto &t = row.texts;
    // Decimal "255" is shown as "FF"; text that is not a number becomes 0.
    t[MidiMonitorRow::Timestamp] = QString::number(timestampText.toLongLong(), 16).toUpper();
    t[MidiMonitorRow::Status] = QString::number(status, 16).toUpper() + QLatin1Char('h');
    t[MidiMonitorRow::Val1] = QString::number(data1);
    t[MidiMonitorRow::Val2] = QString::number(data2);
    t[MidiMonitorRow::Chan] = channel;
    const QString blanks = QStringLiteral("   ");
    // For controllers the event names the controller in data1, not the status; the value stands in
    // its own column.
    if (status >= 0xB0 && status <= 0xBF) {
        t[MidiMonitorRow::Event] = MIDIDefinitions::controllerName(data1);
    } else if (status >= 0x80 && status <= 0x9F) {
        t[MidiMonitorRow::Event] = MIDIDefinitions::statusName(status) + blanks
            + MIDIDefinitions::noteName(data1) + blanks + QStringLiteral("Velocity ")
            + QString::number(data2);
    } else if (status == 0xF0) {
        t[MidiMonitorRow::Event] = QStringLiteral("SYSEX:  ") + sysexText;
        t[MidiMonitorRow::SysEx] = sysexText;
    } else {
        t[MidiMonitorRow::Event] = MIDIDefinitions::statusName(status);
    }
    return row;
}

} // namespace kvx
