#pragma once
// A millisecond timer that fires once per start and then disables itself.
// Events arrive from the timer service on the UI thread; UI thread only.
#include "platform/timer/timer_service.h"

namespace kvx {

class OneShotTimer : public TimerClient
{
public:
    // Disabled, interval 1000 ms. Binds to `service`, or to timerService() when null.
    explicit OneShotTimer(TimerService *service = nullptr);
    ~OneShotTimer() override;

    // Negative values count as 0. Takes effect at the next start.
    void setIntervalMs(int64_t ms);
    int64_t intervalMs() const { return m_interval; }

    // Enabling a timer that is already waiting changes nothing; start() always waits the
    // full interval again from now.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void start();
    void stop() { setEnabled(false); }

    // Called once, `interval` after the start; the timer is already disabled then.
    void setTimeoutHandler(std::function<void()> handler) { m_onTimeout = std::move(handler); }

protected:
    void timerDue(int64_t dueMs) override;

private:
    int64_t m_interval = 1000;
    bool m_enabled = false;
    std::function<void()> m_onTimeout;
};

} // namespace kvx
