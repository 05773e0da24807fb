#pragma once
// One record of a MIDI sequence. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct SeqEvent
{
    int16_t hours = 0;
    int16_t minutes = 0;
    int16_t seconds = 0;
    int16_t milliseconds = 0;
    int16_t channel = 0;
    int16_t kind = 0; // 0 note off, 1 note on, 2 program, 3 control, 4 pitch bend
    int16_t data1 = 0;
    int16_t data2 = 0;
    QString comment;
    uint32_t reserved = 0;
    int32_t timeFromZero = 0; // ms from the start of the sequence
    uint8_t status = 0;
    uint8_t statusData1 = 0;
    uint8_t statusData2 = 0;
    QString spareText;

    bool operator==(const SeqEvent &) const = default;
};

} // namespace kvx
