#pragma once
// The operations every control input calls: keys, buttons, OSC, MIDI, MSC, the machine
// link, the remote app, the joystick, the trigger lists and the GO windows. Inputs only
// parse and translate; what GO, stop or back means lives behind this face. UI thread only.
#include <QString>

namespace kvx {

class ControlOperations
{
public:
    virtual ~ControlOperations() = default;

    // --- GO and send --------------------------------------------------------------------
    // GO: the pending target or the next cue.
    virtual void go() = 0;
    // GO of the cue at `cueIndex` (the show's cue array); the next GO follows on from it.
    virtual void goCue(int cueIndex) = 0;
    // GO of the cue with this number; a number no cue has does nothing.
    virtual void goCueNumber(const QString &cueNumber) = 0;
    // GO of the cue a trigger names (timecode, a mapped MIDI note): a data-only cue sends its
    // events and leaves the current cue where it is, any other fires as the triggered cue.
    // The header and an index the show has no record for do nothing.
    virtual void goTriggered(int cueIndex) = 0;
    // GO of the selected cue.
    virtual void goSelected() = 0;
    // Fires a cue's events without moving the current cue.
    virtual void sendCue(int cueIndex) = 0;
    virtual void sendCueNumber(const QString &cueNumber) = 0;
    // Fires the selected cue's events again.
    virtual void sendSelected() = 0;
    // One step back through the GO history.
    virtual void back() = 0;

    // --- Stop -----------------------------------------------------------------------------
    // One stage of the stop, as one Escape press: the auto-link, else the fades, else all.
    virtual void stopStage() = 0;
    // Every stage at once: always ends in the full stop.
    virtual void stopAll() = 0;
    virtual void stopAutoLink() = 0;
    virtual void stopMidiSequences() = 0;

    // --- Selection, standby, acts -----------------------------------------------------------
    virtual void standby() = 0;
    // The selection one cue up or down; with `standby` the new cue goes in standby.
    virtual void selectPrevious(bool standby) = 0;
    virtual void selectNext(bool standby) = 0;
    virtual void nextAct() = 0;
    virtual void restartShow() = 0;

    // --- Audio players ----------------------------------------------------------------------
    virtual void pauseAllPlayers() = 0;
    virtual void resumeAllPlayers() = 0;
    virtual void stopAllPlayers() = 0;
    virtual void fadeAllPlayers(int seconds) = 0;
    // Every running fade jumps to its end.
    virtual void completeFades() = 0;
};

// The program's operations, installed by start-up; until then a face that does nothing.
ControlOperations &controlOperations();
// Installs the program's operations (not owned); nullptr goes back to doing nothing.
void setControlOperations(ControlOperations *operations);

} // namespace kvx
