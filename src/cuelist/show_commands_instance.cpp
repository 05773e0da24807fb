// The program's show commands act on the program's cue list: they are made here, on the
// lowest floor that sees both.
#include "cuelist/cue_list.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/workspace.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

namespace kvx {

ShowCommands &showCommands()
{
    static ShowCommands instance(showData(), shellState(), settings(), clist(), workspace());
    return instance;
}

} // namespace kvx
