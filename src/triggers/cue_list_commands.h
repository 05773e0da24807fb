#pragma once
// The system commands that are operations of the cue list itself (restart, one stage of
// the stop, stop the MIDI sequences), bound to the operator's controls of a cue list. The
// program binds its own cue list at start-up; tests bind theirs. UI thread only.
namespace kvx {

struct SystemCommandHooks;
class CueListOperator;

void bindCueListCommands(SystemCommandHooks &hooks, CueListOperator &op);

} // namespace kvx
