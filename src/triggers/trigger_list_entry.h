#pragma once
// One entry of an external trigger list. Plain data; UI thread.
#include <QString>
#include <cstdint>

namespace kvx {

struct TriggerListEntry
{
    QString title;
    int16_t cueIndex = 0; // cue index, or -1 [LOOP], -2 [STOP], -3 [GO], -4 [MARK]
    int16_t dataOnly = 0; // -1/0
    int16_t enabledCue = 0;
    int16_t disabledCue = 0;
    int16_t useRegions = 0; // -1/0
    int16_t autoAdvance = 0; // -1/0
    int16_t reserved = 0;

    bool operator==(const TriggerListEntry &) const = default;
};

} // namespace kvx
