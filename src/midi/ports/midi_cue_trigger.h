#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct MidiCueTrigger
{
    bool operator==(const MidiCueTrigger &) const = default;
};

} // namespace kvx
