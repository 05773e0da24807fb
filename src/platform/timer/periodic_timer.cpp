#include "platform/timer/periodic_timer.h"

#include <algorithm>

namespace kvx {

PeriodicTimer::PeriodicTimer(TimerService *service)
    : IntervalTimer(service)
{
}

PeriodicTimer::~PeriodicTimer() = default;

void PeriodicTimer::setIntervalMs(int64_t ms)
{
    m_interval = std::max<int64_t>(1, ms);
    if (m_enabled)
        start();
}

void PeriodicTimer::timerDue(int64_t dueMs)
{
    // Keep to the original grid; after a stall (a blocked event loop) skip the missed
    // periods rather than firing them in a burst.
    const int64_t now = nowMs();
    int64_t next = dueMs + m_interval;
    if (next <= now)
        next = now + m_interval;
    schedule(next);
    callHandler();
}

} // namespace kvx
