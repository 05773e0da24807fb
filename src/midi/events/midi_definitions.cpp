#include "midi/events/midi_definitions.h"

#include <array>
#include <utility>

namespace kvx {

std::vector<QString> &controllerNames()
{
    static std::vector<QString> table;
    return table;
}

std::vector<QString> &statusNames()
{
    static std::vector<QString> table;
    return table;
}

std::vector<QString> &noteNames()
{
    static std::vector<QString> table;
    return table;
}

QString noteName(int note)
{
    static const std::array<const char *, 12> letters
        = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    if (note < 0 || note > 127)
        return {};
    return QLatin1String(letters[std::size_t(note % 12)]) + QString::number(note / 12 - 2);
}

namespace MIDIDefinitions {

void buildControllerNames()
{
    static const std::pair<int, const char *> named[] = {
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
    auto &t = controllerNames();
    t.assign(129, QString());
    for (const auto &[number, name] : named)
        t[std::size_t(number)] = QLatin1String(name);
    for (int n = 52; n <= 63; ++n)
        t[std::size_t(n)] = QStringLiteral("LSB For Control %1").arg(n - 32);
}

void buildStatusNames()
{
    static const char *channelKinds[]
        = { "Note Off",       "Note On",        "Polyphonic Aftertouch",
            "Control Change", "Program Change", "Channel Aftertouch",
            "Pitch Bend" };
    static const char *system[] = { "System Exclusive",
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
    auto &t = statusNames();
    t.assign(257, QString());
    for (int status = 128; status < 240; ++status)
        t[std::size_t(status)] = QLatin1String(channelKinds[(status - 128) / 16]);
    for (int status = 240; status <= 255; ++status)
        t[std::size_t(status)] = QLatin1String(system[status - 240]);
}

void buildNoteNames()
{
    auto &t = noteNames();
    t.assign(129, QString());
    for (int note = 0; note <= 127; ++note)
        t[std::size_t(note)] = noteName(note);
}

} // namespace MIDIDefinitions

} // namespace kvx
