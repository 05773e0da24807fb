#include "platform/timer/timer_service.h"

#include "platform/timer/steady_timer_service.h"

#include <QObject>
#include <algorithm>

namespace kvx {

// ---- TimerClient ---------------------------------------------------------------------

TimerClient::TimerClient(TimerService *service)
    : m_service(service ? service : &timerService())
{
    m_service->attach(this);
}

TimerClient::~TimerClient()
{
    if (m_service)
        m_service->detach(this);
}

int64_t TimerClient::nowMs() const
{
    return m_service ? m_service->nowMs() : 0;
}

void TimerClient::schedule(int64_t dueMs)
{
    if (m_service)
        m_service->schedule(this, dueMs);
}

void TimerClient::unschedule()
{
    if (m_service)
        m_service->unschedule(this);
}

void TimerClient::setEarlyAllowanceMs(int64_t ms)
{
    m_earlyMs = std::clamp<int64_t>(ms, 0, TimerService::kMaxEarlyMs);
}

// ---- TimerService --------------------------------------------------------------------

// A fire-and-forget call made by singleShot(); owned by the service until it has run.
class TimerService::SingleShot : public TimerClient
{
public:
    SingleShot(TimerService *service, std::function<void()> fn, const QObject *context)
        : TimerClient(service)
        , m_fn(std::move(fn))
        , m_context(context)
        , m_hasContext(context != nullptr)
    {
    }

    std::function<void()> takeCall()
    {
        if (m_hasContext && m_context.isNull())
            return {};
        return std::move(m_fn);
    }

    using TimerClient::schedule;

protected:
    void timerDue(int64_t) override;

private:
    std::function<void()> m_fn;
    QPointer<const QObject> m_context;
    bool m_hasContext;
};

void TimerService::SingleShot::timerDue(int64_t)
{
    TimerService *owner = service();
    std::function<void()> fn = takeCall();
    if (owner) {
        auto &list = owner->m_singleShots;
        auto it = std::find_if(list.begin(), list.end(),
                               [this](const auto &p) { return p.get() == this; });
        if (it != list.end())
            list.erase(it); // destroys this; nothing below may touch members
    }
    if (fn)
        fn();
}

TimerService::TimerService() = default;

TimerService::~TimerService()
{
    m_singleShots.clear();
    // Timers that outlive their service become inert instead of dangling.
    for (TimerClient *c : m_clients)
        c->m_service = nullptr;
}

void TimerService::singleShot(int64_t ms, std::function<void()> fn, const QObject *context)
{
    auto shot = std::make_unique<SingleShot>(this, std::move(fn), context);
    shot->schedule(nowMs() + std::max<int64_t>(0, ms));
    m_singleShots.push_back(std::move(shot));
}

void TimerService::attach(TimerClient *client)
{
    m_clients.push_back(client);
}

void TimerService::detach(TimerClient *client)
{
    unschedule(client);
    auto it = std::find(m_clients.begin(), m_clients.end(), client);
    if (it != m_clients.end()) {
        *it = m_clients.back();
        m_clients.pop_back();
    }
}

void TimerService::schedule(TimerClient *client, int64_t dueMs)
{
    auto old = m_scheduled.find(client);
    if (old != m_scheduled.end()) {
        m_queue.erase(old->second);
        m_scheduled.erase(old);
    }
    const Key key { dueMs, m_sequence++ };
    m_queue.emplace(key, client);
    m_scheduled.emplace(client, key);
    afterChange();
}

void TimerService::unschedule(TimerClient *client)
{
    auto it = m_scheduled.find(client);
    if (it == m_scheduled.end())
        return;
    m_queue.erase(it->second);
    m_scheduled.erase(it);
    afterChange();
}

void TimerService::afterChange()
{
    // Also while firing: a handler that opens a modal dialog runs a nested event loop, and
    // the timers must keep coming there.
    wakeUpChanged();
}

int64_t TimerService::earliestDueMs() const
{
    return m_queue.empty() ? -1 : m_queue.begin()->first.first;
}

int TimerService::fireDue(int64_t upToMs)
{
    int fired = 0;
    // The queue is read afresh each round: a callback may have changed it, and a nested
    // event loop (a modal dialog) may already have fired some of it.
    while (!m_queue.empty() && m_queue.begin()->first.first <= upToMs) {
        auto it = m_queue.begin();
        const int64_t due = it->first.first;
        TimerClient *client = it->second;
        m_scheduled.erase(client);
        m_queue.erase(it);
        aboutToFire(due);
        client->timerDue(due);
        ++fired;
    }
    return fired;
}

void TimerService::fireEarlyRiders(int64_t nowMs)
{
    std::vector<std::pair<TimerClient *, Key>> riders;
    for (const auto &[key, client] : m_queue) {
        if (key.first - nowMs > kMaxEarlyMs)
            break;
        if (key.first - nowMs < client->m_earlyMs)
            riders.emplace_back(client, key);
    }
    for (const auto &[client, key] : riders) {
        // A callback before it may have moved, stopped or destroyed it: the key (with its
        // sequence number) still in place says it waits as it did.
        auto it = m_scheduled.find(client);
        if (it == m_scheduled.end() || it->second != key)
            continue;
        m_scheduled.erase(it);
        m_queue.erase(key);
        client->timerDue(key.first);
    }
}

// ---- the global accessor -------------------------------------------------------------

namespace {
TimerService *g_installed = nullptr;
} // namespace

TimerService &timerService()
{
    if (g_installed)
        return *g_installed;
    static SteadyTimerService real;
    return real;
}

TimerService *setTimerService(TimerService *service)
{
    return std::exchange(g_installed, service);
}

} // namespace kvx
