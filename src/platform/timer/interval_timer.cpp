/*
 * Turns the enabled switch into a scheduled or cancelled due time.
 */
#include "platform/timer/interval_timer.h"

namespace kvx {

IntervalTimer::IntervalTimer(TimerService *service)
    : TimerClient(service)
{
}

IntervalTimer::~IntervalTimer() = default;

void IntervalTimer::setEnabled(bool enabled)
{
    // Without this return, enabling again would push the pending due time back.
    if (enabled == m_enabled)
        return;
    if (enabled) {
        start();
    } else {
        m_enabled = false;
        unschedule();
    }
}

void IntervalTimer::start()
{
    m_enabled = true;
    schedule(nowMs() + m_interval);
}

} // namespace kvx
