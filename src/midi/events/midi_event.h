#pragma once
// One MIDI message of a cue (also a MIDI favourite). Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

inline constexpr uint8_t MIDI_PORT_A = 255;
inline constexpr uint8_t MIDI_PORT_B = 0;

struct MidiEvent
{
    int16_t device = 0; // channel index 0..15
    QString kind; // "Note On", "Control Change" ...
    int16_t value1 = 0;
    int16_t value2 = 0;
    int16_t next = 0; // next event of the cue; 999 ends the chain
    uint8_t port = 0; // 255 port A, 0 port B
    QString comment;
    int16_t spare = 0;

    bool operator==(const MidiEvent &) const = default;
};

} // namespace kvx
