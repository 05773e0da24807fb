#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct SerialEventSlot
{
    bool operator==(const SerialEventSlot &) const = default;
};

} // namespace kvx
