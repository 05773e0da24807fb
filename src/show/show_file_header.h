#pragma once
// The 16-byte header that follows the signature and the format number of a show file.
// Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct ShowFileHeader
{
    QString versionText; // 8 characters, blank padded
    int16_t reserved = 0;
    int16_t formatNumber = 0;
    int16_t playerCount = 0;
    int16_t storedValue = 0;

    bool operator==(const ShowFileHeader &) const = default;
};

} // namespace kvx
