#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct HotButtonLayout
{
    bool operator==(const HotButtonLayout &) const = default;
};

} // namespace kvx
