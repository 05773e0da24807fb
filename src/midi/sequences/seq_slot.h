#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct SeqSlot
{
    bool operator==(const SeqSlot &) const = default;
};

} // namespace kvx
