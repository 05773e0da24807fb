#pragma once
// What the settings dialog and the system lock need of modules that may not be built yet
// (machine link, OSC, remote app, game port, cue list, notes, network window): callables
// those modules assign. An unassigned one does nothing and reports an idle state, so the
// dialog works alone. UI thread only.
#include <QString>
#include <QStringList>
#include <functional>

namespace kvx {

// The state of the slave link socket, as the machine-link status text tells it.
enum class LinkSocketState { Closed, Connecting, Connected, Other };

struct SettingsServices
{
    // Machine link, OSC and remote app: start and stop.
    std::function<void()> enableMaster;
    std::function<void()> enableSlave;
    std::function<void()> disableNetwork;
    std::function<void()> enableOscNet;
    std::function<void()> disableOscNet;
    std::function<void()> enableRemoteNet;
    std::function<void()> disableRemoteNet;
    // Tells the slaves of the machine link to leave their lock.
    std::function<void()> sendUnlock;

    // Machine-link and OSC state for the status texts.
    std::function<LinkSocketState()> slaveLinkState;
    std::function<int()> connectedMachineCount;
    std::function<QString()> masterAddress; // the master a slave is connected to
    std::function<QString()> masterLocalAddress; // the master's listening socket
    std::function<QStringList()> connectedMachines; // heading first, then one per slave
    std::function<QString()> oscLocalAddress;
    std::function<int()> oscLocalPort;

    // Game port.
    std::function<void()> joyEnable;
    std::function<void()> joyDisable;
    std::function<void()> updateDebounceTime;
    std::function<void()> calibrateEx;
    std::function<void()> resetCalib;

    // Looks applied at once: the settings already hold the new values.
    std::function<void()> applyCuelistBackground;
    std::function<void()> applyNotesBackground;
    std::function<void()> applyCuelistFont; // also re-lays out the cue list's columns
    std::function<void()> applyNotesFont;
    std::function<void()> applyMessageFont;
    std::function<void()> applyCueGrid;
    // The main window's Messaging entry: enabled, or disabled and unticked.
    std::function<void(bool enabled)> setMessagingEnabled;
    // Re-applies the colour theme to the main window and every loaded window.
    std::function<void()> updateColours;
};

// The program's one set of these services.
SettingsServices &settingsServices();

// The settings dialog while it is open, for the joystick poller and the machine link:
// `settingsShown` is -1 then, and the dialog fills the callables (it empties them again
// when it closes).
struct OpenSettingsDialog
{
    qint16 settingsShown = 0;
    std::function<void(int button)> gameLEDON; // button pressed (1..8)
    std::function<void(int button)> gameLEDOFF; // button released
    std::function<void()> updateconnections; // a slave connected, left or failed
};
OpenSettingsDialog &openSettingsDialog();

// Calls `f` when it is assigned.
template<typename F, typename... Args> void callIfSet(const F &f, Args &&...args)
{
    if (f)
        f(std::forward<Args>(args)...);
}

} // namespace kvx
