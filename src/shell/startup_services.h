#pragma once
// What the start-up drives in the rest of the program: the windows it shows and the
// services it starts. Each member is a plain callable that later subsystems assign; an
// unassigned member does nothing and succeeds. Steps that can fail return false.
// UI thread only.
#include "show/settings/setting_table.h"

#include <QString>
#include <functional>

namespace kvx {

struct StartupServices
{
    using Step = std::function<bool()>;

    // Let queued events run (a do-events step).
    std::function<void()> processEvents;
    std::function<bool(registrycontrols::SettingsSection)> readSettings;
    std::function<bool()> anotherInstanceRunning;
    std::function<void(bool busy)> setBusyCursor;

    // The splash window: show (its load sets the first status), status text, focus, unload.
    std::function<void()> showSplash;
    std::function<void(const QString &)> setSplashStatus;
    std::function<void()> focusSplash;
    std::function<void()> unloadSplash;

    // The main window: first shown disabled (its load runs then), enabled, minimised.
    std::function<void()> showMainWindowDisabled;
    std::function<void()> enableMainWindow;
    std::function<void()> minimiseMainWindow;

    // Stage two.
    Step startAudioSystem;
    Step initShowData;
    Step initProgramData;
    Step initConnectedMachines; // the heading "Connected machines" under the key "AA"

    // Stage three.
    std::function<bool(bool save)> recentListUpdate;
    std::function<bool(const QString &window)> loadServiceWindow; // loaded, not shown
    Step initRemoteControl;
    Step defaultLayout;
    Step placeCueList; // cue list shown at 0,0 8640x9000 twips with focus; notes sized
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
    std::function<bool(const QString &path)> fileExists;
};

} // namespace kvx
