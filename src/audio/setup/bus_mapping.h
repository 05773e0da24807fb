#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct BusMapping
{
    bool operator==(const BusMapping &) const = default;
};

} // namespace kvx
