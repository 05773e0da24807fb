#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct MidiEvent
{
    bool operator==(const MidiEvent &) const = default;
};

} // namespace kvx
