#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct DsListViewSettings
{
    bool operator==(const DsListViewSettings &) const = default;
};

} // namespace kvx
