#pragma once
// Binds a machine link and an OSC input to a cue list, its operator and its trigger
// lists: what arrives acts through their operations, and their GO, stop, restart and list
// moves go out on the link. UI thread only.
#include <functional>

namespace kvx {

class AudioControl;
class ControlSurfaceBridge;
class MidiOut;
class OscDispatch;
class CueList;
class CueListOperator;
class MachineLink;
class OscLink;
class RemoteServer;
class TriggerLists;

void bindNetworkToCueList(MachineLink &link, OscLink &osc, CueList &list, CueListOperator &op,
                          TriggerLists &triggers);

// The remote app hears of every move of the trigger lists' markers.
void bindRemoteServer(RemoteServer &server, TriggerLists &triggers);

// The surface's master keys act on the cue list; the cue list forces full feedback.
void bindControlSurface(ControlSurfaceBridge &bridge, CueList &list, CueListOperator &op);

// The OSC input's player, fade, system level and notes-off commands reach the audio
// control (fetched when a message arrives: the audio system starts after the network) and
// the MIDI output.
void bindOscAudio(OscDispatch &dispatch, std::function<AudioControl &()> audio, MidiOut &midi);

// True when this machine is the link's master.
bool isLinkMaster(const MachineLink &link);

} // namespace kvx
