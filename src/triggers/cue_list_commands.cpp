#include "triggers/cue_list_commands.h"

#include "cuelist/cue_list_operator.h"
#include "triggers/system_command_hooks.h"

namespace kvx {

void bindCueListCommands(SystemCommandHooks &hooks, CueListOperator &op)
{
    hooks.restartShow = [&op] {
        op.restartShow();
        return true;
    };
    // As if the operator pressed and released Esc: the stop goes one stage further.
    hooks.stopEverything = [&op] {
        op.stopEverything();
        return true;
    };
    // Reaches the sequence players through the cue list's own hook, which is empty while
    // no sequence player is built.
    hooks.stopMidiSequences = [&op] {
        op.stopMidiSeq();
        return true;
    };
}

} // namespace kvx
