#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct DefaultRouting
{
    bool operator==(const DefaultRouting &) const = default;
};

} // namespace kvx
