#pragma once
// A repeating millisecond timer: while enabled, calls its handler every interval.
// Events arrive from the timer service on the UI thread; UI thread only.
#include "platform/timer/timer_service.h"

namespace kvx {

class PeriodicTimer : public TimerClient
{
public:
    // Disabled, interval 1000 ms. Binds to `service`, or to timerService() when null.
    explicit PeriodicTimer(TimerService *service = nullptr);
    ~PeriodicTimer() override;

    // At least 1 ms. Changing it while enabled starts the period afresh from now.
    void setIntervalMs(int64_t ms);
    int64_t intervalMs() const { return m_interval; }

    // Enabling a timer that is already enabled changes nothing (its phase is kept);
    // start() always begins a new period from now.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void start();
    void stop() { setEnabled(false); }

    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    // Called every interval. It may stop, restart or destroy this timer.
    void setTimeoutHandler(std::function<void()> handler) { m_onTimeout = std::move(handler); }

protected:
    void timerDue(int64_t dueMs) override;

private:
    int64_t m_interval = 1000;
    bool m_enabled = false;
    int m_tag = 0;
    std::function<void()> m_onTimeout;
};

} // namespace kvx
