#pragma once
// One stereo output pair of the "ASIO" device that at least one bus plays on. Memory
// only, rebuilt at every engine start; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct AsioOutput
{
    QString pairName; // "left + right"
    QString kind; // "ASIO"
    int16_t pair = 0; // 1-based pair number (the buses' deviceNumber)
    int16_t firstChannel = 0; // 0-based channel of the left side: 2 x pair - 2

    bool operator==(const AsioOutput &) const = default;
};

} // namespace kvx
