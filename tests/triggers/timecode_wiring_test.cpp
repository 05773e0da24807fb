// The timecode clock, capture, clock triggers and joystick as the program wires them: the
// system commands, the cue list's hooks, the MIDI input and the menu commands.
#include "cuelist/cue_list.h"
#include "midi/ports/midi_in.h"
#include "shell/operations_log.h"
#include "shell/startup_services.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/clock_triggers.h"
#include "triggers/joystick_control.h"
#include "triggers/system_commands.h"
#include "triggers/timecode_clock.h"
#include "triggers/timecode_services.h"
#include "triggers/triggers_service.h"
#include "app/wiring/triggers_wiring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace kvx {
namespace {

// Finds a top-level window by its object name, and gives null while no such window exists.
QWidget *window(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

TEST(TimecodeWiring, CommandsHooksAndMenusReachTheClockAndItsWindows)
{
    // The wiring comes before anything is used, since it fills the hooks called below. Clock,
    // commands and settings are reached through global accessors, so each step starts from the
    // state the step before it left.
    StartupServices services;
    wireTriggers(services);
    services.showMainWindowDisabled();
    TimecodeClock &tc = timecodeClock();
    SystemCommands &cmd = systemCommands();

    cmd.executeSystemCommand(QStringLiteral("INT"), 0, 0, 0, 0, {});
    cmd.executeSystemCommand(QStringLiteral("SIP"), 1, 2, 3, 4, {});
    cmd.executeSystemCommand(QStringLiteral("SIT"), 0, 0, 0, 0, {});
    EXPECT_EQ(tc.source(), TimecodeClock::Internal);
    // 1 h 2 min 3 s is 3723 seconds, and the last number counts hundredths: 4 gives 40 ms,
    // together 3723040.
    EXPECT_EQ(tc.internalMilliseconds(), 3723040);
    EXPECT_TRUE(tc.internalRunning());
    // Calling an empty hook would throw, so its presence is asserted first.
    ASSERT_TRUE(clist().hooks().stopInternalTimecode);
    clist().hooks().stopInternalTimecode(); // the third Esc stage
    EXPECT_FALSE(tc.internalRunning());
    // The source goes back to MTC so that the frame below reaches the displayed time.
    cmd.executeSystemCommand(QStringLiteral("MTC"), 0, 0, 0, 0, {});

    // MTC from the MIDI input: a full frame sets the time.
    ASSERT_TRUE(midiin().hooks().fframe);
    // The parts are hexadecimal bytes. In an MTC full frame the hour byte also carries the frame
    // rate above its low five bits, so 21 hex means rate code 1 and hour 1.
    midiin().hooks().fframe(QStringLiteral("21"), QStringLiteral("02"), QStringLiteral("03"),
                            QStringLiteral("04"));
    EXPECT_EQ(tc.timecodeText(), QStringLiteral("01:02:03:04"));

    MainWindow &main = KVX();
    main.click(QStringLiteral("mnuTimecode"));
    ASSERT_TRUE(window("timecode") && window("timecode")->isVisible());
    EXPECT_TRUE(main.isTicked(QStringLiteral("mnuTimecode")));
    // Logged while the timecode window is open; the line must carry the time the frame set.
    operationsLog().opEvent(QStringLiteral("GO"));
    EXPECT_TRUE(operationsLog().lines().last().contains(QStringLiteral("01:02:03:04")));
    window("timecode")->close();
    EXPECT_FALSE(main.isTicked(QStringLiteral("mnuTimecode")));

    // The cue list asks through this hook whether the capture window is open, so it is called
    // before, during and after.
    EXPECT_FALSE(clist().hooks().timecodeCaptureLoaded());
    main.click(QStringLiteral("mnuTimecodeCapture"));
    EXPECT_TRUE(clist().hooks().timecodeCaptureLoaded());
    window("timecodeCapture")->close();
    EXPECT_FALSE(clist().hooks().timecodeCaptureLoaded());

    main.click(QStringLiteral("mnuClockTriggers"));
    EXPECT_TRUE(clockTriggers().isLoaded());
    window("clockTrigger")->close();
    EXPECT_FALSE(clockTriggers().isLoaded());

    // The setting chooses what the clock window opens with: -1 gives the link time.
    settings().general.showLinkTime = -1;
    main.click(QStringLiteral("mnuClock"));
    EXPECT_EQ(window("clock")->windowTitle(), QStringLiteral("Link Time"));
    EXPECT_TRUE(main.isTicked(QStringLiteral("mnuDispLink")));
    EXPECT_FALSE(main.isTicked(QStringLiteral("mnuDispClock")));
    clist().hooks().clockUpdateLink(QStringLiteral("4.50"));
    EXPECT_TRUE(window("clock")->findChild<QWidget *>(QStringLiteral("timeDisplay")));
    // Switches the window that is already open, and writes the choice back to the setting.
    main.click(QStringLiteral("mnuDispClock"));
    EXPECT_EQ(window("clock")->windowTitle(), QStringLiteral("Clock Display"));
    EXPECT_EQ(settings().general.showLinkTime, 0);
    EXPECT_TRUE(main.isTicked(QStringLiteral("mnuDispClock")));
    EXPECT_FALSE(main.isTicked(QStringLiteral("mnuDispLink")));
    window("clock")->close();
    // The settings outlive this test, so link time display is left off.
    settings().general.showLinkTime = 0;

    // Here the command acts on the real joystick control, not on a recorder.
    cmd.executeSystemCommand(QStringLiteral("DGC"), 0, 0, 0, 0, {});
    EXPECT_FALSE(joystickControl().isPolling());
}

} // namespace
} // namespace kvx
