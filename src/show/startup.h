#pragma once
// The new-show state of the show data: what program start, New Show, New Cuelist and
// Close Show put into the show's arrays and records. Data only: closing ports, restarting
// the audio engine and refreshing windows are the callers' business. UI thread.
#include "show/show_data.h"

namespace kvx::Startup {

// The cues, events, hot-cue pages, sequences, triggers, command slots and player entries
// of an empty show; clears showSavedOnce. `useDefaultTemplate` puts the help text into the
// header cue's notes. Empties timecodeTable: the caller re-sorts the timecode clock.
void initShowData(ShowData &show, bool useDefaultTemplate);
// Hot-cue pages 1..5 and their names (part of initShowData).
void initStaticPages(ShowData &show);
// The program half of a new show: MIDI names and options, hot-cue window size, port
// settings, serial and network tables, key-zone names, favourites, keyword rules, the
// show's audio defaults and the media flags.
void initProgramData(ShowData &show);
void initMidiChannelNames(ShowData &show);
void initHotButtonLayout(ShowData &show);
void initDeviceTables(ShowData &show);
// The data half of the audio system's new-show defaults: routing group 0, the default
// routing and name of every player and the media export defaults. The audio system maps
// its primary output afterwards.
void initShowAudioData(ShowData &show);
// The tables the audio system sizes when it starts: no buses, no output devices, a
// default routing and a name slot for players 0..64.
void initAudioTables(ShowData &show);

// New Cuelist: initShowData alone.
void resetShowData(ShowData &show, bool useDefaultTemplate);
// New Show and Close Show: initShowData, initProgramData and, once the caller has closed
// the serial ports and network connections, the device tables again.
void resetNewShow(ShowData &show, bool useDefaultTemplate);
// A brand-new show as the program has it right after start-up.
void initNewProgramShow(ShowData &show, bool useDefaultTemplate);

// The header cue's notes when the default template is on (five lines joined by CR LF).
QString defaultTemplateNotes();

} // namespace kvx::Startup
