// The controller, status and note name tables.
#include "midi/events/midi_definitions.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// Builds the three MIDI name tables and compares chosen entries, many of them at the edge of a
// range, with the names expected there. The build calls come before the lookups, and each size is
// asserted before indexing, so a short table ends the test instead of being read past its end.
TEST(MidiDefinitions, TablesHoldTheNamesAtTheirNumbers)
{
    MIDIDefinitions::buildNoteNames();
    MIDIDefinitions::buildStatusNames();
    MIDIDefinitions::buildControllerNames();
    // A copy, so that the check after the second build compares with the first result and not with
    // the same table.
    const std::vector<QString> notes = noteNames();
    ASSERT_EQ(notes.size(), 129u);
    // The octave is the number / 12 - 2: 60 gives C3, and 127 gives octave 8 with remainder 7,
    // which is G8.
    const std::pair<int, const char *> noteCases[]
        = { { 0, "C-2" },  { 11, "B-2" }, { 12, "C-1" }, { 24, "C0" },  { 60, "C3" },
            { 61, "C#3" }, { 119, "B7" }, { 120, "C8" }, { 127, "G8" }, { 128, "" } };
    for (const auto &[n, name] : noteCases)
        EXPECT_EQ(notes[std::size_t(n)], QLatin1String(name)) << n;

    const std::vector<QString> &status = statusNames();
    ASSERT_EQ(status.size(), 257u);
    // Below 240 a name covers sixteen numbers, one per channel: Note Off runs from 128 to 143.
    const std::pair<int, const char *> statusCases[] = {
        { 127, "" },
        { 128, "Note Off" },
        { 143, "Note Off" },
        { 159, "Note On" },
        { 160, "Polyphonic Aftertouch" },
        { 208, "Channel Aftertouch" },
        { 239, "Pitch Bend" },
        { 240, "System Exclusive" },
        { 243, "Song Select (Song #)" },
        { 244, "Reserved" },
        { 245, "Reserved" },
        { 249, "Reserved" },
        { 253, "Reserved" },
        { 255, "System Reset" },
        { 256, "" },
    };
    for (const auto &[n, name] : statusCases)
        EXPECT_EQ(status[std::size_t(n)], QLatin1String(name)) << n;

    const std::vector<QString> &ctl = controllerNames();
    ASSERT_EQ(ctl.size(), 129u);
    // The LSB names sit 32 above their control, so 52 belongs to 20 and 63 to 31.
    const std::pair<int, const char *> ctlCases[] = {
        { 0, "Bank Select" },
        { 3, "" },
        { 52, "LSB For Control 20" },
        { 57, "LSB For Control 25" },
        { 63, "LSB For Control 31" },
        { 66, "Sustenuto On/Off" },
        { 90, "" },
        { 119, "" },
        { 127, "Poly Mode On" },
        { 128, "" },
    };
    for (const auto &[n, name] : ctlCases)
        EXPECT_EQ(ctl[std::size_t(n)], QLatin1String(name)) << n;

    // Building again gives the same tables.
    MIDIDefinitions::buildNoteNames();
    EXPECT_EQ(noteNames(), notes);
}

} // namespace
} // namespace kvx::test
