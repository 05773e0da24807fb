#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct MidiDeviceNameTable
{
    bool operator==(const MidiDeviceNameTable &) const = default;
};

} // namespace kvx
