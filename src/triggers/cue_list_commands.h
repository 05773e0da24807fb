#pragma once
// The system commands that are operations of the cue list itself (restart, one stage of
// the stop, stop the MIDI sequences), bound to the control operations. The program binds
// its own at start-up; tests bind theirs. UI thread only.
namespace kvx {

struct SystemCommandHooks;
class ControlOperations;

void bindCueListCommands(SystemCommandHooks &hooks, ControlOperations &control);

} // namespace kvx
