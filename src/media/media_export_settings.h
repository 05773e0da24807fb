#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct MediaExportSettings
{
    bool operator==(const MediaExportSettings &) const = default;
};

} // namespace kvx
