#pragma once
// The menu commands that open a module window, as data: the item, the window it opens
// and whether the window gets the focus. Also the one message for a command whose window
// or module is not built yet. UI thread.
#include <QString>
#include <vector>

namespace kvx {

class Workspace;

struct WindowCommand
{
    const char *item; // menu item, e.g. "mnuHotScene"
    const char *window; // window name, e.g. "hotscene"
    bool focus;
};

const std::vector<WindowCommand> &windowCommands();

// "<caption> is not available in this version." for a menu caption ("&Hot Cues" ->
// "Hot Cues is not available in this version.").
QString notAvailableText(const QString &caption);
// Shows it through the prompter.
void showNotAvailable(const QString &caption);

// Runs an opening command: the window opens, is marked open and ticked (and focused);
// a window that is not registered says it is not available. True when it opened.
bool runWindowCommand(Workspace &workspace, const WindowCommand &command, const QString &caption);

} // namespace kvx
