#include "triggers/cue_list_commands.h"

#include "cuelist/control_operations.h"
#include "triggers/system_command_hooks.h"

namespace kvx {

void bindCueListCommands(SystemCommandHooks &hooks, ControlOperations &control)
{
    hooks.restartShow = [&control] {
        control.restartShow();
        return true;
    };
    // As if the operator pressed and released Esc: the stop goes one stage further.
    hooks.stopEverything = [&control] {
        control.stopStage();
        return true;
    };
    // Reaches the sequence players through the cue list's own hook, which is empty while
    // no sequence player is built.
    hooks.stopMidiSequences = [&control] {
        control.stopMidiSequences();
        return true;
    };
}

} // namespace kvx
