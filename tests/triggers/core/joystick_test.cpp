// Joystick control driven by a scripted device on the virtual clock, and by a recorded
// stream of Linux joystick events replayed through the real reader over a FIFO.
#include "triggers/joystick_control.h"

#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"

#include <gtest/gtest.h>

#include <linux/joystick.h>

#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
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

// A recorded stream (as read from /dev/input/js0: the initial state, then two presses of
// button 1 and a STOP on button 2) written into a FIFO the real reader follows.
TEST(JoystickReplay, RecordedEventStreamThroughTheLinuxReader)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("js0")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    VirtualTimerClock clock;
    LinuxJoystick device(QString::fromLocal8Bit(path));
    JoystickControl control(&device);
    QStringList calls;
    control.hooks().cueListVisible = [] {
        return true;
    };
    control.hooks().go = [&] {
        calls << QStringLiteral("GO");
    };
    control.hooks().stopStage = [&] {
        calls << QStringLiteral("STOP");
    };
    control.updateDebounceTime();
    control.enable();

    const int fd = ::open(path.constData(), O_WRONLY); // waits for the reader to open
    ASSERT_GE(fd, 0);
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
    for (const auto &r : recording) {
        clock.advanceTo(r.ms);
        js_event e { r.ms, r.value, r.type, r.number };
        ASSERT_EQ(::write(fd, &e, sizeof e), ssize_t(sizeof e));
        // Wait for the reader thread to take the event in before the next poll.
        JoystickState want;
        for (int i = 0; i < 500; ++i) {
            JoystickState s;
            if (device.read(s)) {
                want = s;
                const bool down = s.buttons & (1u << r.number);
                if ((r.type & JS_EVENT_AXIS) || down == (r.value != 0))
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    clock.advanceTo(1000);
    ::close(fd);
    EXPECT_EQ(calls,
              QStringList({ QStringLiteral("GO"), QStringLiteral("GO"), QStringLiteral("STOP") }));
}

} // namespace
} // namespace kvx
