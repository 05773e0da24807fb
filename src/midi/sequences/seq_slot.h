#pragma once
// One slot of sequence memory: a sequence's name and its records. Plain data; UI thread.
#include "midi/sequences/seq_event.h"
#include "platform/containers/dynamic_array.h"

#include <QString>

namespace kvx {

struct SeqSlot
{
    QString name; // "#KVX_EMPTY#" when free
    DynamicArray<SeqEvent> events;

    bool operator==(const SeqSlot &) const = default;
};

} // namespace kvx
