/*
 * Builds each of the program's trigger objects as a function-local static, on the first call of
 * its accessor. The joystick control gets its settings and its device separately: the settings
 * function goes in with the first access, the device through ensureJoystickDevice.
 */
#include "triggers/timecode_services.h"

#include "show/settings/settings.h"
#include "show/show_data.h"
#include "triggers/clock_triggers.h"
#include "triggers/joystick_control.h"
#include "triggers/timecode_capture.h"
#include "triggers/timecode_clock.h"

namespace kvx {

TimecodeClock &timecodeClock()
{
    static TimecodeClock instance(&showData());
    return instance;
}

TimecodeCapture &timecodeCapture()
{
    static TimecodeCapture instance(&showData());
    return instance;
}

ClockTriggers &clockTriggers()
{
    static ClockTriggers instance(&showData());
    return instance;
}

JoystickControl &joystickControl()
{
    static JoystickControl instance(nullptr);
    // The initializer of a static runs once, so later calls skip setSettingsSource. It passes a
    // function instead of values, and each call of that function reads the settings afresh.
    static const bool configured = [] {
        instance.setSettingsSource([] {
            const GeneralSettings &g = settings().general;
            JoystickSettings s;
            s.extended = g.joyControlEx != 0;
            s.axisThreshold = g.joyAxisThreshold;
            s.debounceMs = g.goDebounce;
            for (size_t b = 1; b <= 8; ++b)
                s.button[b] = g.button[b];
            return s;
        });
        return true;
    }();
    Q_UNUSED(configured);
    return instance;
}

void ensureJoystickDevice()
{
    // The reader thread starts with the first use, never for a program that does not use
    // a joystick.
    static std::unique_ptr<LinuxJoystick> device;
    if (joystickControl().device())
        return;
    // The static pointer owns the device; the control gets just the raw pointer.
    device = std::make_unique<LinuxJoystick>();
    joystickControl().setDevice(device.get());
}

void enableJoystick()
{
    ensureJoystickDevice();
    joystickControl().enable();
}

void disableJoystick()
{
    joystickControl().disable();
}

} // namespace kvx
