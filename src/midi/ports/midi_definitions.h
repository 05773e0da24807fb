#pragma once
// The display names of MIDI numbers: controllers (0..127), status bytes (128..255) and
// notes (0..127, "C-2" .. "G8", middle C = "C3"). Built once, read-only; any thread.
#include <QString>

namespace kvx::MIDIDefinitions {

// Empty for numbers outside the table and for unnamed controllers.
const QString &controllerName(int number);
const QString &statusName(int status);
const QString &noteName(int note);

} // namespace kvx::MIDIDefinitions
