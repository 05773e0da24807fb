#pragma once
// The display names beside raw MIDI numbers: controller numbers, status bytes and note
// numbers (`MIDIDefinitions`). Each builder replaces its whole table, so building again
// gives the same table. UI thread only.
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

// The name of one note 0..127, without a table.
QString noteName(int note);

} // namespace kvx
