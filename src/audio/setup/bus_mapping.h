#pragma once
// One stereo bus of the show and the output it plays on. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct BusMapping
{
    QString busName;
    QString outputName;
    QString reservedText; // written back as read
    int16_t deviceNumber = 0;
    QString leftName;
    QString rightName;
    int16_t deviceIndex = 0;
    int16_t mapped = 0; // -1/0
    int32_t reserved = 0; // written back as read

    bool operator==(const BusMapping &) const = default;
};

} // namespace kvx
