// Joystick control driven by a scripted device on the virtual clock, and by recorded
// streams of Linux joystick events replayed through the real reader over a FIFO.
#include "triggers/joystick_control.h"

#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"

#include <gtest/gtest.h>

#include <linux/joystick.h>

#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kvx {
namespace {

class ScriptedJoystick : public JoystickDevice
{
public:
    bool read(JoystickState &s) override
    {
        if (!state)
            return false;
        s = *state;
        return true;
    }
    std::optional<JoystickState> state = JoystickState::centred();

    void hold(uint32_t buttons) { state->buttons = buttons; }
};

class JoystickTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        control.setSettingsSource([this] { return set; });
        JoystickHooks &h = control.hooks();
        h.cueListVisible = [this] {
            return cueListOpen;
        };
        h.modalOpen = [this] {
            return modal;
        };
        h.settingsShown = [this] {
            return settingsShown;
        };
        h.indicator = [this](int b, bool on) {
            calls << QStringLiteral("led%1:%2").arg(b).arg(on);
        };
        h.go = [this] {
            calls << QStringLiteral("GO");
        };
        h.nextAct = [this] {
            calls << QStringLiteral("ACT");
        };
        h.stopStage = [this] {
            calls << QStringLiteral("STOP");
        };
        h.headerSelected = [this] {
            return header;
        };
        h.lastSelected = [this] {
            return last;
        };
        h.highlightPrev = [this](bool sb) {
            calls << QStringLiteral("prev:%1").arg(sb);
        };
        h.highlightNext = [this](bool sb) {
            calls << QStringLiteral("next:%1").arg(sb);
        };
        h.fadeAllAudio = [this](int s) {
            calls << QStringLiteral("fade:%1").arg(s);
        };
        h.fireTriggerList = [this](int l) {
            calls << QStringLiteral("list:%1").arg(l);
        };
        control.updateDebounceTime();
        control.enable();
    }

    // Holds `buttons` for `ms` of polling.
    void press(uint32_t buttons, int ms = 50)
    {
        device.hold(buttons);
        clock.advance(ms);
    }

    VirtualTimerClock clock;
    RecordingPrompter prompter;
    ScriptedJoystick device;
    JoystickSettings set;
    JoystickControl control { &device };
    bool cueListOpen = true;
    bool modal = false;
    bool settingsShown = false;
    bool header = false;
    bool last = false;
    QStringList calls;
};

TEST_F(JoystickTest, HeldButtonGoesOnceAndGoActionsShareTheDebounce)
{
    set.button[2] = 10; // GO NEXT ACT
    press(1, 1000); // held a second
    EXPECT_EQ(calls, QStringList({ QStringLiteral("GO") }));
    press(0, 300);
    press(1); // GO at T
    press(0);
    press(1); // again 100 ms after the GO: refused
    press(2); // the other GO-type action too
    press(0);
    EXPECT_EQ(calls.size(), 2);
    press(1); // 250 ms after: past the 200 ms debounce
    EXPECT_EQ(calls,
              QStringList({ QStringLiteral("GO"), QStringLiteral("GO"), QStringLiteral("GO") }));
}

TEST_F(JoystickTest, StopIsNotDebounced)
{
    for (int i = 0; i < 3; ++i) {
        press(2);
        press(0);
    }
    EXPECT_EQ(calls.count(QStringLiteral("STOP")), 3);
}

TEST_F(JoystickTest, SettingsDialogLightsIndicatorsAndClosedCueListRunsNothing)
{
    settingsShown = true;
    press(4);
    press(0);
    EXPECT_EQ(calls, QStringList({ QStringLiteral("led3:1"), QStringLiteral("led3:0") }));
    settingsShown = false;
    calls.clear();
    for (bool closed : { true, false }) {
        cueListOpen = !closed;
        modal = !closed;
        press(1);
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_TRUE(control.buttonDown(1)); // still counts as held
        press(0);
    }
}

TEST_F(JoystickTest, ExtendedButtonsComeFromTheAxesAgainstTheThreshold)
{
    set.extended = true;
    set.button = { 0, 0, 0, 0, 0, 16, 17, 18, 19 }; // buttons 5..8: trigger lists 1..4
    const auto axes = [this](uint32_t x, uint32_t y) {
        device.state->x = x;
        device.state->y = y;
        clock.advance(50);
    };
    axes(2000, 32767);
    EXPECT_EQ(calls, QStringList({ QStringLiteral("list:2") })); // button 6
    axes(10000, 32767); // still below: no second press
    axes(20000, 32767);
    EXPECT_FALSE(control.buttonDown(6));
    axes(10000, 1000); // button 5 and button 8
    EXPECT_EQ(calls,
              QStringList({ QStringLiteral("list:2"), QStringLiteral("list:1"),
                            QStringLiteral("list:4") }));
    axes(32767, 32767);
    axes(32767, 5000); // button 7
    EXPECT_EQ(calls.last(), QStringLiteral("list:3"));

    set.extended = false;
    calls.clear();
    axes(0, 0);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(JoystickTest, FailedReadCountsAsEverythingLetGo)
{
    set.extended = true;
    set.button[6] = 2;
    press(1);
    device.state.reset(); // the joystick stops answering
    clock.advance(200);
    EXPECT_FALSE(control.buttonDown(1));
    EXPECT_EQ(calls, QStringList({ QStringLiteral("GO") })); // no phantom axis presses
}

TEST_F(JoystickTest, HoldBlockAndSelectionLimits)
{
    set.button = { 0, 3, 13, 4, 9, 0, 0, 0, 0 };
    press(2); // RWD ALL PLAYERS: blocks presses while held
    press(2 | 1);
    EXPECT_TRUE(calls.isEmpty());
    press(0);
    press(1);
    press(0);
    header = true;
    press(1);
    press(0);
    press(4);
    press(0);
    last = true;
    press(8);
    press(0);
    EXPECT_EQ(calls, QStringList({ QStringLiteral("prev:1"), QStringLiteral("next:1") }));
}

TEST_F(JoystickTest, DisablingDuringTheDebounceEndsIt)
{
    press(1);
    press(0);
    control.disable();
    EXPECT_FALSE(control.debounceActive());
    control.enable();
    press(1);
    EXPECT_EQ(calls.count(QStringLiteral("GO")), 2);
}

TEST_F(JoystickTest, CalibrationMessages)
{
    device.state->x = 12000;
    EXPECT_EQ(control.calibrate(17000), 15000);
    device.state->x = 40000;
    EXPECT_EQ(control.calibrate(17000), std::nullopt);
    device.state.reset();
    EXPECT_EQ(control.calibrate(15000), 17000);
    EXPECT_EQ(control.resetCalibration(), 17000);
    ASSERT_EQ(prompter.messages.size(), 4u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("New threshold: 15000"));
    EXPECT_EQ(prompter.messages[1].text, QStringLiteral("Press and Hold Button 5!"));
    EXPECT_EQ(prompter.messages[1].icon, PromptIcon::Critical);
    EXPECT_EQ(prompter.messages[2].title, QStringLiteral("Gameport Axis Calibration"));
    EXPECT_EQ(prompter.messages[3].text, QStringLiteral("New threshold: 17000"));
}

// Replays recorded Linux joystick events (struct js_event, as read from /dev/input/js0)
// through the real reader, which follows a FIFO in place of the device node. Each event
// is written at its time on the virtual clock; the polls up to that time saw the state
// before it.
class JoystickReplay : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
        device.emplace(QString::fromLocal8Bit(path));
        control.emplace(&*device);
        control->setSettingsSource([this] { return set; });
        JoystickHooks &h = control->hooks();
        h.cueListVisible = [] {
            return true;
        };
        h.go = [this] {
            calls << QStringLiteral("GO");
        };
        h.stopStage = [this] {
            calls << QStringLiteral("STOP");
        };
        h.fireTriggerList = [this](int l) {
            calls << QStringLiteral("list:%1").arg(l);
        };
        control->updateDebounceTime();
        control->enable();
        fd = ::open(path.constData(), O_WRONLY); // waits for the reader to open
        ASSERT_GE(fd, 0);
    }

    void TearDown() override
    {
        if (fd >= 0)
            ::close(fd);
        control.reset();
        device.reset();
    }

    // Writes one event and waits until the reader holds a state `done` accepts, so the next
    // poll sees it; returns the reader's state.
    JoystickState send(uint32_t ms, uint8_t type, uint8_t number, int16_t value,
                       const std::function<bool(const JoystickState &)> &done)
    {
        clock.advanceTo(ms);
        js_event e { ms, value, type, number };
        EXPECT_EQ(::write(fd, &e, sizeof e), ssize_t(sizeof e));
        JoystickState s;
        for (int i = 0; i < 500; ++i) {
            if (device->read(s) && done(s))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return s;
    }

    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("js0")).toLocal8Bit();
    VirtualTimerClock clock;
    JoystickSettings set;
    std::optional<LinuxJoystick> device;
    std::optional<JoystickControl> control;
    int fd = -1;
    QStringList calls;
};

// The initial state, then two presses of button 1 and a STOP on button 2.
TEST_F(JoystickReplay, RecordedEventStreamThroughTheLinuxReader)
{
    const struct
    {
        uint32_t ms;
        uint8_t type;
        uint8_t number;
        int16_t value;
    } recording[] = {
        { 0, JS_EVENT_BUTTON | JS_EVENT_INIT, 0, 0 },
        { 0, JS_EVENT_BUTTON | JS_EVENT_INIT, 1, 0 },
        { 0, JS_EVENT_AXIS | JS_EVENT_INIT, 0, 0 },
        { 100, JS_EVENT_BUTTON, 0, 1 },
        { 400, JS_EVENT_BUTTON, 0, 0 },
        { 500, JS_EVENT_BUTTON, 0, 1 },
        { 600, JS_EVENT_BUTTON, 0, 0 },
        { 700, JS_EVENT_BUTTON, 1, 1 },
        { 800, JS_EVENT_BUTTON, 1, 0 },
    };
    for (const auto &r : recording)
        send(r.ms, r.type, r.number, r.value, [&r](const JoystickState &s) {
            const bool down = s.buttons & (1u << r.number);
            return (r.type & JS_EVENT_AXIS) || down == (r.value != 0);
        });
    clock.advanceTo(1000);
    EXPECT_EQ(calls,
              QStringList({ QStringLiteral("GO"), QStringLiteral("GO"), QStringLiteral("STOP") }));
}

// Extended buttons from the reader's axis positions: js values -32767..32767 land on
// 0..65535 as value + 32767, so -15767 is the threshold 17000 itself (not a press) and
// -29767 is 3000 (still the low button). Then presses of button 1 against the debounce.
TEST_F(JoystickReplay, AxisBoundariesAndDebounceThroughTheLinuxReader)
{
    set.extended = true;
    set.button = { 0, 1, 0, 0, 0, 16, 17, 18, 19 }; // buttons 5..8: trigger lists 1..4
    enum Kind { X, Y, B1 };
    const struct
    {
        Kind kind;
        int16_t value;
        uint32_t pos; // the reader's X or Y (0/1 for button 1)
        int holdMs; // polled for this long after the event
        const char *expect; // what those polls ran
    } rows[] = {
        { X, -15767, 17000, 100, "" }, // at the threshold: up
        { X, -15768, 16999, 100, "list:1" }, // just below: button 5
        { X, -15767, 17000, 100, "" }, // back at the threshold: released
        { X, -29767, 3000, 100, "list:2" }, // button 6 at 3000 itself
        { X, -29766, 3001, 100, "" }, // latched until the threshold comes back
        { X, 20000, 52767, 100, "" },
        { X, -29766, 3001, 100, "list:1" }, // just above 3000: button 5
        { X, 0, 32767, 100, "" },
        { Y, -32768, 0, 100, "list:4" }, // clamped at 0, not wrapped: button 8
        { Y, 0, 32767, 100, "" },
        { Y, -15768, 16999, 100, "list:3" }, // button 7
        { Y, -15767, 17000, 100, "" },
        // Button 1 held past the 200 ms debounce: one GO, no repeat when it expires.
        { B1, 1, 1, 300, "GO" },
        { B1, 0, 0, 50, "" },
        { B1, 1, 1, 100, "GO" },
        { B1, 0, 0, 50, "" },
        { B1, 1, 1, 50, "" }, // pressed again 150 ms after that GO: refused
        { B1, 0, 0, 100, "" },
        { B1, 1, 1, 50, "GO" }, // 300 ms after it
        { B1, 0, 0, 50, "" },
    };
    uint32_t ms = 1000;
    int i = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "row " << i++ << ", value " << r.value);
        const auto reading = [&r](const JoystickState &s) {
            return r.kind == X ? s.x : r.kind == Y ? s.y : s.buttons & 1u;
        };
        const JoystickState taken
            = send(ms, r.kind == B1 ? JS_EVENT_BUTTON : JS_EVENT_AXIS, uint8_t(r.kind == Y),
                   r.value, [&](const JoystickState &s) { return reading(s) == r.pos; });
        ASSERT_EQ(reading(taken), r.pos);
        calls.clear();
        ms += uint32_t(r.holdMs);
        clock.advanceTo(ms);
        EXPECT_EQ(calls.join(QLatin1Char(' ')), QLatin1String(r.expect));
    }
}

} // namespace
} // namespace kvx
