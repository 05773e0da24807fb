#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct ClockTriggerEntry
{
    bool operator==(const ClockTriggerEntry &) const = default;
};

} // namespace kvx
