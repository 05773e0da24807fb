#pragma once
// What the start-up drives in the rest of the program: the windows it shows and the
// services it starts. Each plain callable has one owner that assigns it; an unassigned
// member does nothing and succeeds. Where several modules take part in one step they
// register into a HookRegistry with an order number, and the step runs them in that order.
// Steps that can fail return false. UI thread only.
#include "platform/containers/hook_registry.h"
#include "show/settings/setting_table.h"

#include <QString>
#include <functional>
#include <map>

namespace kvx {

struct StartupServices
{
    using Step = std::function<bool()>;

    // Let queued events run (a do-events step).
    std::function<void()> processEvents;
    // The program's own making (the main window built hidden, the modules wired), run once
    // stage one has set the splash's first timer going, so that its wait covers the work.
    std::function<void()> wireProgram;
    std::function<bool(registrycontrols::SettingsSection)> readSettings;
    std::function<bool()> anotherInstanceRunning;
    std::function<void(bool busy)> setBusyCursor;

    // The splash window: show (its load sets the first status), status text, focus, unload.
    std::function<void()> showSplash;
    std::function<void(const QString &)> setSplashStatus;
    std::function<void()> focusSplash;
    std::function<void()> unloadSplash;

    // The main window: first shown disabled, taking no input (its load runs then), enabled,
    // minimised.
    std::function<void()> showMainWindow;
    // Run once the main window is first shown: the modules install their menu commands.
    HookRegistry<void()> mainWindowShown;
    std::function<void()> enableMainWindow;
    std::function<void()> minimiseMainWindow;

    // Stage two.
    Step startAudioSystem;
    Step initShowData;
    Step initProgramData;
    Step initConnectedMachines; // the heading "Connected machines" under the key "AA"
    // Run once stage two has set the splash's second timer going, so that its wait covers
    // the work: the widgets of hidden windows that stage three loads may be built here. A
    // step builds only what nobody sees; nothing in it may act (no ports, no services).
    HookRegistry<void()> buildDuringSecondWait;

    // Stage three.
    std::function<bool(bool save)> recentListUpdate;
    // What loads each service window (loaded, not shown), by the window's name; a window
    // may have loaders from several modules. A window nobody registered loads as nothing.
    std::map<QString, HookRegistry<bool()>> serviceWindowLoaders;
    Step initRemoteControl;
    Step defaultLayout;
    Step placeCueList; // cue list shown at 0,0 8640x9000 twips with focus; notes sized
    // Run after the layout step, whichever of the two ran and whether it succeeded.
    HookRegistry<void()> windowsPlaced;
    Step setExpandedView; // cue list caption "Cuelist (Expanded)", tick mnuQExpand
    Step resetCuePosition; // current row 1, current and selected cue 0, no standby
    Step updateCuelist;
    Step updateCueStatus;
    Step updateComments;
    Step preloadEditor;
    Step setStaticWindows;
    Step joyEnable;
    Step joyDisable; // also unloads the joystick window
    Step disableNetwork; // also unloads the network window
    Step enableMaster;
    Step enableSlave;
    Step enableRemoteNet;
    Step enableOscNet;
    // Opens the show named by the shell state's show path; false when an error reached it.
    std::function<bool(bool checkMedia)> openShow;
    // Run after the start-up's open of a show, whether it was read or not. optional: no
    // module has a step of its own there; the show commands' opened steps run for every open.
    HookRegistry<void()> showOpenedAtStartup;
    std::function<bool(const QString &path)> fileExists;

    // The main window shown disabled, then what the modules registered for it.
    void showMainWindowDisabled() const
    {
        if (showMainWindow)
            showMainWindow();
        mainWindowShown.run();
    }
    // Every loader registered for `window`, in order; false when one failed.
    bool loadServiceWindow(const QString &window) const
    {
        const auto it = serviceWindowLoaders.find(window);
        return it == serviceWindowLoaders.end() || it->second.run();
    }
    // The start-up's open of the show, then what the modules registered after it.
    bool openShowAtStartup(bool checkMedia) const
    {
        const bool ok = openShow ? openShow(checkMedia) : true;
        showOpenedAtStartup.run();
        return ok;
    }
};

} // namespace kvx
