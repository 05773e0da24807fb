#pragma once
// The serial/network message events of one cue, as seven parallel arrays; element 0 of
// `data` marks the slot free ("#KVX_EMPTY#") or in use (empty). Plain data; UI thread.
#include "platform/containers/dynamic_array.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace kvx {

struct SerialEventSlot
{
    DynamicArray<int16_t> port; // 0..3 serial, 4..11 telnet, 12..19 UDP
    DynamicArray<QString> data;
    DynamicArray<int16_t> asciiFormat; // -1/0
    DynamicArray<int16_t> includeCrLf; // -1/0
    DynamicArray<QString> comment;
    DynamicArray<QByteArray> hexData; // the bytes of a HEX message
    DynamicArray<int16_t> messageType; // 0 HEX, 1 ASCII, 2 OSC

    bool operator==(const SerialEventSlot &) const = default;
};

} // namespace kvx
