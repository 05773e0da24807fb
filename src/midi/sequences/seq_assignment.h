#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct SeqAssignment
{
    bool operator==(const SeqAssignment &) const = default;
};

} // namespace kvx
