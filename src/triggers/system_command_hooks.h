#pragma once
// The modules that system commands act on but that this module does not own: the audio
// players, the timecode clock, the joystick, the hot-cue page, the system lock, the
// timeline, the media check, the main window's switches and the cue list's operations
// that the headless cue list lacks. An empty member is passed over and the command goes on
// with its next step, as any failing step would; the program wires each one but those
// whose comment says "optional:" and why. Actions return
// false when they failed. Filled once on the UI thread; called on the UI thread only.
#include <functional>

namespace kvx {

struct SystemCommandHooks
{
    using Action = std::function<bool()>;
    using Query = std::function<bool()>;
    using IntAction = std::function<bool(int)>;

    // --- Cue list ---------------------------------------------------------------------------
    Action restartShow; // RMC: back to the top of the show
    Action stopEverything; // SAA: one stage of the three-stage stop (Esc on the cue list)
    Action stopMidiSequences; // SMS

    // --- Audio control ------------------------------------------------------------------------
    Action stopAllPlayers; // SAP
    Action pauseAllPlayers; // PAP
    Action resumeAllPlayers; // RAP
    IntAction fadeAllPlayers; // FAA: seconds
    Action muteSystem; // MAA second step
    Action unmuteSystem; // UMA second step
    std::function<bool(int audioColumn, int cueIndex)> preloadPlayerEntry; // PBP
    std::function<bool(int minutes, int seconds, int hundredths, int audioColumn, int cueIndex)>
        startPlayerEntryAt; // SPP
    std::function<bool(int player, int cueIndex)> enablePlayerEntry; // EWP
    std::function<bool(int player, int cueIndex)> disablePlayerEntry; // DWP

    // --- Main window switches -------------------------------------------------------------------
    Action muteAudioOutput; // MAA first step: toolbar state and mute
    Action unmuteAudioOutput; // UMA first step
    Action disableIncomingTriggers; // DIM
    Action enableIncomingTriggers; // EIM
    Action disableMidiOutput; // DMO
    Action enableMidiOutput; // EMO
    Action disableNetOutput; // DSO
    Action enableNetOutput; // ESO

    // --- Timecode clock
    // -----------------------------------------------------------------------------
    IntAction setTimecodeSource; // MTC 0, INT 1, CLK 2
    std::function<bool(int hours, int minutes, int seconds, int hundredths)> setInternalTime;
    Action startInternalTimer; // SIT
    Action stopInternalTimer; // PIT

    // --- Other windows
    // ------------------------------------------------------------------------------
    Action joyDisable; // DGC second step
    Action joyEnable; // EGC second step
    Action lockSystem; // LKS: shows the lock and returns at once
    Query systemLocked; // LKS: the lock stands, so the rest of the cue waits for the unlock
    IntAction showHotPage; // GHP: pages 1..5
    Action saveOperationsLog; // SSO: the log window's save, with its dialog
    Query timelineVisible; // STP
    Action timelineStartPlayback; // STP
    // VSI: opens the media check's window (or joins the check that is open) and returns;
    // `closed` runs once that window has closed. False when no check could begin (then
    // `closed` is not run).
    std::function<bool(std::function<void()> closed)> validateShow;

    // --- The expanded cue view, refreshed after an edit
    // ---------------------------------------------
    Query expandedView;
    Action addExpanded;
    Action editExpanded;
    Action delExpanded;
};

} // namespace kvx
