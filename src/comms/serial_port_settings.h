#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct SerialPortSettings
{
    bool operator==(const SerialPortSettings &) const = default;
};

} // namespace kvx
