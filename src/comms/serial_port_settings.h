#pragma once
// One serial output port of the show. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct SerialPortSettings
{
    int16_t enabled = 0; // -1/0
    int16_t portNumber = 0; // 0..15 -> COM1..COM16
    QString name;
    int32_t baud = 0;
    int16_t handshaking = 0;
    int16_t dataBits = 0;
    int16_t stopBits = 0;
    int16_t parity = 0;
    int16_t rtsEnable = 0;
    int16_t dtrEnable = 0;
    int16_t nullDiscard = 0;
    int16_t isOpen = 0; // run-time state, written as it stands

    bool operator==(const SerialPortSettings &) const = default;
};

} // namespace kvx
