#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct WorkspaceLayout
{
    bool operator==(const WorkspaceLayout &) const = default;
};

} // namespace kvx
