/*
 * Turns MIDI numbers into display names through three tables of 128 strings. Each lookup builds
 * its table on the first call, and C++ guarantees that this happens once even when threads race
 * for it. Results are references to strings that last until the program shuts down, so callers
 * need not copy them; numbers outside a table share one empty string.
 */
#include "midi/ports/midi_definitions.h"

#include <array>

namespace kvx::MIDIDefinitions {

namespace {

// The lookups return references, so the empty result needs an object that outlives the call; a
// temporary QString would leave the caller with a dangling reference.
const QString kEmpty;

// Starts from 128 empty strings and fills in the known numbers, so one left out, such as 3 or 9,
// keeps an empty name.
std::array<QString, 128> buildControllerNames()
{
    std::array<QString, 128> t;
    const std::pair<int, const char *> named[] = {
        { 0, "Bank Select" },
        { 1, "Modulation" },
        { 2, "Breath Controller" },
        { 4, "Foot Controller" },
        { 5, "Portamento Time" },
        { 6, "Data Entry MSB" },
        { 7, "Channel Volume" },
        { 8, "Balance" },
        { 10, "Pan" },
        { 11, "Expression Controller" },
        { 12, "Effect Control 1" },
        { 13, "Effect Control 2" },
        { 16, "General Purpose Controller 1" },
        { 17, "General Purpose Controller 2" },
        { 18, "General Purpose Controller 3" },
        { 19, "General Purpose Controller 4" },
        { 32, "LSB For Bank Select" },
        { 33, "LSB For Modulation Wheel" },
        { 34, "LSB For Breath Controller" },
        { 35, "LSB For Controller 3" },
        { 36, "LSB For Foot Controller" },
        { 37, "LSB For Portamento Time" },
        { 38, "LSB For Data Entry" },
        { 39, "LSB For Channel Volume" },
        { 40, "LSB For Balance" },
        { 41, "LSB For Controller 9" },
        { 42, "LSB For Pan" },
        { 43, "LSB For Expression" },
        { 44, "LSB For Effect Control 1" },
        { 45, "LSB For Effect Control 2" },
        { 46, "LSB For Control 14" },
        { 47, "LSB For Control 15" },
        { 48, "LSB For General Purpose Controller 1" },
        { 49, "LSB For General Purpose Controller 2" },
        { 50, "LSB For General Purpose Controller 3" },
        { 51, "LSB For General Purpose Controller 4" },
        { 64, "Sustain Pedal On/Off" },
        { 65, "Portamento On/Off" },
        { 66, "Sustenuto On/Off" },
        { 67, "Soft Pedal On/Off" },
        { 68, "Legato Footswitch" },
        { 69, "Hold 2" },
        { 70, "Sound Variation" },
        { 71, "Timbre/Harmonic Intensity" },
        { 72, "Release Time" },
        { 73, "Attack Time" },
        { 74, "Brightness/Filter" },
        { 75, "Decay Time" },
        { 76, "Vibrato Rate" },
        { 77, "Vibrato Depth" },
        { 78, "Vibrato Delay" },
        { 79, "Sound Controller 10" },
        { 80, "General Purpose Controller 5" },
        { 81, "General Purpose Controller 6" },
        { 82, "General Purpose Controller 7" },
        { 83, "General Purpose Controller 8" },
        { 84, "Portamento Control" },
        { 91, "FX 1 Depth (Reverb)" },
        { 92, "FX 2 Depth (Tremolo)" },
        { 93, "FX 3 Depth (Chorus)" },
        { 94, "FX 4 Depth (Celeste)" },
        { 95, "FX 5 Depth (Phaser)" },
        { 96, "Data Increment (Data Entry +1)" },
        { 97, "Data Decrement (Data Entry -1)" },
        { 98, "NRPN - LSB" },
        { 99, "NRPN - MSB" },
        { 100, "RPN - LSB" },
        { 101, "RPN - MSB" },
        { 120, "All Sound Off" },
        { 121, "Reset All Controllers" },
        { 122, "Local Control On/Off" },
        { 123, "All Notes Off" },
        { 124, "Omni Mode Off" },
        { 125, "Omni Mode On" },
        { 126, "Poly Mode On/Off" },
        { 127, "Poly Mode On" },
    };
    for (const auto &[n, name] : named)
        t[size_t(n)] = QLatin1String(name);
    // Controllers 32..63 carry the low bytes of 0..31, hence the 32 taken off: 52 reads LSB For
    // Control 20 and 63 reads LSB For Control 31.
    for (int n = 52; n <= 63; ++n)
        t[size_t(n)] = QStringLiteral("LSB For Control %1").arg(n - 32);
    return t;
}

std::array<QString, 128> buildStatusNames()
{
    std::array<QString, 128> t;
    const char *kinds[] = { "Note Off",       "Note On",        "Polyphonic Aftertouch",
                            "Control Change", "Program Change", "Channel Aftertouch",
                            "Pitch Bend" };
    // A channel message has its kind in the high four bits and its channel in the low four, so 16
    // neighbouring entries share a name. Status 147 is entry 147 - 128 = 19, and 19 / 16 = 1 gives
    // Note On.
    for (int s = 0; s < 7 * 16; ++s)
        t[size_t(s)] = QLatin1String(kinds[s / 16]);
    // The position in this list is the status byte less 240, so the Reserved entries hold places:
    // without them the names that follow would slide. Status 248 takes entry 8, Timing Clock.
    const char *system[] = { "System Exclusive",
                             "MIDI Time Code Qtr Frame",
                             "Song Position Pointer",
                             "Song Select (Song #)",
                             "Reserved",
                             "Reserved",
                             "Tune Request",
                             "End of SysEx",
                             "Timing Clock",
                             "Reserved",
                             "Start",
                             "Continue",
                             "Stop",
                             "Reserved",
                             "Active Sensing",
                             "System Reset" };
    for (int s = 0; s < 16; ++s)
        t[size_t(112 + s)] = QLatin1String(system[s]);
    return t;
}

std::array<QString, 128> buildNoteNames()
{
    std::array<QString, 128> t;
    const char *letters[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // Twelve notes make an octave, and the numbering starts at octave -2: note 70 has 70 % 12 = 10
    // for A# and 70 / 12 - 2 = 3, giving A#3.
    for (int n = 0; n < 128; ++n)
        t[size_t(n)] = QLatin1String(letters[n % 12]) + QString::number(n / 12 - 2);
    return t;
}

} // namespace

const QString &controllerName(int number)
{
    static const auto table = buildControllerNames();
    // The range test has to come before the index, as a negative number cast to size_t would
    // become huge.
    return number >= 0 && number < 128 ? table[size_t(number)] : kEmpty;
}

// Takes the whole status byte, channel included; data bytes, which are below 128, get the empty
// string.
const QString &statusName(int status)
{
    static const auto table = buildStatusNames();
    return status >= 128 && status < 256 ? table[size_t(status - 128)] : kEmpty;
}

const QString &noteName(int note)
{
    static const auto table = buildNoteNames();
    return note >= 0 && note < 128 ? table[size_t(note)] : kEmpty;
}

} // namespace kvx::MIDIDefinitions
