#include "platform/timer/steady_timer_service.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace kvx {

SteadyTimerService::SteadyTimerService()
    : m_epoch(std::chrono::steady_clock::now())
{
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_wake, &QTimer::timeout, &m_wake, [this] { onWake(); });
}

SteadyTimerService::~SteadyTimerService()
{
    m_wake.stop();
}

int64_t SteadyTimerService::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - m_epoch).count();
}

void SteadyTimerService::onWake()
{
    // Timers that may come early ride on this wake-up: the loop wakes less often.
    if (fireDue(nowMs()) > 0)
        fireEarlyRiders(nowMs());
    // The wake-up is single-shot: a due timer that did not schedule again (a one-shot, a
    // stopped periodic) leaves the later ones waiting for the next wake-up, set here.
    wakeUpChanged();
}

void SteadyTimerService::wakeUpChanged()
{
    const int64_t due = earliestDueMs();
    // Clients that outlive the application (statics ended after main) have nothing left
    // to wake: the loop is gone.
    if (!QCoreApplication::instance())
        return;
    if (due < 0) {
        m_wake.stop();
        return;
    }
    const int64_t wait = std::clamp<int64_t>(due - nowMs(), 0, std::numeric_limits<int>::max());
    m_wake.start(int(wait));
}

} // namespace kvx
