#pragma once
// A repeating millisecond timer: while enabled, calls its handler every interval.
// Events arrive from the timer service on the UI thread; UI thread only.
#include "platform/timer/interval_timer.h"

namespace kvx {

class PeriodicTimer : public IntervalTimer
{
public:
    // Disabled, interval 1000 ms. Binds to `service`, or to timerService() when null.
    explicit PeriodicTimer(TimerService *service = nullptr);
    ~PeriodicTimer() override;

    // At least 1 ms. Changing it while enabled starts the period afresh from now.
    void setIntervalMs(int64_t ms);

    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    // The handler is called every interval (enabling an enabled timer keeps its phase).
    // It may stop, restart or destroy this timer.

protected:
    void timerDue(int64_t dueMs) override;

private:
    int m_tag = 0;
};

} // namespace kvx
