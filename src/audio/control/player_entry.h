#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct PlayerEntry
{
    bool operator==(const PlayerEntry &) const = default;
};

} // namespace kvx
