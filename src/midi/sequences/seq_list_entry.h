#pragma once
// One entry of the chain of loaded sequences. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct SeqListEntry
{
    int32_t slot = 0; // sequenceMemory slot; 0 = free entry, -1 = head
    int32_t tempo = 0;
    int32_t lengthMs = 0;
    QString filePath;
    QString name;
    int32_t fileSize = 0;
    QString fileDate;
    int16_t next = 0; // 999 ends the chain

    bool operator==(const SeqListEntry &) const = default;
};

} // namespace kvx
