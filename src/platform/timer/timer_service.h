#pragma once
// The program's one source of timer events and of the millisecond clock behind them.
// Periodic, countdown and one-shot timers register here; the service calls them back when
// they are due, in time order, on the UI thread. The real service (SteadyTimerService)
// runs on the Qt event loop; tests install a VirtualTimerClock and step it.
// UI thread only.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QObject;

namespace kvx {

class TimerService;

// Base of the timer objects: what the service needs to call one back.
class TimerClient
{
public:
    TimerClient(const TimerClient &) = delete;
    TimerClient &operator=(const TimerClient &) = delete;

protected:
    // Binds to `service`, or to timerService() when null.
    explicit TimerClient(TimerService *service);
    virtual ~TimerClient();

    // Called by the service when the time given to schedule() has come. `dueMs` is the
    // time it was scheduled for; the clock may already be a little later.
    virtual void timerDue(int64_t dueMs) = 0;

    // Null once the service has gone (the timer then does nothing).
    TimerService *service() const { return m_service; }
    int64_t nowMs() const;
    void schedule(int64_t dueMs);
    void unschedule();

    // The real service may call this timer back less than this long before its due time
    // when the loop wakes up for another timer anyway (0: never early; at most 100 ms). It
    // is still called for its own due time, so a periodic timer keeps its grid.
    void setEarlyAllowanceMs(int64_t ms);

private:
    friend class TimerService;
    TimerService *m_service = nullptr;
    int64_t m_earlyMs = 0;
};

class TimerService
{
public:
    virtual ~TimerService();

    TimerService(const TimerService &) = delete;
    TimerService &operator=(const TimerService &) = delete;

    // Milliseconds on a monotonic clock (the virtual clock's time in tests). Code that
    // measures elapsed time reads it here so that tests can step it.
    virtual int64_t nowMs() const = 0;

    // Calls `fn` once, `ms` from now. With a context object, the call is dropped when
    // that object has been destroyed by then.
    void singleShot(int64_t ms, std::function<void()> fn, const QObject *context = nullptr);

    // The longest early allowance a timer may have.
    static constexpr int64_t kMaxEarlyMs = 100;

    // Number of timers waiting to fire (for tests and diagnostics).
    int pendingCount() const { return int(m_queue.size()); }

protected:
    TimerService();

    // Fires, in time order, every timer due at or before `upToMs`; returns how many it
    // called. Callbacks may start, stop or destroy timers (their own included).
    int fireDue(int64_t upToMs);
    // After a wake-up at `nowMs` that fired timers: fires, in time order, the timers whose
    // early allowance reaches back to now, so they need no wake-up of their own soon after.
    void fireEarlyRiders(int64_t nowMs);
    // Due time of the earliest timer, or -1 when none waits.
    int64_t earliestDueMs() const;
    // Called when the earliest due time may have changed (also from inside fireDue()).
    virtual void wakeUpChanged() { }
    // Hook for the virtual clock: time moves to `dueMs` before a timer due then fires.
    virtual void aboutToFire(int64_t dueMs) { Q_UNUSED(dueMs); }

private:
    friend class TimerClient;
    class SingleShot;

    void attach(TimerClient *client);
    void detach(TimerClient *client);
    void schedule(TimerClient *client, int64_t dueMs);
    void unschedule(TimerClient *client);
    void afterChange();

    using Key = std::pair<int64_t, uint64_t>; // due time, then order of scheduling
    std::map<Key, TimerClient *> m_queue;
    std::unordered_map<TimerClient *, Key> m_scheduled;
    std::vector<TimerClient *> m_clients;
    std::vector<std::unique_ptr<SingleShot>> m_singleShots;
    uint64_t m_sequence = 0;
};

// The service in use: the installed one, else the real one (created on first use, which
// must be on the UI thread with the Qt application running).
TimerService &timerService();
// Installs `service` (not owned); nullptr restores the real one. Returns the one installed
// before (null for the real one). Timers bind to the service in use when they are created.
TimerService *setTimerService(TimerService *service);

} // namespace kvx
