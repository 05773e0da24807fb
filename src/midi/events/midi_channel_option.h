#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct MidiChannelOption
{
    bool operator==(const MidiChannelOption &) const = default;
};

} // namespace kvx
