/*
 * Clears the enabled flag before calling the handler, so a start made inside the handler stays in
 * force.
 */
#include "platform/timer/one_shot_timer.h"

#include <algorithm>

namespace kvx {

OneShotTimer::OneShotTimer(TimerService *service)
    : IntervalTimer(service)
{
}

OneShotTimer::~OneShotTimer() = default;

void OneShotTimer::setIntervalMs(int64_t ms)
{
    m_interval = std::max<int64_t>(0, ms);
}

void OneShotTimer::timerDue(int64_t)
{
    m_enabled = false;
    callHandler();
}

} // namespace kvx
