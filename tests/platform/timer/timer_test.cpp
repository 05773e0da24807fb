#include "platform/timer/countdown_timer.h"
#include "platform/timer/one_shot_timer.h"
#include "platform/timer/periodic_timer.h"
#include "platform/timer/steady_timer_service.h"
#include "platform/timer/virtual_timer_clock.h"

#include <QEventLoop>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kvx;

// What the timers reported, as "time:what" strings, so a whole sequence compares at once.
struct Log
{
    VirtualTimerClock *clock = nullptr;
    std::vector<std::string> events;
    void add(const std::string &what)
    {
        events.push_back(std::to_string(clock ? clock->nowMs() : -1) + ":" + what);
    }
};

class TimerTest : public ::testing::Test
{
protected:
    VirtualTimerClock clock;
    Log log { &clock, {} };
};

TEST_F(TimerTest, ClockInstallsItselfAndRestoresThePrevious)
{
    EXPECT_EQ(&timerService(), &clock);
    {
        VirtualTimerClock inner(500);
        EXPECT_EQ(&timerService(), &inner);
        EXPECT_EQ(timerService().nowMs(), 500);
    }
    EXPECT_EQ(&timerService(), &clock);
}

TEST_F(TimerTest, PeriodicTimersFireInTimeOrder)
{
    PeriodicTimer gui;
    PeriodicTimer fade;
    gui.setIntervalMs(30);
    fade.setIntervalMs(50);
    gui.setTimeoutHandler([&] { log.add("gui"); });
    fade.setTimeoutHandler([&] { log.add("fade"); });
    gui.setEnabled(true);
    fade.setEnabled(true);

    clock.advance(100);
    // Re-enabling a running timer keeps its phase.
    gui.setEnabled(true);
    clock.advance(20);
    gui.stop();
    clock.advance(100);

    const std::vector<std::string> expected { "30:gui",   "50:fade", "60:gui",   "90:gui",
                                              "100:fade", "120:gui", "150:fade", "200:fade" };
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(clock.nowMs(), 220);
    EXPECT_FALSE(gui.isEnabled());
}

TEST_F(TimerTest, PeriodicRestartAndIntervalChangeBeginANewPeriod)
{
    PeriodicTimer t;
    t.setIntervalMs(100);
    t.setTimeoutHandler([&] { log.add("t"); });
    t.start();
    clock.advance(70);
    t.start(); // next at 170
    clock.advance(120);
    t.setIntervalMs(40); // from 190: 230, 270
    clock.advance(80);
    t.setIntervalMs(0); // clamped to 1 ms so a step cannot spin forever
    EXPECT_EQ(t.intervalMs(), 1);
    t.stop();

    const std::vector<std::string> expected { "170:t", "230:t", "270:t" };
    EXPECT_EQ(log.events, expected);
}

TEST_F(TimerTest, CountdownTicksCarryRemainingAndExpireOnce)
{
    CountdownTimer c;
    c.setDurationMs(2500);
    c.setTickIntervalMs(20);
    std::vector<int64_t> remaining;
    int expiries = 0;
    c.setTickHandler([&](int64_t ms) { remaining.push_back(ms); });
    c.setExpiryHandler([&] {
        ++expiries;
        EXPECT_FALSE(c.isEnabled());
        EXPECT_EQ(clock.nowMs(), 2500);
    });
    c.setEnabled(true);

    clock.advance(80);
    EXPECT_EQ(remaining, (std::vector<int64_t> { 2480, 2460, 2440, 2420 }));
    EXPECT_EQ(c.remainingMs(), 2420);
    EXPECT_TRUE(c.isEnabled());

    clock.advance(5000);
    EXPECT_EQ(expiries, 1);
    // Ticks at 20 .. 2480; none at the end itself.
    EXPECT_EQ(remaining.size(), 124u);
    EXPECT_EQ(remaining.back(), 20);
    EXPECT_FALSE(c.isEnabled());
    EXPECT_EQ(c.remainingMs(), 0);
}

TEST_F(TimerTest, CountdownLengthenedAndShortenedWhileRunning)
{
    // The operator's "+" and "-": read the remaining time, disable, set a new duration
    // from it and enable again.
    CountdownTimer c;
    c.setTickIntervalMs(20);
    c.setExpiryHandler([&] { log.add("expired"); });
    c.setDurationMs(2500);
    c.start();

    clock.advanceTo(2200);
    int64_t left = c.remainingMs();
    EXPECT_EQ(left, 300);
    c.setEnabled(false);
    c.setDurationMs(left + 1000);
    c.setEnabled(true);
    clock.advanceTo(2600);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(c.remainingMs(), 900);

    left = c.remainingMs();
    c.setEnabled(false);
    c.setDurationMs(left - 400);
    c.setEnabled(true);
    clock.advance(10'000);
    EXPECT_EQ(log.events, (std::vector<std::string> { "3100:expired" }));
}

TEST_F(TimerTest, CountdownDurationAppliesAtTheNextEnable)
{
    CountdownTimer c;
    c.setTickIntervalMs(0);
    c.setExpiryHandler([&] { log.add("expired"); });
    c.setDurationMs(1000);
    c.start();
    clock.advance(400);
    c.setDurationMs(100); // no effect on the running countdown
    clock.advance(500);
    EXPECT_TRUE(log.events.empty());
    // Enabling while running replaces the countdown from this moment.
    c.setEnabled(true);
    clock.advance(99);
    EXPECT_TRUE(log.events.empty());
    clock.advance(1);
    EXPECT_EQ(log.events, (std::vector<std::string> { "1000:expired" }));
}

TEST_F(TimerTest, ZeroDurationExpiresAtTheNextStepNotInsideEnable)
{
    CountdownTimer c;
    int expiries = 0;
    c.setExpiryHandler([&] { ++expiries; });
    c.start();
    EXPECT_EQ(expiries, 0);
    clock.advance(0);
    EXPECT_EQ(expiries, 1);
}

TEST_F(TimerTest, TaggedCountdownsExpiringTogetherEachFireOnce)
{
    // Pre-wait countdowns of several players, armed with the same wait.
    std::vector<std::unique_ptr<CountdownTimer>> waits;
    std::vector<int> started;
    for (int p = 0; p < 4; ++p) {
        auto c = std::make_unique<CountdownTimer>();
        c->setTag(p);
        c->setTickIntervalMs(100);
        c->setExpiryHandler([&started, t = c.get()] { started.push_back(t->tag()); });
        waits.push_back(std::move(c));
    }
    for (int p : { 2, 0, 3, 1 }) {
        waits[size_t(p)]->setDurationMs(500);
        waits[size_t(p)]->start();
    }
    waits[3]->stop();
    clock.advance(2000);
    EXPECT_EQ(started, (std::vector<int> { 2, 0, 1 }));
}

TEST_F(TimerTest, HandlersMayRestartStopOrDestroyTimers)
{
    auto a = std::make_unique<CountdownTimer>();
    auto b = std::make_unique<OneShotTimer>();
    int rearmed = 0;
    a->setDurationMs(100);
    a->setTickIntervalMs(0);
    // The expiry re-arms its own countdown twice, then destroys the one-shot that would
    // have fired at the same instant, then itself.
    a->setExpiryHandler([&] {
        log.add("a");
        if (++rearmed < 3) {
            a->start();
        } else {
            b.reset();
            a.reset();
        }
    });
    b->setIntervalMs(50);
    b->setTimeoutHandler([&] { log.add("b"); });
    a->start();
    clock.advance(250);
    b->start(); // due at 300, queued after the countdown's third expiry
    clock.advance(1000);
    EXPECT_EQ(log.events, (std::vector<std::string> { "100:a", "200:a", "300:a" }));
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(TimerTest, OneShotFiresOnceAndEnableDoesNotPostpone)
{
    OneShotTimer refresh;
    refresh.setIntervalMs(100);
    refresh.setTimeoutHandler([&] { log.add("refresh"); });
    refresh.setEnabled(true);
    clock.advance(60);
    refresh.setEnabled(true); // already waiting: still due at 100
    clock.advance(300);
    refresh.start();
    clock.advance(50);
    refresh.start(); // restart postpones to 510
    clock.advance(1000);
    EXPECT_EQ(log.events, (std::vector<std::string> { "100:refresh", "510:refresh" }));
    EXPECT_FALSE(refresh.isEnabled());
}

TEST_F(TimerTest, SingleShotCallsAreDroppedWithTheirContext)
{
    auto context = std::make_unique<QObject>();
    clock.singleShot(10, [&] { log.add("kept"); });
    clock.singleShot(
        20, [&] { log.add("dropped"); }, context.get());
    context.reset();
    clock.advance(100);
    EXPECT_EQ(log.events, (std::vector<std::string> { "10:kept" }));
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(TimerLifetime, TimersOutlivingTheirClockAreInert)
{
    auto clock = std::make_unique<VirtualTimerClock>();
    PeriodicTimer p;
    CountdownTimer c;
    p.start();
    c.setDurationMs(100);
    c.start();
    clock.reset();
    p.stop();
    c.start();
    EXPECT_EQ(c.remainingMs(), 100); // no clock: time stands at 0
    c.stop();
}

// A service whose wake-ups the test makes, as the real one makes them: what is due now
// fires, then what may come early rides on the same wake-up.
class WakeService : public TimerService
{
public:
    int64_t now = 0;
    int64_t nowMs() const override { return now; }
    void wakeAt(int64_t ms)
    {
        now = ms;
        if (fireDue(ms) > 0)
            fireEarlyRiders(ms);
    }
};

TEST(TimerEarlyAllowance, ARiderComesWithAnotherWakeUpOnItsOwnGrid)
{
    WakeService service;
    std::vector<std::string> log;
    const auto note = [&](const char *what) {
        log.push_back(std::to_string(service.now) + ":" + what);
    };
    PeriodicTimer pump(&service), cursor(&service), other(&service);
    pump.setIntervalMs(10);
    pump.setEarlyAllowanceMs(10);
    pump.setTimeoutHandler([&] { note("pump"); });
    cursor.setIntervalMs(40);
    cursor.setTimeoutHandler([&] {
        note("cursor");
        other.stop(); // a rider stopped by an earlier call is not called
    });
    other.setIntervalMs(45);
    other.setEarlyAllowanceMs(10);
    other.setTimeoutHandler([&] { note("other"); });
    cursor.start();
    other.start();
    service.now = 3;
    pump.start(); // due at 13, 23, 33, 43, ...

    for (int64_t t : { 13, 23, 33, 40, 50, 53, 63, 73, 80 })
        service.wakeAt(t);
    // The pump due at 43 came with the cursor at 40, and on its grid again at 53; its own
    // wake-ups call it once (its next call, a whole interval on, waits); the cursor,
    // without an allowance, never comes early (not with the pump at 73).
    EXPECT_EQ(
        log,
        (std::vector<std::string> { "13:pump", "23:pump", "33:pump", "40:cursor", "40:pump",
                                    "53:pump", "63:pump", "73:pump", "80:cursor", "80:pump" }));
}

// The real service on the Qt event loop. Intervals of a few milliseconds; the test spins
// the event loop (never sleeps) until the events have come.
TEST(SteadyTimerService, DeliversOnTheEventLoopAlsoInsideANestedLoop)
{
    SteadyTimerService service;
    PeriodicTimer periodic(&service);
    CountdownTimer countdown(&service);
    std::vector<int64_t> remaining;
    int periodicCount = 0;
    bool expired = false;
    bool expiredInsideNestedLoop = false;

    countdown.setDurationMs(30);
    countdown.setTickIntervalMs(5);
    countdown.setTickHandler([&](int64_t ms) { remaining.push_back(ms); });
    countdown.setExpiryHandler([&] { expired = true; });

    periodic.setIntervalMs(2);
    periodic.setTimeoutHandler([&] {
        if (++periodicCount != 1)
            return;
        // Like a modal message box opened from a timer handler.
        const int64_t start = service.nowMs();
        countdown.start();
        QEventLoop nested;
        countdown.setExpiryHandler([&] {
            expired = true;
            expiredInsideNestedLoop = true;
            nested.quit();
        });
        nested.exec();
        EXPECT_GE(service.nowMs() - start, 30);
    });
    periodic.start();

    EXPECT_TRUE(QTest::qWaitFor([&] { return expired && periodicCount >= 3; }, 5000));
    periodic.stop();
    EXPECT_TRUE(expiredInsideNestedLoop);
    ASSERT_FALSE(remaining.empty());
    for (size_t i = 1; i < remaining.size(); ++i)
        EXPECT_LT(remaining[i], remaining[i - 1]);
    EXPECT_LE(remaining.front(), 25);
    EXPECT_EQ(service.pendingCount(), 0);
}

// A timer that fires last in its wake-up and schedules nothing must not strand the later
// ones: a lone poll of two seconds stayed silent for ever after a one-shot had fired.
TEST(SteadyTimerService, ALaterTimerFiresAfterAOneShotThatSchedulesNothing)
{
    SteadyTimerService service;
    OneShotTimer first(&service);
    PeriodicTimer later(&service);
    bool firstFired = false;
    int laterCount = 0;
    first.setIntervalMs(5);
    first.setTimeoutHandler([&] { firstFired = true; });
    later.setIntervalMs(40);
    later.setTimeoutHandler([&] { ++laterCount; });
    later.start();
    first.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return laterCount >= 2; }, 5000));
    EXPECT_TRUE(firstFired);
    later.stop();
}

} // namespace
