#include "platform/timer/countdown_timer.h"

#include <algorithm>

namespace kvx {

CountdownTimer::CountdownTimer(TimerService *service)
    : TimerClient(service)
{
}

CountdownTimer::~CountdownTimer() = default;

void CountdownTimer::setDurationMs(int64_t ms)
{
    m_duration = std::max<int64_t>(0, ms);
}

void CountdownTimer::setTickIntervalMs(int64_t ms)
{
    m_tickInterval = std::max<int64_t>(0, ms);
    if (m_enabled)
        scheduleNext(nowMs() + m_tickInterval);
}

void CountdownTimer::setEnabled(bool enabled)
{
    if (!enabled) {
        m_enabled = false;
        unschedule();
        return;
    }
    const int64_t now = nowMs();
    m_enabled = true;
    m_end = now + m_duration;
    scheduleNext(now + m_tickInterval);
}

int64_t CountdownTimer::remainingMs() const
{
    return m_enabled ? std::max<int64_t>(0, m_end - nowMs()) : 0;
}

void CountdownTimer::scheduleNext(int64_t nextTickMs)
{
    // The next event is the next tick, unless the end comes first or at the same time.
    if (m_tickInterval > 0 && nextTickMs < m_end)
        schedule(nextTickMs);
    else
        schedule(m_end);
}

void CountdownTimer::timerDue(int64_t dueMs)
{
    const int64_t now = nowMs();
    // A tick that comes at or after the end (the event loop was blocked) is the expiry.
    if (dueMs >= m_end || now >= m_end) {
        m_enabled = false;
        if (auto handler = m_onExpiry)
            handler();
        return;
    }
    // Stay on the tick grid, but skip ticks missed while the event loop was blocked.
    int64_t next = dueMs + m_tickInterval;
    if (next <= now)
        next = now + m_tickInterval;
    scheduleNext(next);
    const int64_t remaining = std::max<int64_t>(0, m_end - now);
    if (auto handler = m_onTick)
        handler(remaining);
}

} // namespace kvx
