/*
 * Maps between command codes, list positions and the texts shown for stored events, all from one
 * fixed table. A row's index is the position the editor works with, while events store the
 * three-letter code, so posToCode and codeToPos translate on the way in and out. displayText
 * builds the text for one event, and codeToName applies it to an event in a slot after checking
 * the indices against eventCount.
 */
#include "triggers/system_command_table.h"

#include "platform/numeric/numeric.h"

#include <array>

namespace kvx::syscommand {

namespace {

// Row order is the order of the command list, and commandListNames and posToCode must agree on it;
// stored events carry codes and do not depend on it. Trailing spaces in the third column separate
// the text from the numbers displayText appends. The array size is fixed: a row too many does not
// compile, but a row too few does and leaves null pointers at the end.
const std::array<CommandRow, kCommandCount> kTable { {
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
    { "SIP", "Set Internal Time Position", "Set Internal Time " },
    { "SIT", "Start Internal Timer", "Start Internal Timer" },
    { "PIT", "Stop Internal Timer", "Stop Internal Timer" },
    { "DGC", "Disable Gameport Control", "Disable Gameport Control" },
    { "EGC", "Enable Gameport Control", "Enable Gameport Control" },
    { "LKS", "Lock System", "Lock System" },
    { "GHP", "Go to Hot Cues Page", "Go to Hot Cues Page " },
    { "ATM", "Advance Trigger List Marker", "Advance Trigger List " },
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
    { "EWP", "Enable WavPlayer", "Enable WavPlayer " },
    { "DWP", "Disable WavPlayer", "Disable WavPlayer " },
    { "VSI", "Validate Show Integrity", "Validate Show Integrity" },
    { "DMO", "Disable MIDI Output", "Disable MIDI Output" },
    { "EMO", "Enable MIDI Output", "Enable MIDI Output" },
    { "DSO", "Disable Serial/Network Output", "Disable Serial/Network Output" },
    { "ESO", "Enable Serial/Network Output", "Enable Serial/Network Output" },
} };

int findCode(const QString &code)
{
    for (int i = 0; i < kCommandCount; ++i) {
        if (code == QLatin1String(kTable[size_t(i)].code))
            return i;
    }
    // Kept apart from position 0, which is a real command, so that displayText can tell an unknown
    // code from RMC.
    return -1;
}

} // namespace

const CommandRow &commandRow(int pos)
{
    // The index is not checked here, unlike in posToCode; the caller must keep it within 0..39.
    return kTable[size_t(pos)];
}

QStringList commandListNames()
{
    QStringList names;
    for (const CommandRow &row : kTable)
        names << QString::fromLatin1(row.listName);
    return names;
}

int codeToPos(const QString &code)
{
    const int pos = findCode(code);
    // An unknown code gives the same answer as RMC, so the result alone does not show whether the
    // code exists.
    return pos < 0 ? 0 : pos;
}

QString posToCode(int pos)
{
    if (pos < 0 || pos >= kCommandCount)
        return {};
    return QString::fromLatin1(kTable[size_t(pos)].code);
}

QString displayText(const QString &code, int int1, int int2, int int3, int int4)
{
    const int pos = findCode(code);
    if (pos < 0)
        return {};
    const QString text = QString::fromLatin1(kTable[size_t(pos)].displayText);
    // The four numbers are hours, minutes, seconds and hundredths: 10, 20, 30 and 40 give "Set
    // Internal Time 10:20:30.40".
    if (code == QLatin1String("SIP")) {
        using numeric::formatTwoDigits;
        return text + formatTwoDigits(int1) + u':' + formatTwoDigits(int2) + u':'
            + formatTwoDigits(int3) + u'.' + formatTwoDigits(int4);
    }
    // These rows end in a space, so GHP with 3 gives "Go to Hot Cues Page 3".
    if (code == QLatin1String("GHP") || code == QLatin1String("EWP")
        || code == QLatin1String("DWP"))
        return text + QString::number(int1);
    // With 2 and 5 the text is "Advance Trigger List 2 Marker 5".
    if (code == QLatin1String("ATM"))
        return text + QString::number(int1) + QStringLiteral(" Marker ") + QString::number(int2);
    return text;
}

int eventCount(const CommandEventSlot &slot)
{
    // Element 0 holds the free marker or an empty text and events start at 1, so with a lower
    // bound of 0 the upper bound is also the count: bounds 0..3 hold events 1, 2 and 3. Another
    // lower bound breaks that rule, and the slot counts as empty.
    if (slot.code.lowerBound() != 0)
        return 0;
    const int n = slot.code.upperBound();
    // The six arrays travel together; a slot read from a damaged file may not, so only
    // events every array holds count.
    for (const int u : { slot.int1.upperBound(), slot.int2.upperBound(), slot.int3.upperBound(),
                         slot.int4.upperBound(), slot.dataString.upperBound() }) {
        if (u < n)
            return std::max(0, u);
    }
    for (const int l : { slot.int1.lowerBound(), slot.int2.lowerBound(), slot.int3.lowerBound(),
                         slot.int4.lowerBound(), slot.dataString.lowerBound() }) {
        if (l != 0)
            return 0;
    }
    // A negative upper bound counts as no events.
    return std::max(0, n);
}

QString codeToName(const std::vector<CommandEventSlot> &slotArray, int commandEntry, int commandNum)
{
    if (commandEntry < 0 || size_t(commandEntry) >= slotArray.size())
        return {};
    const CommandEventSlot &slot = slotArray[size_t(commandEntry)];
    // Event 0 is refused because that element is the marker, not a command.
    if (commandNum < 1 || commandNum > eventCount(slot))
        return {};
    return displayText(slot.code[commandNum], slot.int1[commandNum], slot.int2[commandNum],
                       slot.int3[commandNum], slot.int4[commandNum]);
}

} // namespace kvx::syscommand
