/*
 * Hands out one shared instance of each trigger object, built on first call; asking for the editor
 * first builds the system commands and trigger lists beneath it, so destruction at exit runs in
 * reverse order.
 */
#include "triggers/triggers_service.h"

#include "cuelist/cue_list.h"
#include "shell/operations_log.h"
#include "show/show_data.h"
#include "triggers/system_command_editor.h"
#include "triggers/system_commands.h"
#include "triggers/trigger_lists.h"

namespace kvx {

TriggerLists &triggerLists()
{
    static TriggerLists instance(&showData(), &clist());
    return instance;
}

SystemCommands &systemCommands()
{
    static SystemCommands instance(&showData(), &clist(), &triggerLists(), &operationsLog());
    return instance;
}

SystemCommandEditor &sysCommandEditor()
{
    static SystemCommandEditor instance(&systemCommands());
    return instance;
}

} // namespace kvx
