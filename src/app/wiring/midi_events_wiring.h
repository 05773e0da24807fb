#pragma once
// Plugs the cue MIDI events into the program: the service window `MIDIControl` loaded
// hidden at start-up, the cue list's fire and refresh hooks, the menu commands "MIDI
// Command", "Keyzone Explorer" and "Replicate MIDI Mixer PC", the favourites and key-zone
// windows and the colour theme. UI thread only.
namespace kvx {

struct StartupServices;
class KeyZoneWindow;
class MidiControlWindow;
class MidiFavouritesWindow;
class MidiMixerWindow;

void wireMidiEventsModule(StartupServices &services);

// The start-up's loading of `MIDIControl`: hooks, editor load (reopens the outputs),
// menu commands. Safe to run once.
void loadMidiControl();

// Device_Update, then UpdateMIDI, once the editor is loaded: its device list and rows
// follow the channel names of a show just opened or of an accepted MIDI Output Setup.
void refreshMidiEditorDevices();

// The editor window, created (hidden) on first use.
MidiControlWindow &midiControlWindow();
// KVX.showMidiMixer: the display-only channel mixer, created on first use.
MidiMixerWindow &showMidiMixer();
// showMidiFavourites: a new favourites window for the editor (1) or the sequence dialog (2).
MidiFavouritesWindow &showMidiFavourites(int calledFrom);
// The key-zone explorer's window, created on first use (not shown).
KeyZoneWindow &keyZoneWindow();

// The menu commands.
void mnuControl_Click();
void mnuKeyzone_Click();

} // namespace kvx
