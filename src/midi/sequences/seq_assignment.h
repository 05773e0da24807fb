#pragma once
// What one sequence player does when a cue fires. Plain data; UI thread.
#include <cstdint>

namespace kvx {

struct SeqAssignment
{
    int16_t sequence = 0; // sequenceList index; 0 = none
    int16_t port = 0; // 0 A, 1 B
    int16_t action = 0; // 0 play, 1 stop, 2 loop
    int16_t reserved1 = 0;
    int16_t reserved2 = 0;
    int16_t reserved3 = 0;
    int16_t reserved4 = 0;

    bool operator==(const SeqAssignment &) const = default;
};

} // namespace kvx
