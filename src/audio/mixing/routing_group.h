#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct RoutingGroup
{
    bool operator==(const RoutingGroup &) const = default;
};

} // namespace kvx
