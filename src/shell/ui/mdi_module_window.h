#pragma once
// Makes a module's MDI child window take part in the window layout: the ModuleWindow that
// the workspace registry wants, over the window's frame in the main window's MDI area,
// with positions converted between pixels and twips. UI thread only.
#include "shell/workspace.h"

#include <functional>

class QWidget;

namespace kvx {

// `window` returns the window, creating it on first use and putting it into the MDI area;
// `exists` says whether it has been created (so that reading the layout never creates
// it). Register the result: workspace().registerWindow("clist", mdiModuleWindow(...)).
ModuleWindow mdiModuleWindow(std::function<QWidget *()> window, std::function<bool()> exists);

} // namespace kvx
