#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct SerialFavourite
{
    bool operator==(const SerialFavourite &) const = default;
};

} // namespace kvx
