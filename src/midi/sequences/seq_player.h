#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct SeqPlayer
{
    bool operator==(const SeqPlayer &) const = default;
};

} // namespace kvx
