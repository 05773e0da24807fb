#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct MscEvent
{
    bool operator==(const MscEvent &) const = default;
};

} // namespace kvx
