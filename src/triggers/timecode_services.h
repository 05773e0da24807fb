#pragma once
// The program's single timecode clock, capture list, clock-trigger list and joystick
// control, over the open show and the cue list. Created on first use; UI thread only.
namespace kvx {

class TimecodeClock;
class TimecodeCapture;
class ClockTriggers;
class JoystickControl;

TimecodeClock &timecodeClock();
TimecodeCapture &timecodeCapture();
ClockTriggers &clockTriggers();
JoystickControl &joystickControl();
// Polling on (opening the first joystick) and off.
void enableJoystick();
void disableJoystick();
// Gives the joystick control the first Linux joystick unless it has a device already (a
// test's double); calibration reads the device with polling off too.
void ensureJoystickDevice();

} // namespace kvx
