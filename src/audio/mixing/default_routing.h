#pragma once
// A player's default routing; its first member carries the player's name in the show
// file. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct DefaultRouting
{
    QString playerName;
    int16_t fixed = 0; // -1/0
    int16_t routingType = 0; // 0 bus, 1 mono, 2 multi
    int16_t patch = 0;
    int32_t reserved1 = 0; // kept, never read
    int16_t reserved2 = 0; // kept, never read
    int16_t visibilityGroup = 0;
    int16_t dynamic = 0;

    bool operator==(const DefaultRouting &) const = default;
};

} // namespace kvx
