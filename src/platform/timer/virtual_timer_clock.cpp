/*
 * Steps a clock by hand: both relative and next-due moves end in advanceTo(), where fireDue()
 * carries the time forward timer by timer.
 */
#include "platform/timer/virtual_timer_clock.h"

#include <algorithm>

namespace kvx {

VirtualTimerClock::VirtualTimerClock(int64_t startMs)
    : m_now(startMs)
{
    m_previous = setTimerService(this);
}

VirtualTimerClock::~VirtualTimerClock()
{
    // A service installed after this one stays in place.
    if (&timerService() == this)
        setTimerService(m_previous);
}

void VirtualTimerClock::advance(int64_t ms)
{
    advanceTo(m_now + std::max<int64_t>(0, ms));
}

void VirtualTimerClock::advanceTo(int64_t ms)
{
    const int64_t target = std::max(ms, m_now);
    fireDue(target);
    // Covers the stretch after the last timer fired; a nested advance may already be past the
    // target.
    m_now = std::max(m_now, target);
}

bool VirtualTimerClock::advanceToNext()
{
    const int64_t due = earliestDueMs();
    if (due < 0)
        return false;
    advanceTo(due);
    return true;
}

void VirtualTimerClock::aboutToFire(int64_t dueMs)
{
    // A nested advance() from a callback may already have gone further; never go back.
    m_now = std::max(m_now, dueMs);
}

} // namespace kvx
