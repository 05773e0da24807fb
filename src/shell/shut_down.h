#pragma once
// Ending the program: the close confirmation (save the show? exit at all?) that marks the
// program as exiting, and the shut-down that releases devices and windows and writes the
// five settings sections. Every way of ending comes through here: the close box, Quit and
// the termination signals. UI thread only.
#include <functional>

namespace kvx {

struct ShellState;
struct Settings;
class ShowCommands;

struct ShutDownHooks
{
    // optional: the child windows whose unload writes settings (the System Level window's
    // place) close first, as the frame's children unload before it, so the settings written
    // at the end hold what they stored.
    std::function<void()> unloadChildWindows;
    // optional: the settings dialog runs modally on its opener's stack, and a shut-down
    // from inside its loop (a signal) ends the process at once.
    std::function<void()> unloadSettingsDialog;
    // optional: the operations log window is modal too, for the same reason.
    std::function<void()> unloadOperationsLog;
    // optional: the audio shut-down (shutdownAudio) destroys the wave timer itself, once the
    // players it times have stopped.
    std::function<void()> unloadWaveTimer;
    std::function<void()> closeMidi;
    std::function<void()> shutdownAudio;
    // Cancels the copies and conversions running on workers (a signal ends the program
    // in their middle).
    std::function<void()> cancelFileJobs;
    // Writes one settings section (General, Appearance, Network, Audio, MIDI in turn).
    // optional: unset, the store's own savers (tests count the sections through it).
    std::function<void(int section)> saveSection;
    // Reads one section, for a shut-down that comes before the start-up read them.
    // optional: unset, the store's own readers.
    std::function<void(int section)> readSection;
};

class ShutDown
{
public:
    ShutDown(ShellState &state, Settings &settings, ShowCommands &commands);

    ShutDownHooks &hooks() { return m_hooks; }

    // The confirmation. True when the close goes on (appExiting is then -1); false when
    // the operator refused or the save he asked for failed.
    bool queryUnload();
    // The shut-down steps, in order; each runs whatever the one before did.
    void unload();

    // What a termination signal does: no questions and no boxes (what would be one goes to
    // the operations log and stderr); the running copies and conversions cancelled, the
    // recovery backup where one is due, the shut-down, and last the temporaries of the
    // writes still in progress removed. Runs once; the caller ends the process afterwards.
    void terminate();

private:
    ShellState &m_state;
    Settings &m_settings;
    ShowCommands &m_commands;
    ShutDownHooks m_hooks;
    bool m_unloaded = false;
    bool m_terminated = false;
};

// The program's instance.
ShutDown &shutDown();

} // namespace kvx
