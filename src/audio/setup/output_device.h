#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct OutputDevice
{
    bool operator==(const OutputDevice &) const = default;
};

} // namespace kvx
