#pragma once
// Binds a machine link and an OSC input to the control operations, the cue list and the
// trigger lists: what arrives acts through the control operations (the cue list answers
// name queries), and the cue list's GO, stop, restart and list moves go out on the link.
// UI thread only.
#include <functional>

namespace kvx {

class AudioControl;
class ControlSurfaceBridge;
class MidiOut;
class OscDispatch;
class CueList;
class ControlOperations;
class MachineLink;
class OscLink;
class RemoteServer;
class TriggerLists;

void bindNetworkToCueList(MachineLink &link, OscLink &osc, CueList &list,
                          ControlOperations &control, TriggerLists &triggers);

// The remote app hears of every move of the trigger lists' markers.
void bindRemoteServer(RemoteServer &server, TriggerLists &triggers);

// The surface's master keys act through the control operations; the cue list forces full
// feedback.
void bindControlSurface(ControlSurfaceBridge &bridge, CueList &list, ControlOperations &control);

// The OSC input's single-player, system level and notes-off commands reach the audio
// control (fetched when a message arrives: the audio system starts after the network) and
// the MIDI output.
void bindOscAudio(OscDispatch &dispatch, std::function<AudioControl &()> audio, MidiOut &midi);

// True when this machine is the link's master.
bool isLinkMaster(const MachineLink &link);

} // namespace kvx
