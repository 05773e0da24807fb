#include "platform/timer/one_shot_timer.h"

#include <algorithm>

namespace kvx {

OneShotTimer::OneShotTimer(TimerService *service)
    : TimerClient(service)
{
}

OneShotTimer::~OneShotTimer() = default;

void OneShotTimer::setIntervalMs(int64_t ms)
{
    m_interval = std::max<int64_t>(0, ms);
}

void OneShotTimer::setEnabled(bool enabled)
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

void OneShotTimer::start()
{
    m_enabled = true;
    schedule(nowMs() + m_interval);
}

void OneShotTimer::timerDue(int64_t)
{
    m_enabled = false;
    if (auto handler = m_onTimeout)
        handler();
}

} // namespace kvx
