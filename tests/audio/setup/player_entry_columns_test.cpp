// A cue's entry column: taken and released, cleared with the cue, and copied when a cue
// or its audio events are pasted, asking before an entry with content is replaced.
#include "audio/setup/player_entry_columns.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

// Exercises the link between a cue and its column of player entries. A cue holds a column number,
// 0 meaning no audio; copying and pasting give the target cue a column of its own, and clearing
// gives the column back for reuse. Questions about overwriting go to the recording prompter, which
// hands out queued answers and keeps the messages, so a test queues its answers before the call
// that asks. The last tests count and list free players and copy single entries within one column.
class EntryColumns : public ::testing::Test
{
public:
    void SetUp() override
    {
        Startup::initNewProgramShow(show, false);
        // Cues 1 to 3 exist and only cue 1 has a column, so 2 and 3 serve as targets or as cues
        // without audio.
        show.cueArray.resize(4);
        show.playerEntries.redim(kShowPlayers, 1);
        show.cueArray[1].playerColumn = 1;
    }
    // Fills file, level and an event as well as the in-use flag, so that a copy or a clearing
    // which misses one of them shows up.
    PlayerEntry &put(int player, int column, const QString &file)
    {
        PlayerEntry &e = show.playerEntries.entry(player, column);
        e.fileName = file;
        e.filePath = QStringLiteral("/m/") + file;
        e.inUse = -1;
        e.level() = -6.f;
        e.cueEvents[0].eventType = 1;
        return e;
    }
    // Goes through the cue's own column number, so a test need not know which column a paste
    // chose.
    const PlayerEntry &at(int player, int cue) const
    {
        return show.playerEntries.at(player, show.cueArray[size_t(cue)].playerColumn);
    }

    RecordingPrompter prompter;
    ShowData show;
    PlayerEntryColumns columns { show, kShowPlayers };
};

TEST_F(EntryColumns, ReleasedColumnsAreTakenLowestFirstThenTheTableGrows)
{
    PlayerEntryTable t;
    t.redim(kShowPlayers, 5);
    // A released column is recognised by the marker in player 1's file name. Columns 3 and 5 are
    // released here, so 3 is taken first, then 5, and then the table grows to 6.
    for (int c : { 5, 3 })
        t.entry(1, c).fileName = QLatin1String(kBlankEntryMarker);
    EXPECT_EQ(findFreeEntryColumn(t), 3);
    EXPECT_EQ(findFreeEntryColumn(t), 5);
    // Taking a column removes its marker; otherwise the next search would hand it out again.
    EXPECT_EQ(t.at(1, 5).fileName, QString());
    EXPECT_EQ(findFreeEntryColumn(t), 6);
    EXPECT_EQ(t.playerUpperBound(), kShowPlayers);
}

TEST_F(EntryColumns, ClearingTheLastEntryInUseReleasesTheColumn)
{
    put(2, 1, QStringLiteral("a.wav"));
    put(5, 1, QStringLiteral("b.wav")).levels[3] = -20.f;
    columns.clearPlayerEntry(5, 1, 1);
    // Player 2 is still in use, so the cue keeps its column.
    EXPECT_EQ(show.cueArray[1].playerColumn, 1);
    const PlayerEntry &cleared = show.playerEntries.at(5, 1);
    EXPECT_TRUE(cleared.fileName.isEmpty());
    EXPECT_EQ(cleared.level(), 0.f);
    EXPECT_EQ(cleared.levels[3], 0.f);
    EXPECT_EQ(cleared.cueEvents[0].eventType, 0);

    // Clears what is left of the column, detaches the cue and marks the column as released.
    columns.clearAudioColumn(1, 1);
    EXPECT_EQ(show.cueArray[1].playerColumn, 0);
    EXPECT_EQ(show.playerEntries.at(1, 1).fileName, QLatin1String(kBlankEntryMarker));
    EXPECT_EQ(findFreeEntryColumn(show.playerEntries), 1); // reused before the table grows

    // Columns and players from outside the table change nothing.
    columns.clearAudioColumn(40, 2);
    columns.clearPlayerEntry(70, 1, 1);
    // The table has neither grown for the reused column nor for the numbers outside it.
    EXPECT_EQ(show.playerEntries.columnUpperBound(), 1);
}

TEST_F(EntryColumns, PastingEventsAsksBeforeReplacingContent)
{
    put(1, 1, QStringLiteral("a.wav"));
    put(2, 1, QStringLiteral("b.wav"));
    // Onto a cue without audio: a column of its own, no question.
    EXPECT_TRUE(columns.pastePlayerEntries(2, 1, 2));
    EXPECT_NE(show.cueArray[2].playerColumn, 1);
    EXPECT_EQ(at(2, 2).fileName, QStringLiteral("b.wav"));
    EXPECT_EQ(at(2, 2).cueEvents[0].eventType, 1);
    EXPECT_TRUE(prompter.messages.empty());

    // All events onto a cue whose player 2 holds only a stop action: asked for that one.
    show.cueArray[3].playerColumn = int16_t(findFreeEntryColumn(show.playerEntries));
    // Written after the column search, which may enlarge the table. An action alone counts as
    // content, even without a file.
    show.playerEntries.entry(2, show.cueArray[3].playerColumn).action = 1;
    prompter.answers = { PromptAnswer::No };
    // -1 stands for all players. Player 1 is empty in the target and is pasted without a question,
    // so one answer is enough. The No skips player 2 alone, and the call still returns true.
    EXPECT_TRUE(columns.pastePlayerEntries(-1, 1, 3));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Player 2: Target player contains data. Overwrite?"));
    EXPECT_EQ(at(1, 3).fileName, QStringLiteral("a.wav"));
    EXPECT_EQ(at(2, 3).action, 1); // kept: the operator said no
    // Player 0 is neither a player nor the value for all.
    EXPECT_FALSE(columns.pastePlayerEntries(0, 1, 3));
}

TEST_F(EntryColumns, APastedCueGetsItsOwnCopyOfTheColumn)
{
    put(1, 1, QStringLiteral("a.wav"));
    EXPECT_EQ(columns.copyAudioColumn(2, 3), 0); // a source without audio
    EXPECT_EQ(show.cueArray[3].playerColumn, 0);
    const int column = columns.copyAudioColumn(1, 3);
    // Column 1 is taken and none is released, so the table grows by one.
    EXPECT_EQ(column, 2);
    EXPECT_EQ(show.cueArray[3].playerColumn, 2);
    EXPECT_EQ(show.playerEntries.at(1, 2), show.playerEntries.at(1, 1));
    show.playerEntries.entry(1, 2).level() = 0.f; // the copy is the pasted cue's alone
    EXPECT_EQ(show.playerEntries.at(1, 1).level(), -6.f);
}

TEST_F(EntryColumns, FreePlayerQueriesCountOnlyEntriesInUse)
{
    for (int p : { 2, 10, 40, 61, 63, 64 })
        put(p, 1, QStringLiteral("f%1.wav").arg(p));
    put(12, 1, QStringLiteral("x.wav")).inUse = 0; // a file but not in use: free

    struct Case
    {
        int start, count;
        const char *used;
    };
    // The last player of a range is start + count - 1. 60 with 6 would reach 65, past the 64
    // players, and gives the marker text; 60 with 5 ends exactly at 64 and lists the players in
    // use.
    for (const Case &c : { Case { 60, 6, "#TOOMANY#" }, Case { 60, 5, "61,63,64" },
                           Case { 60, 4, "61,63" }, Case { 1, 9, "2" }, Case { 3, 7, "" },
                           Case { 1, 64, "2,10,40,61,63,64" }, Case { 1, 65, "#TOOMANY#" } })
        EXPECT_EQ(columns.occupiedPlayersInRange(1, c.start, c.count), QLatin1String(c.used))
            << c.start << "+" << c.count;
    // Players 10 to 64 are 55, less the five in use: 50. Player 2 lies before the start and player
    // 12 is not in use, so neither counts.
    EXPECT_EQ(columns.countFreePlayers(1, 10), 64 - 9 - 5); // 10, 40, 61, 63, 64 in use
    // The start itself is tested first; 10 is in use, so 11 is found.
    EXPECT_EQ(columns.firstFreePlayer(1, 10), 11);
    // Player 64 is taken and none follows, which gives 0.
    EXPECT_EQ(columns.firstFreePlayer(1, 64), 0);
    EXPECT_EQ(columns.firstFreePlayer(1, 61), 62);

    // A cue without audio: every player is free, the list is empty.
    EXPECT_EQ(columns.firstFreePlayer(2, 7), 7);
    EXPECT_EQ(columns.countFreePlayers(2, 10), 55);
    EXPECT_EQ(columns.occupiedPlayersInRange(2, 60, 5), QString());
    // The limit on the range holds even when the cue has no entries to list.
    EXPECT_EQ(columns.occupiedPlayersInRange(2, 60, 6), QLatin1String("#TOOMANY#"));
}

TEST_F(EntryColumns, FiftyTwoFreePlayersFromTenWithThreeInUse)
{
    // Player 3 lies before the start, so three of the 55 players from 10 to 64 are in use: 52.
    for (int p : { 3, 10, 20, 64 })
        put(p, 1, QStringLiteral("f.wav"));
    EXPECT_EQ(columns.countFreePlayers(1, 10), 52);
}

TEST_F(EntryColumns, CopyingToAnotherPlayerAsksOnlyOverContent)
{
    put(3, 1, QStringLiteral("a.wav"));
    show.playerEntries.entry(7, 1).action = 1; // a stop: content without a file
    // The result is -1 when nothing was copied, 0 for a copy onto an empty player and 1 for a copy
    // over content. Here source and target are the same player.
    EXPECT_EQ(columns.copyEntryToPlayer(3, 3, 1, true), -1);
    EXPECT_EQ(columns.copyEntryToPlayer(3, 65, 1, true), -1);
    EXPECT_EQ(columns.copyEntryToPlayer(9, 4, 1, true), -1); // nothing to copy
    EXPECT_EQ(columns.copyEntryToPlayer(3, 5, 1, true), 0);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(show.playerEntries.at(5, 1).fileName, QLatin1String("a.wav"));
    EXPECT_EQ(show.playerEntries.at(5, 1).cueEvents[0].eventType, 1);
    EXPECT_EQ(show.playerEntries.at(3, 1).fileName, QLatin1String("a.wav")); // source kept

    prompter.answers = { PromptAnswer::No, PromptAnswer::Yes };
    EXPECT_EQ(columns.copyEntryToPlayer(3, 7, 1, true), -1);
    EXPECT_EQ(show.playerEntries.at(7, 1).action, 1);
    EXPECT_EQ(columns.copyEntryToPlayer(3, 7, 1, true), 1);
    // The whole entry is replaced, so the stop action is gone too, not just joined by a file.
    EXPECT_EQ(show.playerEntries.at(7, 1).action, 0);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, QLatin1String("KVX Wave Playback"));
    EXPECT_EQ(prompter.messages[0].text, QLatin1String("Player already contains data. Overwrite?"));

    put(8, 1, QStringLiteral("b.wav"));
    EXPECT_EQ(columns.copyEntryToPlayer(3, 8, 1, false), 1); // no question when not asked
    EXPECT_EQ(prompter.messages.size(), 2u);
}

} // namespace
} // namespace kvx::test
