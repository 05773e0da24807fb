// The command catalogue: every code's list position and name, and the texts that show a
// stored event.
#include "triggers/system_command_table.h"

#include <gtest/gtest.h>

namespace kvx {
namespace {

using namespace syscommand;

// One command as the catalogue should present it. The row's index in kRows is the expected list
// position, so the order of the rows is itself under test.
struct Row
{
    const char *code;
    const char *listName;
    const char *display; // of an event with int1..int4 = 1, 2, 3, 4
};

// Positions run from 0 for RMC to 39 for ESO. The two texts differ where the display adds
// parameters (SIP, GHP, ATM, EWP, DWP) and for MAA, which has its own display wording. A row
// inserted in the middle shifts the expected position of those after it.
const Row kRows[] = {
    { "RMC", "Reset Main Cuelist", "Reset Main Cuelist" },
    { "RTL", "Reset Trigger Lists", "Reset Trigger Lists" },
    { "GTL", "GO! Trigger List", "GO! Trigger List" },
    { "SAP", "Stop All Audio Players", "Stop All Audio Players" },
    { "PAP", "Pause All Audio Players", "Pause All Audio Players" },
    { "RAP", "Resume All Audio Players", "Resume All Audio Players" },
    { "FAA", "Fade Out All Audio", "Fade Out All Audio" },
    { "MAA", "Mute Audio", "Mute All Audio" },
    { "UMA", "Un-Mute Audio", "Un-Mute Audio" },
    { "DIM", "Disable Incoming Triggers", "Disable Incoming Triggers" },
    { "EIM", "Enable Incoming Triggers", "Enable Incoming Triggers" },
    { "MTC", "Set Timecode Source MTC", "Set Timecode Source MTC" },
    { "INT", "Set Timecode Source INT", "Set Timecode Source INT" },
    { "CLK", "Set Timecode Source CLK", "Set Timecode Source CLK" },
    { "SIP", "Set Internal Time Position", "Set Internal Time 01:02:03.04" },
    { "SIT", "Start Internal Timer", "Start Internal Timer" },
    { "PIT", "Stop Internal Timer", "Stop Internal Timer" },
    { "DGC", "Disable Gameport Control", "Disable Gameport Control" },
    { "EGC", "Enable Gameport Control", "Enable Gameport Control" },
    { "LKS", "Lock System", "Lock System" },
    { "GHP", "Go to Hot Cues Page", "Go to Hot Cues Page 1" },
    { "ATM", "Advance Trigger List Marker", "Advance Trigger List 1 Marker 2" },
    { "WSO", "Write Show Operations Log", "Write Show Operations Log" },
    { "SSO", "Save Show Operations Log", "Save Show Operations Log" },
    { "AUT", "Append User Text to Op Log", "Append User Text to Op Log" },
    { "SAA", "Stop Everything", "Stop Everything" },
    { "SCA", "Stop Cuelist Autolink", "Stop Cuelist Autolink" },
    { "SMS", "Stop MIDI Sequences", "Stop MIDI Sequences" },
    { "PBP", "Pre-Buffer Available Players", "Pre-Buffer Available Players" },
    { "SPP", "Start Players from Timeline Position", "Start Players from Timeline Position" },
    { "STP", "Start Timeline Playback if Visible", "Start Timeline Playback if Visible" },
    { "DCR", "Disable External Trigger Cue Regions", "Disable External Trigger Cue Regions" },
    { "ECR", "Enable External Trigger Cue Regions", "Enable External Trigger Cue Regions" },
    { "EWP", "Enable WavPlayer", "Enable WavPlayer 1" },
    { "DWP", "Disable WavPlayer", "Disable WavPlayer 1" },
    { "VSI", "Validate Show Integrity", "Validate Show Integrity" },
    { "DMO", "Disable MIDI Output", "Disable MIDI Output" },
    { "EMO", "Enable MIDI Output", "Enable MIDI Output" },
    { "DSO", "Disable Serial/Network Output", "Disable Serial/Network Output" },
    { "ESO", "Enable Serial/Network Output", "Enable Serial/Network Output" },
};

TEST(SystemCommandTable, EveryCodeMapsToItsPositionNameAndBack)
{
    // A command added to the catalogue without a row here stops the build, so the loop cannot pass
    // over it unnoticed.
    static_assert(std::size(kRows) == kCommandCount);
    const QStringList names = commandListNames();
    // Asserted rather than expected, because the loop indexes `names` up to kCommandCount - 1.
    ASSERT_EQ(names.size(), kCommandCount);
    for (int pos = 0; pos < kCommandCount; ++pos) {
        const Row &r = kRows[pos];
        SCOPED_TRACE(r.code);
        EXPECT_EQ(codeToPos(QLatin1String(r.code)), pos);
        // The way back is needed as well: codeToPos() answers 0 for RMC and for an unknown code
        // alike, so the check above proves nothing for the first row.
        EXPECT_EQ(posToCode(pos), QLatin1String(r.code));
        EXPECT_EQ(names[pos], QLatin1String(r.listName));
        EXPECT_EQ(displayText(QLatin1String(r.code), 1, 2, 3, 4), QLatin1String(r.display));
    }
}

TEST(SystemCommandTable, UnknownCodesAndPositions)
{
    // 40 is the first position past the end, since the last command sits at 39.
    EXPECT_EQ(posToCode(40), QString());
    EXPECT_EQ(posToCode(-1), QString());
    // An unknown code shows nothing and selects the first row; codes are case-sensitive.
    for (const char *code : { "#KVX_EMPTY#", "", "rmc", "ESO " }) {
        // Nothing is trimmed or folded to upper case: "ESO " with its trailing space is as unknown
        // as "rmc". Position 0 alone does not tell an unknown code from RMC, but the empty display
        // text does.
        EXPECT_EQ(codeToPos(QLatin1String(code)), 0) << code;
        EXPECT_EQ(displayText(QLatin1String(code), 0, 0, 0, 0), QString()) << code;
    }
}

TEST(SystemCommandTable, ParameterTexts)
{
    const QString sip = QStringLiteral("SIP");
    EXPECT_EQ(displayText(sip, 12, 0, 5, 50), QStringLiteral("Set Internal Time 12:00:05.50"));
    // Two digits are a minimum width, not a limit: 123 is shown whole, and -7 becomes "-07" with
    // the sign in front of the padding. Out-of-range values are displayed as stored, not clamped.
    EXPECT_EQ(displayText(sip, 123, -7, 0, 0), QStringLiteral("Set Internal Time 123:-07:00.00"));
    EXPECT_EQ(displayText(QStringLiteral("ATM"), 2, 3, 0, 0),
              QStringLiteral("Advance Trigger List 2 Marker 3"));
    EXPECT_EQ(displayText(QStringLiteral("GHP"), -1, 0, 0, 0),
              QStringLiteral("Go to Hot Cues Page -1"));
    // GTL ignores its number in the display: the 3 passed here does not appear.
    EXPECT_EQ(displayText(QStringLiteral("GTL"), 3, 0, 0, 0), QStringLiteral("GO! Trigger List"));
}

TEST(SystemCommandTable, CodeToNameReadsOnlyEventsTheSlotHas)
{
    // Slot 0 stays blank, slot 1 gets two events, and slot 2 gets an element 0 but no event.
    std::vector<CommandEventSlot> slotArray(3);
    CommandEventSlot &s = slotArray[1];
    // redim(2) gives bounds 0..2, which makes room for events 1 and 2. The six arrays of a slot
    // run in parallel and need the same bounds for an event to be readable.
    for (auto *a : { &s.int1, &s.int2, &s.int3, &s.int4 })
        a->redim(2);
    s.code.redim(2);
    s.dataString.redim(2);
    s.code[1] = QStringLiteral("GHP");
    s.int1[1] = 4;
    s.code[2] = QStringLiteral("MAA");
    // With an upper bound of 0 the slot has no event 1, whatever element 0 contains.
    slotArray[2].code.redim(0);
    slotArray[2].code[0] = QStringLiteral("#KVX_EMPTY#");

    EXPECT_EQ(codeToName(slotArray, 1, 1), QStringLiteral("Go to Hot Cues Page 4"));
    EXPECT_EQ(codeToName(slotArray, 1, 2), QStringLiteral("Mute All Audio"));
    // In turn: element 0, which is not an event; event 3, past the upper bound of 2; a slot
    // without events; slot 3, past the end of the array; and a negative slot. Each must give an
    // empty text instead of an out-of-bounds read.
    for (auto [entry, num] : { std::pair { 1, 0 }, { 1, 3 }, { 2, 1 }, { 3, 1 }, { -1, 1 } })
        EXPECT_EQ(codeToName(slotArray, entry, num), QString()) << entry << "," << num;

    // A slot whose arrays disagree (a damaged file) shows only what all six hold.
    s.int4.redimPreserve(1);
    // int4 now ends at 1 while the other five arrays still reach 2. Event 2 disappears even though
    // the text of MAA uses no number, so the bounds are compared before the code is looked at.
    EXPECT_EQ(codeToName(slotArray, 1, 2), QString());
}

} // namespace
} // namespace kvx
