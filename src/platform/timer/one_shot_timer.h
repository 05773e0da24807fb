#pragma once
// A millisecond timer that fires once per start and then disables itself.
// Events arrive from the timer service on the UI thread; UI thread only.
#include "platform/timer/interval_timer.h"

namespace kvx {

class OneShotTimer : public IntervalTimer
{
public:
    // Disabled, interval 1000 ms. Binds to `service`, or to timerService() when null.
    explicit OneShotTimer(TimerService *service = nullptr);
    ~OneShotTimer() override;

    // Negative values count as 0. Takes effect at the next start.
    void setIntervalMs(int64_t ms);

    // The handler is called once, `interval` after the start; the timer is already
    // disabled then.

protected:
    void timerDue(int64_t dueMs) override;
};

} // namespace kvx
