// The level adjustment's four selections, limits, preview and process over a small show:
// the worked limit and preview values as a table, the fade and multi rules, the range
// check, and what a process writes (and never writes).
#include "audio/control/player_entry.h"
#include "audio/level_adjust/level_adjust.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvx::test {
namespace {

// Builds a small show in memory and reads back what LevelAdjust lists, previews and writes. Tests
// chain cues with addCue, fill player entries with put, then load a cue into a LevelAdjust, set
// the fields of a tab's view and run analyse, preview or process. The show is shared by reference,
// so level() sees a processed value directly in the entry table. Answers for the question that
// process asks must be queued in prompts beforehand.
struct LevelAdjustTest : ::testing::Test
{
    ShowData show;
    RecordingPrompter prompts;
    std::vector<bool> refreshed;

    void SetUp() override
    {
        show.cueArray.resize(1);
        // Cue 0 is the head of the running order and must carry the end mark before the first
        // addCue, whose walk starts here and stops only at NO_NEXT_CUE.
        show.cueArray[0].nextCue = NO_NEXT_CUE;
        show.playerEntries.redim(64, 0);
        // One more name than there are players, because players count from 1 and index 0 stays
        // blank.
        show.playerNames.assign(65, QString());
        for (int p = 1; p <= 64; ++p)
            show.playerNames[size_t(p)] = QStringLiteral("Player %1").arg(p);
        // Index 0 is not a bus here: buses 1 and 2 own outputs 1 to 4, left then right, so bus 2
        // is levels[3] and levels[4].
        show.busMap.resize(3);
        show.busMap[1].busName = QStringLiteral("Main");
        show.busMap[2].busName = QStringLiteral("Sub");
        show.routingGroups.resize(1);
        show.routingGroups[0].groupName = QStringLiteral("<No Group>");
        show.routingGroups[0].nextGroup = GROUP_LIST_END;
    }
    // A cue at the end of the running order; with audio it gets a column of its own.
    int addCue(const QString &number, bool audio = true)
    {
        const int cue = int(show.cueArray.size());
        CueRecord c;
        c.cueNumber = number;
        c.description = QStringLiteral("Cue ") + number;
        c.nextCue = NO_NEXT_CUE;
        // Column 0 marks a cue without audio. Passing such a cue to put() or level() would reach
        // the shared column 0, not an entry of its own.
        c.playerColumn = audio ? int16_t(show.playerEntries.addColumn()) : int16_t(0);
        // Follows the nextCue links rather than taking the last array element, since the running
        // order is defined by the links. For the first cue added the walk ends at once on cue 0.
        int last = 0;
        while (show.cueArray[size_t(last)].nextCue != NO_NEXT_CUE)
            last = show.cueArray[size_t(last)].nextCue;
        show.cueArray.push_back(c);
        show.cueArray[size_t(last)].nextCue = int16_t(cue);
        return cue;
    }
    // Makes an entry that sends to no output beyond its main level. Action 0 is play; tests pass 2
    // for a fade, 3 for a pause and 6 for a group fade. With file false the name is empty, as for
    // the fades here. The returned reference lets a test change routing or single outputs
    // afterwards.
    PlayerEntry &put(int cue, int player, float level, int16_t action = 0, bool file = true)
    {
        PlayerEntry &e = show.playerEntries.entry(player, show.cueArray[size_t(cue)].playerColumn);
        e.fileName = file ? QStringLiteral("song%1.wav").arg(player) : QString();
        e.action = action;
        e.level() = level;
        e.inUse = -1;
        e.patch = 1;
        // Starts at index 1 so that levels[0] is left as it is. Tests that need an output heard
        // raise it after this call.
        std::fill(e.levels.begin() + 1, e.levels.end(), -100.f); // outputs off
        return e;
    }
    float level(int cue, int player) const
    {
        return show.playerEntries.at(player, show.cueArray[size_t(cue)].playerColumn).level();
    }
    // Takes a pointer to member, so one helper can compare any text column of the rows, in list
    // order, against a QStringList.
    static QStringList column(const LevelTabView &v, QString LevelRow::*field)
    {
        QStringList out;
        for (const LevelRow &r : v.rows)
            out << r.*field;
        return out;
    }
};

TEST_F(LevelAdjustTest, LimitsAndPreviewOfTheCueTab)
{
    // The limits come from the extremes of the listed levels within -100 to 0: for -6 and -40, up
    // is 0 - (-6) = 6 and down is -100 - (-40) = -60. Restricted, the whole amount is held to the
    // limit, so 10 becomes 6 and gives 0 and -34, with the limit in red. Unrestricted, each row is
    // clamped alone, so -6 + 10 stops at 0 with that row in red while -40 reaches -30. Text
    // without a number counts as 0, and "2.5dB" as 2.5.
    const struct
    {
        std::vector<float> levels;
        QString amount;
        bool restrict;
        QString up, down;
        QStringList targets;
        std::vector<bool> red;
        bool upRed, downRed;
    } cases[] = {
        { { -6, -40 }, "10", true, "6", "-60", { "0.0", "-34.0" }, { false, false }, true, false },
        { { -6, -40 }, "10", false, "6", "-60", { "0.0", "-30.0" }, { true, false }, false, false },
        { { -6, -40 },
          "-70",
          true,
          "6",
          "-60",
          { "-66.0", "-100.0" },
          { false, false },
          false,
          true },
        { { -100 }, "-5", true, "100", "0", { "-100.0" }, { false }, false, true },
        { { -100 }, "-5", false, "100", "0", { "-100" }, { true }, false, false },
        { { -6, -40 },
          "abc",
          true,
          "6",
          "-60",
          { "-6.0", "-40.0" },
          { false, false },
          false,
          false },
        { { -12.34f }, "2.5dB", true, "12.34", "-87.66", { "-9.8" }, { false }, false, false },
    };
    const ShowData base = show;
    for (const auto &c : cases) {
        // Each case starts from the untouched show; otherwise cues and levels of the earlier cases
        // would stay in it.
        show = base;
        const int cue = addCue("1");
        for (size_t i = 0; i < c.levels.size(); ++i)
            put(cue, int(i) + 1, c.levels[i]);
        LevelAdjust adj(show, 64, false);
        adj.load(cue);
        LevelTabView &v = adj.tab(LevelTab::Cue);
        // The view is a reference into adj, so the amount and the restriction have to be set
        // before preview reads them.
        v.amountText = c.amount;
        v.restrict = c.restrict;
        adj.preview(LevelTab::Cue);
        SCOPED_TRACE(c.amount.toStdString());
        EXPECT_EQ(v.maxUpText, c.up);
        EXPECT_EQ(v.maxDownText, c.down);
        EXPECT_EQ(v.countText, QString::number(c.levels.size()));
        EXPECT_EQ(column(v, &LevelRow::targetText), c.targets);
        for (size_t i = 0; i < v.rows.size(); ++i)
            EXPECT_EQ(v.rows[i].red, c.red[i]) << i;
        EXPECT_EQ(v.upRed, c.upRed);
        EXPECT_EQ(v.downRed, c.downRed);
    }
}

TEST_F(LevelAdjustTest, CueTabListsLoadedPlayEntriesByName)
{
    const int cue = addCue("1");
    put(cue, 2, -6);
    put(cue, 5, -40);
    put(cue, 7, -3, 2); // fade
    put(cue, 9, -3, 0, false); // play without file
    LevelAdjust adj(show, 64, false);
    adj.load(cue);
    const LevelTabView &v = adj.tab(LevelTab::Cue);
    EXPECT_EQ(adj.cueNumberText(), "1");
    EXPECT_EQ(column(v, &LevelRow::text), (QStringList { " Player 2", " Player 5" }));
    EXPECT_EQ(column(v, &LevelRow::levelText), (QStringList { "-6.0", "-40.0" }));
    EXPECT_EQ(adj.playerItems().first(), "1"); // numbers while names are off

    // The header cue: an empty tab.
    adj.load(0);
    EXPECT_EQ(adj.cueNumberText(), "0.00");
    EXPECT_TRUE(adj.tab(LevelTab::Cue).rows.empty());
    // With no rows there is no level to take a limit from, so the text is empty, not "0".
    EXPECT_EQ(adj.tab(LevelTab::Cue).maxUpText, "");
    EXPECT_EQ(adj.tab(LevelTab::Cue).countText, "0");
}

TEST_F(LevelAdjustTest, PlayerTabFadesAtTheFadeOutFloor)
{
    // Four cues using the same player, because the Player tab follows one player through a range
    // of cues. After load the range takes in the later cues as well as the loaded one.
    const int a = addCue("1"), b = addCue("2"), c = addCue("3"), d = addCue("4");
    put(a, 1, -10);
    // Exactly -90 already counts as a fade-out and is left out while ignoreFadeOuts is on, its
    // state after construction; -89.9 in the next cue is just above the floor and stays. Fades are
    // listed even without a file name.
    put(b, 1, -90, 2, false); // a fade-out
    put(c, 1, -89.9f, 2, false);
    put(d, 1, -5, 3); // pause: never listed
    LevelAdjust adj(show, 64, true);
    adj.load(a);
    EXPECT_EQ(adj.playerItems().first(), "Player 1");
    const LevelTabView &v = adj.tab(LevelTab::Player);
    EXPECT_EQ(column(v, &LevelRow::text), (QStringList { " 1 Cue 1", " 3 Cue 3" }));
    EXPECT_EQ(column(v, &LevelRow::icon), (QStringList { "PLAY", "FADE" }));
    adj.ignoreFadeOuts = false;
    // The switches take effect only on the next analyse, which refills the same view that v refers
    // to.
    adj.analyse(LevelTab::Player);
    EXPECT_EQ(column(v, &LevelRow::levelText), (QStringList { "-10.0", "-90.0", "-89.9" }));
    adj.includeFades = false;
    adj.analyse(LevelTab::Player);
    EXPECT_EQ(column(v, &LevelRow::levelText), (QStringList { "-10.0" }));
}

TEST_F(LevelAdjustTest, InvalidRangeSaysSoAndKeepsTheList)
{
    const int a = addCue("1"), b = addCue("2");
    put(a, 1, -10);
    put(b, 1, -20);
    LevelAdjust adj(show, 64, false);
    adj.load(a);
    LevelTabView &v = adj.tab(LevelTab::Player);
    ASSERT_EQ(v.rows.size(), 2u);
    // Cue "2" to cue "1". The check goes by the cue numbers, not by these list positions:
    // RangeWalkAndMonoOutputsInTheBusTab has a later position first and is accepted, because 3 is
    // below 5.
    v.fromPos = 2;
    v.toPos = 1;
    EXPECT_FALSE(adj.analyse(LevelTab::Player));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Invalid Cue Range!");
    EXPECT_EQ(prompts.messages[0].title, "WavPlayer Level Adjust");
    EXPECT_EQ(prompts.messages[0].icon, PromptIcon::Critical);
    EXPECT_EQ(v.rows.size(), 2u);
    // The queued Yes shows that process fails on the range itself and not for want of consent.
    prompts.answers = { PromptAnswer::Yes };
    EXPECT_FALSE(adj.process(LevelTab::Player));
    EXPECT_EQ(level(a, 1), -10.f);
}

TEST_F(LevelAdjustTest, ProcessAsksThenWritesAndClamps)
{
    const int a = addCue("1");
    put(a, 1, -6);
    put(a, 2, -40);
    LevelAdjust adj(show, 64, false);
    int refreshes = 0;
    std::vector<int> edited;
    adj.hooks.refreshPlayerDisplays = [&] {
        ++refreshes;
    };
    // Reports the expanded view as open, so that a successful process also has to call
    // editExpanded, once, with the loaded cue.
    adj.hooks.expandedView = [] {
        return true;
    };
    adj.hooks.editExpanded = [&](int cue) {
        edited.push_back(cue);
    };
    adj.load(a);
    LevelTabView &v = adj.tab(LevelTab::Cue);
    v.amountText = "10";
    v.restrict = false;
    // A refusal must leave levels and displays alone, which the checks on -6 and on zero refreshes
    // confirm before the same amount is run again with Yes.
    prompts.answers = { PromptAnswer::No };
    EXPECT_FALSE(adj.process(LevelTab::Cue));
    EXPECT_EQ(prompts.messages[0].title, "Change Levels");
    EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(level(a, 1), -6.f);
    EXPECT_EQ(refreshes, 0);

    prompts.answers = { PromptAnswer::Yes };
    EXPECT_TRUE(adj.process(LevelTab::Cue));
    // -6 + 10 would be 4, so the written value is clamped at 0, while -40 + 10 = -30 fits. The
    // stored levels match the unrestricted preview.
    EXPECT_EQ(level(a, 1), 0.f);
    EXPECT_EQ(level(a, 2), -30.f);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(edited, std::vector<int> { a });
}

// Restricted, a process is held by the levels of the range it writes, even when that
// range was chosen after the last analysis.
TEST_F(LevelAdjustTest, RestrictedProcessHeldByTheRangeItWrites)
{
    const int a = addCue("1"), b = addCue("2");
    put(a, 3, -20);
    put(b, 3, -3);
    LevelAdjust adj(show, 64, false);
    adj.load(a);
    LevelTabView &v = adj.tab(LevelTab::Bus);
    // Only cue 1 is in the range, so the limit is 0 - (-20) = 20.
    v.toPos = 1;
    adj.analyse(LevelTab::Bus);
    EXPECT_EQ(v.maxUpText, "20");
    v.toPos = 2; // not analysed again
    // The stale limit of 20 would let 10 through and lift cue 2 from -3 past 0. Taken over both
    // cues the limit is 3, hence -20 + 3 = -17 and -3 + 3 = 0.
    v.amountText = "10";
    prompts.answers = { PromptAnswer::Yes };
    ASSERT_TRUE(adj.process(LevelTab::Bus));
    EXPECT_EQ(level(a, 3), -17.f);
    EXPECT_EQ(level(b, 3), 0.f);
}

TEST_F(LevelAdjustTest, MultiTabOutputsAndGroups)
{
    const int a = addCue("1");
    PlayerEntry &multi = put(a, 1, -6);
    multi.routingType = 2;
    multi.levels[3] = -100; // bus 2 left
    multi.levels[4] = -12; // bus 2 right
    PlayerEntry &grouped = put(a, 2, -6);
    grouped.routingType = 2;
    grouped.routingGroup = 1; // plays with its group's levels
    grouped.levels[4] = -1;
    PlayerEntry &groupFade = put(a, 3, -50, 6, false);
    groupFade.levels[3] = -30;
    show.routingGroups.resize(3);
    // Links the groups as 0, 1, 2, so both are reached from the head entry.
    show.routingGroups[0].nextGroup = 1;
    show.routingGroups[1] = { QStringLiteral("Band"), -1, {}, {}, 2, 0 };
    show.routingGroups[1].outputLevels.fill(-100.f);
    show.routingGroups[1].outputLevels[3] = -20;
    show.routingGroups[2] = { QStringLiteral("Quiet"), -1, {}, {}, GROUP_LIST_END, 1 };
    show.routingGroups[2].outputLevels.fill(-100.f);

    LevelAdjust adj(show, 64, false);
    adj.load(a);
    adj.multiBus = 2;
    adj.analyse(LevelTab::Multi);
    const LevelTabView &v = adj.tab(LevelTab::Multi);
    EXPECT_EQ(column(v, &LevelRow::text), (QStringList { " 1 Cue 1", " 1 Cue 1", " GRP: Band" }));
    EXPECT_EQ(column(v, &LevelRow::icon), (QStringList { "PLAY", "FADE", "GROUP" }));
    // A row shows the louder side of the bus: outputs at -100 and -12 give -12. Player 2 is
    // missing because its group's levels apply, and "Quiet" because both its sides are at -100.
    EXPECT_EQ(column(v, &LevelRow::levelText), (QStringList { "-12.0", "-30.0", "-20.0" }));

    adj.tab(LevelTab::Multi).amountText = "3";
    prompts.answers = { PromptAnswer::Yes };
    ASSERT_TRUE(adj.process(LevelTab::Multi));
    const PlayerEntryTable &t = show.playerEntries;
    const int col = show.cueArray[size_t(a)].playerColumn;
    // The change goes to both sides of the bus, so the silent left output rises from -100 to -97
    // although the row showed only the right one. The main level of the entry stays at -6.
    EXPECT_EQ(t.at(1, col).levels[3], -97.f);
    EXPECT_EQ(t.at(1, col).levels[4], -9.f);
    EXPECT_EQ(t.at(1, col).level(), -6.f);
    EXPECT_EQ(t.at(2, col).levels[4], -1.f); // in a group: left alone
    EXPECT_EQ(t.at(3, col).levels[3], -27.f);
    EXPECT_EQ(show.routingGroups[1].outputLevels[3], -17.f);
    // Not listed, but raised: it starts to send to the bus.
    EXPECT_EQ(show.routingGroups[2].outputLevels[3], -97.f);
    EXPECT_EQ(show.routingGroups[2].outputLevels[4], -97.f);
}

// Column 0 belongs to no cue: a cue without audio, in the Cue tab or inside a range,
// leaves it alone.
TEST_F(LevelAdjustTest, CuesWithoutAudioWriteNothing)
{
    // A playable entry planted in column 0, which is also the column number of the silent cue.
    // Code that used that number without checking it would list this entry or change its -10.
    PlayerEntry &zero = show.playerEntries.entry(1, 0);
    zero.fileName = QStringLiteral("stray.wav");
    zero.level() = -10;
    const int silent = addCue("1", false);
    const int a = addCue("2");
    put(a, 1, -20);
    LevelAdjust adj(show, 64, false);
    adj.load(silent);
    EXPECT_TRUE(adj.tab(LevelTab::Cue).rows.empty());
    for (LevelTab tab : { LevelTab::Cue, LevelTab::Player, LevelTab::Bus }) {
        adj.tab(tab).amountText = "5";
        adj.tab(tab).restrict = false;
        prompts.answers = { PromptAnswer::Yes };
        // Having nothing to write is not a failure: the Cue tab has no rows here and process still
        // returns true.
        EXPECT_TRUE(adj.process(tab));
    }
    EXPECT_EQ(show.playerEntries.at(1, 0).level(), -10.f);
    EXPECT_EQ(level(a, 1), -10.f); // Player and Bus tabs: +5 each
}

// Cue numbers out of running order: a To cue that lies before the From cue lets the walk
// run to the end of the show. Mono entries belong to the bus that owns their output.
TEST_F(LevelAdjustTest, RangeWalkAndMonoOutputsInTheBusTab)
{
    const int a = addCue("1"), b = addCue("5"), c = addCue("3"), d = addCue("7");
    for (int cue : { a, b, c, d })
        put(cue, 1, -10);
    PlayerEntry &monoRight = put(d, 2, -15);
    monoRight.routingType = 1;
    // For a mono entry patch is an output number, not a bus number: outputs 1 and 2 belong to bus
    // 1, 3 and 4 to bus 2.
    monoRight.patch = 2; // bus 1's right output
    PlayerEntry &monoOther = put(d, 3, -15);
    monoOther.routingType = 1;
    monoOther.patch = 3; // bus 2's left output
    LevelAdjust adj(show, 64, false);
    adj.load(a);
    EXPECT_EQ(adj.cueItems(), (QStringList { "0.00", "1", "5", "3", "7" }));
    LevelTabView &v = adj.tab(LevelTab::Bus);
    // Positions count from the header cue, "0.00", at 0. The walk starts at "3" and does not meet
    // "5" again, so it goes on through "7" to the end of the order.
    v.fromPos = 3; // "3"
    v.toPos = 2; // "5", earlier in the order
    ASSERT_TRUE(adj.analyse(LevelTab::Bus));
    EXPECT_EQ(column(v, &LevelRow::text), (QStringList { " 3 Cue 3", " 7 Cue 7", " 7 Cue 7" }));
    EXPECT_EQ(column(v, &LevelRow::levelText), (QStringList { "-10.0", "-10.0", "-15.0" }));
    adj.bus = 2;
    adj.analyse(LevelTab::Bus);
    // Only player 3 of cue "7" is left: its patch 3 is on bus 2, while the other entries in the
    // range use outputs 1 and 2.
    EXPECT_EQ(column(v, &LevelRow::levelText), (QStringList { "-15.0" }));
}

} // namespace
} // namespace kvx::test
