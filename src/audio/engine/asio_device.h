#pragma once
// One driver of the "ASIO" engine found at start (a JACK server here). Memory only; UI
// thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct AsioDevice
{
    QString name;
    int16_t outputChannels = 0; // 0 unless the test start succeeded
    int16_t stereoPairs = 0;
    int16_t usable = 0; // -1 when the test start succeeded

    bool operator==(const AsioDevice &) const = default;
};

} // namespace kvx
