#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct HotButton
{
    bool operator==(const HotButton &) const = default;
};

} // namespace kvx
