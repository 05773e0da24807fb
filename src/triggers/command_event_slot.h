#pragma once
// The system-command events of one cue, as six parallel arrays; element 0 of `code` marks
// the slot free ("#KVX_EMPTY#") or in use (empty). Plain data; UI thread.
#include "platform/containers/dynamic_array.h"

#include <QString>
#include <cstdint>

namespace kvx {

struct CommandEventSlot
{
    DynamicArray<QString> code;
    DynamicArray<int16_t> int1;
    DynamicArray<int16_t> int2;
    DynamicArray<int16_t> int3;
    DynamicArray<int16_t> int4;
    DynamicArray<QString> dataString;

    bool operator==(const CommandEventSlot &) const = default;
};

} // namespace kvx
