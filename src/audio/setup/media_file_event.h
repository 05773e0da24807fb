#pragma once
// Placeholder record, filled in next.
#include <QString>
#include <cstdint>

namespace kvx {

struct MediaFileEvent
{
    bool operator==(const MediaFileEvent &) const = default;
};

} // namespace kvx
