#pragma once
// What incoming MIDI reaches in modules that may not exist yet: the timecode clock, the
// live-mixer remote control, the timeline, the audio players, the trigger lists, the cue
// editor's and sequence editor's capture, the monitor window. The cue-control keys and the
// player commands start out calling the control operations (a test may listen in instead).
// An empty hook is passed over (a query then answers false); the program wires each one
// but those whose comment says "optional:" and why.
// Filled on the UI thread; called on the UI thread only.
#include <QString>

#include <functional>

namespace kvx {

struct MidiInHooks
{
    using Action = std::function<void()>;
    using Query = std::function<bool()>;
    using ListAction = std::function<void(int list)>;

    // --- Takers of the cue-control input ------------------------------------------------
    Query midiCaptureActive; // the cue editor listens for a trigger
    std::function<void(int kind, int number)> editMidiCapture; // Edit.midiCapture
    Query seqRecording; // the sequence editor records
    std::function<void(int status, int data1, int data2, int timeStampMs)> recIncoming;
    // MIDIControllerMap.captureMidiControl (kind 2 note on, 3 program change). optional: the
    // controller map window sets it while it is open, the only time it captures.
    std::function<void(int kind, int number)> captureMidiControl;
    // midiMonitor.receiveInput
    std::function<void(int status, int data1, int data2, const QString &sysexText,
                       const QString &timestampText)>
        monitorInput;

    // --- Timecode clock and live mixer -------------------------------------------------------
    std::function<void(int data)> qframe; // timecode.qframe
    std::function<void(const QString &hours, const QString &minutes, const QString &seconds,
                       const QString &frames)>
        fframe; // timecode.fframe
    std::function<void(int status, int data1, int data2)> receiveControllerMessage;

    // --- Cue-control keys (the control operations by default) ----------------------------
    Action stopKey; // one stage of the stop
    Action backKey; // one back step
    std::function<void(bool standby)> highlightPrev;
    std::function<void(bool standby)> highlightNext;
    Action restartShow;
    Action nextAct;

    // --- Audio players (the control operations by default) ---------------------------
    Action pauseAllPlayers;
    Action resumeAllPlayers;
    Action stopAllPlayers;
    std::function<void(int seconds)> fadeAllPlayers;

    // --- External trigger lists 1..4 -------------------------------------------------------------
    ListAction fireTrigger;
    ListAction prevPosition;
    ListAction nextPosition;

    // --- Cue timeline ----------------------------------------------------------------------
    Action timelineStopPlayback;
    Action timelineStartPlayback;
    Action timelineRestart;
};

} // namespace kvx
