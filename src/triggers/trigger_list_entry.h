#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct TriggerListEntry
{
    bool operator==(const TriggerListEntry &) const = default;
};

} // namespace kvx
