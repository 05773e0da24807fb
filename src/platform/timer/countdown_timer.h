#pragma once
// A countdown over a set duration: while it runs it reports the time remaining every tick
// interval, then calls its expiry handler once and disables itself.
// Events arrive from the timer service on the UI thread; UI thread only.
#include "platform/timer/timer_service.h"

namespace kvx {

class CountdownTimer : public TimerClient
{
public:
    // Disabled, duration 0, tick interval 100 ms. Binds to `service`, or to
    // timerService() when null.
    explicit CountdownTimer(TimerService *service = nullptr);
    ~CountdownTimer() override;

    // The length of the next countdown (negative counts as 0). A running countdown keeps
    // its end time: disable and enable to apply a new duration.
    void setDurationMs(int64_t ms);
    int64_t durationMs() const { return m_duration; }

    // 0 means no ticks. Changing it while running times the next tick from now.
    void setTickIntervalMs(int64_t ms);
    int64_t tickIntervalMs() const { return m_tickInterval; }

    // Enabling starts a countdown over the duration last set, from now - also when one
    // is already running, which it replaces. Disabling stops it without an expiry.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void start() { setEnabled(true); }
    void stop() { setEnabled(false); }

    // Milliseconds left while running; 0 when disabled.
    int64_t remainingMs() const;

    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    // Called every tick interval before the end, with the milliseconds remaining (never
    // at the end itself: the expiry comes instead).
    void setTickHandler(std::function<void(int64_t remainingMs)> handler)
    {
        m_onTick = std::move(handler);
    }
    // Called once at the end; the countdown is already disabled then. The handlers may
    // restart, stop or destroy this timer.
    void setExpiryHandler(std::function<void()> handler) { m_onExpiry = std::move(handler); }

protected:
    void timerDue(int64_t dueMs) override;

private:
    void scheduleNext(int64_t nextTickMs);

    int64_t m_duration = 0;
    int64_t m_tickInterval = 100;
    bool m_enabled = false;
    int m_tag = 0;
    int64_t m_end = 0;
    std::function<void(int64_t)> m_onTick;
    std::function<void()> m_onExpiry;
};

} // namespace kvx
