#pragma once
// The cues fired by one incoming MIDI program change and note number. Plain data; UI thread.
#include <cstdint>

namespace kvx {

struct MidiCueTrigger
{
    int16_t programCue = 0;
    int16_t noteCue = 0;

    bool operator==(const MidiCueTrigger &) const = default;
};

} // namespace kvx
