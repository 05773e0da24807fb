#pragma once
// One time-of-day trigger. Plain data; UI thread.
#include <QString>

namespace kvx {

struct ClockTriggerEntry
{
    QString time; // hh:mm:00 in the system's time format
    QString action; // "GO" or "STOP"
    QString dayFraction; // ".####" fraction of a day, for sorting

    bool operator==(const ClockTriggerEntry &) const = default;
};

} // namespace kvx
