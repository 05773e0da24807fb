#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct NetConnection
{
    bool operator==(const NetConnection &) const = default;
};

} // namespace kvx
