#pragma once
// One output device used by at least one bus. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct OutputDevice
{
    QString nameTag; // "NAME"
    QString deviceName;
    QString deviceGuid; // "GUID"
    int16_t deviceNumber = 0;

    bool operator==(const OutputDevice &) const = default;
};

} // namespace kvx
