#pragma once
// The program's single trigger lists, system commands and command editor, over the open
// show, the cue list and the operations log. Created on first use; UI thread only.
namespace kvx {

class TriggerLists;
class SystemCommands;
class SystemCommandEditor;

TriggerLists &triggerLists();
SystemCommands &systemCommands();
SystemCommandEditor &sysCommandEditor();

} // namespace kvx
