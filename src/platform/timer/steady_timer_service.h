#pragma once
// The real timer service: std::chrono::steady_clock for the time, one precise QTimer on
// the UI thread's event loop to wake up when the earliest timer is due.
// UI thread only (the thread that creates it).
#include "platform/timer/timer_service.h"

#include <QTimer>
#include <chrono>

namespace kvx {

class SteadyTimerService : public TimerService
{
public:
    SteadyTimerService();
    ~SteadyTimerService() override;

    int64_t nowMs() const override;

protected:
    void wakeUpChanged() override;

private:
    void onWake();

    std::chrono::steady_clock::time_point m_epoch;
    QTimer m_wake;
};

} // namespace kvx
