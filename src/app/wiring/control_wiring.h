#pragma once
// The program's control operations: the one face that keys, buttons, OSC, MIDI, MSC, the
// machine link, the remote app, the joystick and the trigger lists act through. UI thread
// only.

namespace kvx {

class ControlOperations;

// The program's operations on the program's cue list, its operator and the audio control;
// made and installed as the program's `controlOperations()` on first use.
ControlOperations &programControl();

} // namespace kvx
