#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct ShowMediaSettings
{
    bool operator==(const ShowMediaSettings &) const = default;
};

} // namespace kvx
