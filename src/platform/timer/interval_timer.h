#pragma once
// What the one-shot and the periodic timer share: an interval, an enabled switch and a
// handler. Subclasses decide what happens when the interval is up.
// Events arrive from the timer service on the UI thread; UI thread only.
#include "platform/timer/timer_service.h"

namespace kvx {

class IntervalTimer : public TimerClient
{
public:
    int64_t intervalMs() const { return m_interval; }

    // Enabling a timer that is already enabled changes nothing; start() always waits the
    // full interval again from now.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void start();
    void stop() { setEnabled(false); }

    void setTimeoutHandler(std::function<void()> handler) { m_onTimeout = std::move(handler); }

    using TimerClient::setEarlyAllowanceMs;

protected:
    // Disabled, interval 1000 ms. Binds to `service`, or to timerService() when null.
    explicit IntervalTimer(TimerService *service);
    ~IntervalTimer() override;

    // Calls the handler through a copy: it may destroy this timer.
    void callHandler()
    {
        if (auto handler = m_onTimeout)
            handler();
    }

    int64_t m_interval = 1000;
    bool m_enabled = false;

private:
    std::function<void()> m_onTimeout;
};

} // namespace kvx
