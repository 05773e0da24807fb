#pragma once
// A timer service for tests: time stands still until the test steps it, and each step
// fires the timers that fall due on the way, in time order, synchronously. Creating one
// installs it as the program's timer service; destroying it restores the previous one.
// Test thread (acting as the UI thread) only.
#include "platform/timer/timer_service.h"

namespace kvx {

class VirtualTimerClock : public TimerService
{
public:
    explicit VirtualTimerClock(int64_t startMs = 0);
    ~VirtualTimerClock() override;

    int64_t nowMs() const override { return m_now; }

    // Moves time forward by `ms`, firing every timer due up to and including the new
    // time; while a timer fires, nowMs() is its due time. advance(0) fires what is due now.
    void advance(int64_t ms);
    void advanceTo(int64_t ms);
    // Moves to the next due time and fires what is due then; false when nothing waits.
    bool advanceToNext();

protected:
    void aboutToFire(int64_t dueMs) override;

private:
    int64_t m_now;
    TimerService *m_previous = nullptr;
};

} // namespace kvx
