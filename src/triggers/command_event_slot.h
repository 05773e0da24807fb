#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct CommandEventSlot
{
    bool operator==(const CommandEventSlot &) const = default;
};

} // namespace kvx
