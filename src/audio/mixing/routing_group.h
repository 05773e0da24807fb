#pragma once
// A named set of per-output levels and link flags shared by player entries. Plain data;
// UI thread.
#include <QString>
#include <array>
#include <cstdint>

namespace kvx {

inline constexpr int16_t GROUP_LIST_END = 99;

struct RoutingGroup
{
    QString groupName;
    int16_t inUse = 0; // -1 in use, 0 free slot
    std::array<int16_t, 65> outputLinks {}; // [1..64]
    std::array<float, 65> outputLevels {}; // [1..64], dB; -100 = off
    int16_t nextGroup = 0;
    int16_t prevGroup = 0;

    bool operator==(const RoutingGroup &) const = default;
};

} // namespace kvx
