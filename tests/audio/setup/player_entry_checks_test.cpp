// An entry checked against its file, its markers rescaled to a new rate, the waveform
// editor's markers spread to a cue's players, and the routing text of an entry.
#include "audio/control/player_entry.h"
#include "audio/setup/player_entry_checks.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/run_program.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// Checks entries against real WAV files and the routing text against a small show. Rescaling needs
// no show and is tested from a table alone; the other tests share a fixture with one entry column,
// two buses and a named group. Markers travel from the work entry at player 0, column 0 to the
// players of a column, and each entry is then checked against the length of its own file. The
// steps of that test build on each other: ends and loops are spread over entries already changed
// by the steps before.
TEST(EntryMarkers, RescaleRoundsToTheNearestFrameAndSkipsBadRates)
{
    struct Case
    {
        int32_t oldRate, newRate, start, end, loopStart, loopEnd;
        int32_t start2, end2, loopStart2, loopEnd2;
    };
    // With 44100 to 48000, frame 12345 becomes 12345 * 48000 / 44100 = 13436.73, so 13437. Halving
    // 1, 3, 5 and 7 gives 0.5, 1.5, 2.5 and 3.5, which end as 0, 2, 2 and 4. A zero or negative
    // rate leaves the markers as they are.
    for (const Case &c : {
             Case { 44100, 48000, 12345, 0, 0, 0, 13437, 0, 0, 0 },
             Case { 44100, 48000, 0, 12345, 441, 44100, 0, 13437, 480, 48000 },
             Case { 48000, 44100, 1, 3, 0, 0, 1, 3, 0, 0 }, // 0.91875 and 2.75625
             Case { 2, 1, 1, 3, 5, 7, 0, 2, 2, 4 }, // halves go to the even neighbour
             Case { 0, 48000, 100, 200, 0, 0, 100, 200, 0, 0 }, // no old rate: unchanged
             Case { 44100, 0, 100, 200, 0, 0, 100, 200, 0, 0 },
             Case { 44100, -1, 100, 200, 0, 0, 100, 200, 0, 0 },
         }) {
        // A fresh entry for each case, so no marker carries over from the one before.
        PlayerEntry e;
        e.sampleRate = c.oldRate;
        e.startMarker = c.start;
        e.endMarker = c.end;
        e.loop1Start = c.loopStart;
        e.loop1End = c.loopEnd;
        e.loop2Start = 999;
        PlayerEntryChecks::rescaleEntryMarkers(e, c.newRate);
        EXPECT_EQ(e.startMarker, c.start2) << c.oldRate << "->" << c.newRate;
        EXPECT_EQ(e.endMarker, c.end2);
        EXPECT_EQ(e.loop1Start, c.loopStart2);
        EXPECT_EQ(e.loop1End, c.loopEnd2);
        EXPECT_EQ(e.loop2Start, 999); // loop 2 is not rescaled
        EXPECT_EQ(e.sampleRate, c.oldRate); // the caller stores the new rate
    }
}

class EntryChecks : public ::testing::Test
{
public:
    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        // Cues 1 and 2 exist, but only cue 1 gets a column; cue 2 stands for a cue without audio.
        show.cueArray.resize(3);
        show.playerEntries.redim(kShowPlayers, 1);
        show.cueArray[1].playerColumn = 1;
        // Slot 0 is not a bus, so three slots hold buses 1 and 2 with mono outputs 1 to 4. Patches
        // beyond these are used to test the limits.
        show.busMap.resize(3);
        for (int b = 1; b <= 2; ++b) {
            show.busMap[size_t(b)].busName = QStringLiteral("Bus %1").arg(b);
            show.busMap[size_t(b)].leftName = QStringLiteral("L%1").arg(b);
            show.busMap[size_t(b)].rightName = QStringLiteral("R%1").arg(b);
        }
        show.routingGroups.resize(3);
        show.routingGroups[2].groupName = QStringLiteral("Band");
    }
    // An 8 kHz mono WAV made by sox.
    QString wav(const QString &name, const char *seconds)
    {
        // The path comes back only if sox succeeded, otherwise an empty string, so callers must
        // check it before use. At 8000 frames a second, "0.05" gives 400 frames.
        const QString path = dir.filePath(name);
        return runProgram("sox",
                          { "-n", "-r", "8000", "-c", "1", "-b", "16", path, "synth", seconds,
                            "sine", "440" })
            ? path
            : QString();
    }
    // Leaves markers, loops and action at their defaults and returns the table's own entry, so a
    // caller can set one more field in the same statement.
    PlayerEntry &put(int player, const QString &path)
    {
        PlayerEntry &e = show.playerEntries.entry(player, 1);
        e.fileName = QStringLiteral("f.wav");
        e.filePath = path;
        e.inUse = -1;
        return e;
    }

    QTemporaryDir dir;
    ShowData show;
    // Built from show, so it must be declared after it: members are initialised in the order of
    // declaration.
    PlayerEntryChecks checks { show, kShowPlayers };
};

TEST_F(EntryChecks, RoutingTextNamesTheOutputAnEntryPlaysOn)
{
    // The three fixed values go into the player's default routing, the next three into the entry
    // itself. With fixed at -1 the default routing decides and the entry's own routing is ignored.
    // Mono patches count sides: 3 is the left of bus 2, 2 the right of bus 1, and 5 would need a
    // bus 3.
    struct Case
    {
        const char *what;
        int16_t fixed, fixedType, fixedPatch, type, patch, group;
        const char *text;
    };
    for (const Case &c : {
             Case { "bus", 0, 0, 0, 0, 2, 0, "Bus 2" },
             Case { "bus beyond the map", 0, 0, 0, 0, 3, 0, "OUT" },
             Case { "bus 0", 0, 0, 0, 0, 0, 0, "OUT" },
             Case { "mono odd is a left side", 0, 0, 0, 1, 3, 0, "L2" },
             Case { "mono even is a right side", 0, 0, 0, 1, 2, 0, "R1" },
             Case { "mono beyond", 0, 0, 0, 1, 5, 0, "OUT" },
             Case { "fixed mono 3 wins", -1, 1, 3, 0, 1, 0, "L2" },
             Case { "multi without group", 0, 0, 0, 2, 0, 0, "Multi" },
             Case { "multi group 2", 0, 0, 0, 2, 0, 2, "Band" },
             Case { "multi group beyond", 0, 0, 0, 2, 0, 9, "OUT" },
             Case { "fixed multi takes its patch as group", -1, 2, 2, 0, 1, 0, "Band" },
             Case { "unknown type", 0, 0, 0, 7, 1, 0, "OUT" },
         }) {
        // The default routing of player 4, the player whose entry is set below. Every field a case
        // depends on is written anew, since both records live on through the loop.
        DefaultRouting &d = show.defaultRouting[4];
        d.fixed = c.fixed;
        d.routingType = c.fixedType;
        d.patch = c.fixedPatch;
        PlayerEntry &e = show.playerEntries.entry(4, 1);
        e.routingType = c.type;
        e.patch = c.patch;
        e.routingGroup = c.group;
        EXPECT_EQ(checks.routingText(4, 1), QLatin1String(c.text)) << c.what;
        // The free function takes the cue before the player, the member above the player first.
        EXPECT_EQ(routingText(show, 1, 4), QLatin1String(c.text)) << c.what;
    }
    // Neither a cue without a column nor an index past the cue list gives "OUT"; both give an
    // empty text.
    EXPECT_EQ(routingText(show, 2, 4), QString()); // a cue without audio
    EXPECT_EQ(routingText(show, 9, 4), QString());
}

TEST_F(EntryChecks, MarkersSpreadToPlayingEntriesAndEveryEntryIsRechecked)
{
    const QString longer = wav("long.wav", "1"); // 8000 frames
    const QString shorter = wav("short.wav", "0.05"); // 400 frames
    ASSERT_FALSE(longer.isEmpty() || shorter.isEmpty());
    // The work entry, whose values the three apply calls copy to the players.
    PlayerEntry &work = show.playerEntries.entry(0, 0);
    work.startMarker = 500;
    work.endMarker = 4000;
    work.trimmed = -1;
    work.loop1Enabled = -1;
    work.loop1Start = 100;
    work.loop1End = 6000;
    work.loop2Start = 50;

    put(2, longer).startMarker = 7; // the source player
    put(3, longer);
    put(4, shorter);
    put(5, longer).action = 2; // a fade keeps its own markers
    put(6, QString()); // a file name without a file: copied, nothing to check against

    const PlayerEntryTable &t = show.playerEntries;
    checks.applyStartToAllPlayers(2, 1);
    EXPECT_EQ(t.at(2, 1).startMarker, 7);
    // Its end marker was 0, and the check turns that into the length of the file.
    EXPECT_EQ(t.at(2, 1).endMarker, 8000); // re-checked though not copied
    EXPECT_EQ(t.at(3, 1).startMarker, 500);
    EXPECT_EQ(t.at(3, 1).trimmed, -1);
    // Start 500 was copied, but the file has 400 frames, so the check puts it back to 0.
    EXPECT_EQ(t.at(4, 1).startMarker, 0); // beyond the shorter file
    EXPECT_EQ(t.at(5, 1).startMarker, 0);
    EXPECT_EQ(t.at(5, 1).trimmed, 0);
    // Without a path there is no length to compare with, so the copied value stays.
    EXPECT_EQ(t.at(6, 1).startMarker, 500);

    checks.applyEndToAllPlayers(2, 1);
    EXPECT_EQ(t.at(3, 1).endMarker, 4000);
    // An end of 4000 is cut to the 400 frames there are, whereas a start beyond the file goes to
    // 0.
    EXPECT_EQ(t.at(4, 1).endMarker, 400);
    EXPECT_EQ(t.at(2, 1).endMarker, 8000);
    EXPECT_EQ(t.at(6, 1).endMarker, 4000);

    checks.applyLoopsToAllPlayers(2, 1);
    EXPECT_EQ(t.at(3, 1).loop1Enabled, -1);
    EXPECT_EQ(t.at(3, 1).loop1End, 6000);
    EXPECT_EQ(t.at(3, 1).loop2Start, 50);
    EXPECT_EQ(t.at(4, 1).loop1Enabled, 0); // its end lay beyond the file
    EXPECT_EQ(t.at(4, 1).loop1End, 0);
    // Frame 100 lies within the 400 frames, so the start survives although the loop is switched
    // off.
    EXPECT_EQ(t.at(4, 1).loop1Start, 100);
    EXPECT_EQ(t.at(5, 1).loop2Start, 0);
    EXPECT_EQ(t.at(2, 1).loop1Enabled, 0);

    // One frame past the end of the 8000-frame file. The check resets it and returns 1; entries
    // outside the table return 0.
    show.playerEntries.entry(3, 1).startMarker = 8001;
    EXPECT_EQ(checks.verifyPlayerEntry(3, 1), 1);
    EXPECT_EQ(t.at(3, 1).startMarker, 0);
    EXPECT_EQ(checks.verifyPlayerEntry(3, 7), 0); // no such column
    EXPECT_EQ(checks.verifyPlayerEntry(70, 1), 0);
}

} // namespace
} // namespace kvx::test
