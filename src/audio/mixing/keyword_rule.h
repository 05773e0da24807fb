#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct KeywordRule
{
    bool operator==(const KeywordRule &) const = default;
};

} // namespace kvx
