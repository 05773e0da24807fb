#pragma once
// A routing rule chosen by a keyword in the file name. Plain data; UI thread.
#include <QString>
#include <array>
#include <cstdint>

namespace kvx {

struct KeywordRule
{
    QString keyword;
    QString reservedText;
    int16_t routingType = 0;
    int16_t patch = 0;
    int16_t playerFrom = 0;
    int16_t playerTo = 0;
    std::array<uint8_t, 6> reserved {}; // stored as found

    bool operator==(const KeywordRule &) const = default;
};

} // namespace kvx
