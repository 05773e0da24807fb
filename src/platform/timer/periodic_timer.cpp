#include "platform/timer/periodic_timer.h"

#include <algorithm>

namespace kvx {

PeriodicTimer::PeriodicTimer(TimerService *service)
    : TimerClient(service)
{
}

PeriodicTimer::~PeriodicTimer() = default;

void PeriodicTimer::setIntervalMs(int64_t ms)
{
    m_interval = std::max<int64_t>(1, ms);
    if (m_enabled)
        start();
}

void PeriodicTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    if (enabled) {
        start();
    } else {
        m_enabled = false;
        unschedule();
    }
}

void PeriodicTimer::start()
{
    m_enabled = true;
    schedule(nowMs() + m_interval);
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
    // A copy: the handler may destroy this timer.
    if (auto handler = m_onTimeout)
        handler();
}

} // namespace kvx
