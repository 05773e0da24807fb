#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct SeqListEntry
{
    bool operator==(const SeqListEntry &) const = default;
};

} // namespace kvx
