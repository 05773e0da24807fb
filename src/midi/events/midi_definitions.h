#pragma once
// The display name tables beside raw MIDI numbers that the cue MIDI windows index by
// number: controllers, status bytes and notes (`MIDIDefinitions` builders). The names
// themselves come from the MIDI port module's one set of names. Each builder replaces
// its whole table, so building again gives the same table. UI thread only.
#include "midi/ports/midi_definitions.h"

#include <QString>

#include <vector>

namespace kvx {

// 0..128, entries 0..127 by controller number.
std::vector<QString> &controllerNames();
// 0..256, entries 128..255 by status byte.
std::vector<QString> &statusNames();
// 0..128, entries 0..127 by note number ("C-2" for 0, "C3" for 60).
std::vector<QString> &noteNames();

namespace MIDIDefinitions {
void buildControllerNames();
void buildStatusNames();
void buildNoteNames();
} // namespace MIDIDefinitions

} // namespace kvx
