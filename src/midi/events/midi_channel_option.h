#pragma once
// The four display flags of one MIDI channel (-1/0). Plain data; UI thread.
#include <cstdint>

namespace kvx {

struct MidiChannelOption
{
    int16_t pcBaseA = 0; // program numbers on port A shown from 0
    int16_t pcBaseB = 0;
    int16_t notesA = 0; // note numbers on port A shown as names
    int16_t notesB = 0;

    bool operator==(const MidiChannelOption &) const = default;
};

} // namespace kvx
