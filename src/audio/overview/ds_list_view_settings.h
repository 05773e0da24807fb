#pragma once
// The player overview's view state kept with the show (a 40-byte file section).
// Plain data; UI thread.
#include <array>
#include <cstdint>

namespace kvx {

struct DsListViewSettings
{
    float splitRatio = 0.0f; // offset 0
    int16_t splitWindow = 0; // 4
    int16_t lockMode = 0; // 6
    int16_t reserved1 = 0; // 8
    int16_t group1 = 0; // 10
    int16_t group2 = 0; // 12
    int16_t group3 = 0; // 14
    int16_t group4 = 0; // 16
    std::array<uint8_t, 8> reserved2 {}; // 18
    int16_t showAll = 0; // 26
    int16_t fontSize = 0; // 28
    int16_t countdown = 0; // 30
    std::array<uint8_t, 8> reserved3 {}; // 32

    bool operator==(const DsListViewSettings &) const = default;
};

} // namespace kvx
