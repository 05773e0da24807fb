// The player editor's rules without a window: the fader and field worked values, the
// action control groups, the action change with its previous-level search, the routing
// pop-up and the deferred refresh of the expanded view.
#include "audio/editor/player_actions.h"
#include "audio/editor/player_editor.h"
#include "audio/editor/player_editor_fields.h"
#include "audio/editor/routing_popup_model.h"
#include "audio/mixing/routing_group.h"
#include "audio/setup/bus_mapping.h"
#include "platform/timer/virtual_timer_clock.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

using namespace playerfields;

// Checks the player editor's logic through plain functions and through a PlayerEditor on a virtual
// clock, with no widget involved. The fixture edits player 3 and takes the window's place through
// hooks: a test prepares entries, calls select() so that the editor loads the cue, and then acts
// as a control would. Results are read from the view's texts, from the stored entry and from the
// lists the hooks fill. Entries changed behind the editor's back need another select() before they
// show.
TEST(PlayerEditorFields, FaderAndFieldWorkedValues)
{
    struct KnobCase
    {
        int knob;
        float db;
    };
    // The knob counts downwards, from 0 dB at 0 to -100 dB at 117. Its steps are coarser than a
    // tenth of a dB: 46 reads -19.7 and 47 reads -20.1, so no position stands for exactly -20.
    for (const KnobCase c :
         { KnobCase { 0, 0.f }, { 117, -100.f }, { 46, -19.7f }, { 47, -20.1f } })
        EXPECT_FLOAT_EQ(dbFromKnob(c.knob), c.db) << c.knob;
    struct LevelCase
    {
        float db;
        int knob;
    };
    // The scale is not linear: the first 20 dB take 46 steps, while -60 to -80 takes only 8.
    // Converting there and back can change a level, as -20 goes to 46 and returns as -19.7.
    for (const LevelCase c : { LevelCase { -20.f, 46 },
                               { -6.f, 14 },
                               { -39.5f, 92 },
                               { -60.f, 102 },
                               { -80.f, 110 },
                               { 0.f, 0 },
                               { -100.f, 117 } })
        EXPECT_EQ(knobFromDb(c.db), c.knob) << c.db;

    struct TextCase
    {
        const char *typed;
        float stored;
    };
    // A number without a sign is taken as attenuation, so 6 becomes -6. Values under -100 are held
    // there, a trailing unit is ignored, and text without a number gives 0 dB, which is the top of
    // the fader and not silence.
    for (const TextCase c : { TextCase { "6", -6.f },
                              { "-150", -100.f },
                              { "abc", 0.f },
                              { "-20", -20.f },
                              { "-3.5dB", -3.5f } })
        EXPECT_FLOAT_EQ(typedLevel(QString::fromLatin1(c.typed)), c.stored) << c.typed;
    EXPECT_EQ(levelText(-19.7f), "-19.7");
    EXPECT_EQ(levelText(0.f), "0.0");

    struct BoxCase
    {
        const char *text;
        const char *shown;
    };
    // Leaving the box limits the time to 600 and keeps one decimal. Ties go to the even digit, so
    // 2.25 becomes 2.2 but 0.35 becomes 0.4. An empty box turns into 0.
    for (const BoxCase c : { BoxCase { "700", "600" },
                             { "2.25", "2.2" },
                             { "", "0" },
                             { "2.5", "2.5" },
                             { "0.35", "0.4" } })
        EXPECT_EQ(fadeBoxLeft(QString::fromLatin1(c.text)), c.shown) << c.text;
    // The wait box keeps up to three decimals and shows at least one, so 3 becomes 3.0.
    for (const BoxCase c : { BoxCase { "1.5", "1.5" }, { "3", "3.0" }, { "0.12345", "0.123" } })
        EXPECT_EQ(waitBoxCommitted(QString::fromLatin1(c.text)), c.shown) << c.text;
    EXPECT_FLOAT_EQ(waitMs(u"1.5"), 1500.f);
    // One decimal is the limit, so ".5" takes no further digit. A key without a character, passed
    // as QChar(0), must still get through, while letters are refused.
    EXPECT_FALSE(fadeBoxTakesKey(u".5", u'1'));
    EXPECT_TRUE(fadeBoxTakesKey(u".5", QChar(0)));
    EXPECT_FALSE(fadeBoxTakesKey(u"1", u'a'));

    EXPECT_EQ(panText(0), "<C>");
    EXPECT_EQ(panText(-20), "L20");
    EXPECT_EQ(panText(35), "R35");
}

TEST(PlayerActions, ControlGroupsOfEveryAction)
{
    const QStringList expected { "Play",     "Stop",        "Fade",     "Pause",
                                 "Resume",   "Cancel Loop", "Grp Fade", "Grp X-Fade",
                                 "All Fade", "All X-Fade",  "Duck18",   "Un-Duck" };
    EXPECT_EQ(playeractions::actionNames(), expected);
    // A..F as a string per action: 1 on, 0 off.
    const char *table[] = { "111111", "010000", "011101", "010000", "010000", "010000",
                            "011110", "011110", "011111", "011111", "011000", "011000" };
    for (int code = 0; code < 12; ++code) {
        const ActionControls c = *playeractions::controlsFor(code);
        // The fields are joined in the order of the table's columns. Fade, code 2, reads 011101:
        // everything is on but the file fields and the routing patch.
        const QString got = QString::number(c.fileFields) + QString::number(c.always)
            + QString::number(c.fadeAndPan) + QString::number(c.levelBox)
            + QString::number(c.routingPatch) + QString::number(c.fader);
        EXPECT_EQ(got, QLatin1String(table[code])) << code;
    }
    // Codes outside 0 to 11 have no controls, so a caller must test the result before
    // dereferencing it.
    EXPECT_FALSE(playeractions::controlsFor(-1));
    EXPECT_FALSE(playeractions::controlsFor(12));
    EXPECT_EQ(playeractions::controlGroupNames().size(), 9);
    EXPECT_EQ(playeractions::controlGroupNames().last(), "Control 8");
}

// A show of cues 1..5 in running order; player 3 is the one edited.
class PlayerEditorFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The settings are shared by the whole program, so they are reset here and again in
        // TearDown. The level of -8 and the fade time of 4 are unlike the tests' own values, which
        // makes a fallback to the defaults visible.
        settings() = Settings {};
        settings().audio.defaultPlayerLevel = -8.f;
        settings().audio.defaultFadeTime = 4.f;
        settings().general.expandedView = -1;
        Startup::initNewProgramShow(show, false);
        show.cueArray.resize(6);
        for (int c = 1; c <= 5; ++c) {
            show.cueArray[size_t(c)].cueNumber = QStringLiteral("%1.00").arg(c);
            // Walking back from cue 5 visits 4, 3, 2 and 1 and ends at 0, which is no real cue.
            show.cueArray[size_t(c)].prevCue = int16_t(c - 1);
        }
        editor.hooks.selectedCue = [this] {
            return selected;
        };
        editor.hooks.addExpanded = [this](int cue) {
            added.push_back(cue);
        };
        editor.hooks.editExpanded = [this](int cue) {
            edited.push_back({ cue, clock.nowMs() });
        };
        editor.hooks.delExpanded = [this](int cue) {
            deleted.push_back(cue);
        };
        editor.dsListSelect(3);
    }
    void TearDown() override { settings() = Settings {}; }

    // Gives `cue` an entry for player 3.
    PlayerEntry &entryIn(int cue)
    {
        CueRecord &r = show.cueArray[size_t(cue)];
        // Column 0 means that the cue has no audio, so the cue needs a column of its own before
        // anything is written. A second call for the same cue reuses that column.
        if (r.playerColumn == 0)
            r.playerColumn = int16_t(show.playerEntries.addColumn());
        PlayerEntry &e = show.playerEntries.entry(3, r.playerColumn);
        e.inUse = -1;
        return e;
    }
    PlayerEntry &playIn(int cue, float level, int pan)
    {
        PlayerEntry &e = entryIn(cue);
        e.fileName = QStringLiteral("a.wav");
        e.filePath = QStringLiteral("/tmp/a.wav");
        e.level() = level;
        e.pan = int16_t(pan);
        // Each output gets its own number as a negative level, so a copied level shows which
        // output it came from: output 64 holds -64.
        for (int o = 1; o <= kPlayerOutputs; ++o)
            e.levels[size_t(o)] = float(-o);
        return e;
    }
    void fadeIn(int cue, float level)
    {
        PlayerEntry &e = entryIn(cue);
        e.action = playeractions::Fade;
        e.level() = level;
        // Unlike the -1 that playIn() gives output 1, so a test can tell a level taken from a fade
        // from one taken from a file.
        e.levels[1] = -1.5f;
    }
    void select(int cue)
    {
        selected = cue;
        editor.updateWavPlayer(false, 0);
    }
    const PlayerEntry &shown() const { return editor.shownEntry(); }

    VirtualTimerClock clock { 1000 };
    ShowData show;
    // The editor works on the show and the clock above, so it is declared after them: members are
    // built in this order and destroyed in reverse.
    PlayerEditor editor { show, &clock };
    int selected = 0;
    std::vector<int> added, deleted;
    std::vector<std::pair<int, int64_t>> edited;
};

TEST_F(PlayerEditorFixture, PreviousLevelSearch)
{
    playIn(2, -10.f, -20);
    entryIn(3).action = playeractions::Stop; // a stop does not end the walk
    select(5);
    // The new fade takes its start from the nearest earlier level. Cue 4 has no entry and cue 3
    // only a stop, so the search ends at cue 2 and brings over its level, pan and output levels;
    // the fade time comes from the settings.
    editor.actionChosen(playeractions::GrpFade);
    EXPECT_EQ(editor.view().waveName, "<Level from File at Cue 2.00>");
    EXPECT_FLOAT_EQ(shown().level(), -10.f);
    EXPECT_EQ(shown().pan, -20);
    EXPECT_EQ(editor.view().panText, "L20");
    EXPECT_FLOAT_EQ(shown().levels[64], -64.f);
    EXPECT_FLOAT_EQ(shown().fadeTime(), 4.f);
    EXPECT_EQ(shown().action, playeractions::GrpFade);
    EXPECT_EQ(added, std::vector<int> { 5 });

    // A fade between them is found first; a fade to silence ends the walk.
    fadeIn(4, -6.f);
    select(5);
    editor.actionChosen(playeractions::Play); // wipes cue 5's entry
    editor.actionChosen(playeractions::Fade);
    EXPECT_EQ(editor.view().waveName, "<Level from File at Cue 4.00>");
    EXPECT_FLOAT_EQ(shown().level(), -6.f);
    EXPECT_FLOAT_EQ(shown().levels[1], -1.5f);

    // A fade down to -100 counts as a stop. The search must not go past it to the -10 of cue 2, so
    // the level falls back to the default of -8.
    fadeIn(4, -100.f);
    select(5);
    editor.actionChosen(playeractions::Play);
    editor.actionChosen(playeractions::AllFade);
    EXPECT_EQ(editor.view().waveName, "<Previous fade includes STOP>");
    EXPECT_FLOAT_EQ(shown().level(), -8.f);
}

TEST_F(PlayerEditorFixture, BrokenRunningOrderEndsTheSearch)
{
    playIn(1, -10.f, 0);
    // From cue 5 the links lead to 4, 3, 4 and so on, never reaching the level in cue 1. The
    // search has to notice this and end with the default level instead of running forever.
    show.cueArray[3].prevCue = 4; // 4 -> 3 -> 4 ...
    show.cueArray[5].prevCue = 4;
    select(5);
    editor.actionChosen(playeractions::Fade);
    EXPECT_EQ(editor.view().waveName, "<No previous level data>");
    EXPECT_FLOAT_EQ(shown().level(), -8.f);

    // The show has only six cue records, so 40 must end the search before it is used as an index.
    show.cueArray[2].prevCue = 40; // outside the cues
    select(2);
    editor.actionChosen(playeractions::Fade);
    EXPECT_EQ(editor.view().waveName, "<No previous level data>");
}

TEST_F(PlayerEditorFixture, ColumnIsCreatedFirstAndReleasedByPlay)
{
    select(2);
    ASSERT_EQ(editor.shownColumn(), 0);
    // Nothing reaches the shared column 0 of a cue without audio.
    editor.moveKnob(46);
    editor.enterLevel(QStringLiteral("-3"));
    editor.panArrows(-40);
    editor.routingPicked(RoutingPopupModel::MonoMenu, 3);
    EXPECT_EQ(show.playerEntries.at(3, 0), PlayerEntryTable::emptyEntry());
    EXPECT_EQ(show.cueArray[2].playerColumn, 0);

    // Choosing an action is what gives the cue its column. The edits above it had no column to
    // write to and left no trace.
    editor.actionChosen(playeractions::Stop);
    const int column = show.cueArray[2].playerColumn;
    ASSERT_GT(column, 0);
    EXPECT_EQ(shown().inUse, -1);
    EXPECT_EQ(added, std::vector<int> { 2 });
    EXPECT_TRUE(editor.faderLocked());
    EXPECT_FALSE(editor.routingPopupEnabled());

    // Play on the only stop entry wipes it and the cue is without audio again.
    editor.actionChosen(playeractions::Play);
    EXPECT_EQ(show.cueArray[2].playerColumn, 0);
    EXPECT_EQ(deleted, std::vector<int> { 2 });
    EXPECT_FALSE(editor.entryShown());
    // The released column is reused by the next cue that needs one.
    select(3);
    editor.actionChosen(playeractions::Duck18);
    EXPECT_EQ(show.cueArray[3].playerColumn, column);
    // The new entry starts with the default fade time of 4 seconds, shown without a decimal.
    EXPECT_EQ(editor.view().fadeText, "4");
}

TEST_F(PlayerEditorFixture, PlayWithFileChangedToFadeKeepsTheKnobLevel)
{
    PlayerEntry &e = playIn(2, -20.f, 0);
    e.syncPlayer = -1;
    select(2);
    EXPECT_EQ(editor.view().levelText, "-20.0");
    EXPECT_EQ(editor.view().knobY, 46);
    editor.actionChosen(playeractions::Fade);
    // The level is taken back from the knob, not from the old entry. The -20 sits at position 46,
    // and that position reads -19.7. The file name and the sync flag belong to playing a file, so
    // the change to Fade drops them.
    EXPECT_FLOAT_EQ(shown().level(), -19.7f);
    EXPECT_TRUE(shown().fileName.isEmpty());
    EXPECT_EQ(shown().syncPlayer, 0);
    EXPECT_EQ(edited.size(), 1u); // an existing entry's rows are rebuilt
}

TEST_F(PlayerEditorFixture, FieldEditsAreStoredAtOnce)
{
    playIn(2, -20.f, 0);
    select(2);
    editor.enterLevel(QStringLiteral("6"));
    EXPECT_FLOAT_EQ(shown().level(), -6.f);
    editor.enterLevel(QStringLiteral("-150"));
    EXPECT_FLOAT_EQ(shown().level(), -100.f);
    EXPECT_EQ(editor.view().levelText, "-100.0");
    editor.enterLevel(QStringLiteral("abc"));
    EXPECT_FLOAT_EQ(shown().level(), 0.f);
    editor.moveKnob(47);
    EXPECT_FLOAT_EQ(shown().level(), -20.1f);
    editor.moveKnob(500); // held at the bottom
    EXPECT_EQ(editor.view().knobY, 117);

    // 700 may stand in the box while it is being typed; leaving the box brings both the text and
    // the stored time down to 600.
    editor.fadeTextChanged(false, QStringLiteral("700"));
    editor.fadeBoxLeft(false);
    EXPECT_EQ(editor.view().fadeText, "600");
    EXPECT_FLOAT_EQ(shown().fadeTime(), 600.f);
    editor.optionClicked(false, false, true, false);
    editor.fadeTextChanged(false, QStringLiteral("0"));
    // A fade time of 0 leaves auto-follow at 0, even after the option click before it.
    EXPECT_EQ(shown().autoFollow, 0);
    editor.commitWaitTime(QStringLiteral("1.5"));
    EXPECT_FLOAT_EQ(shown().waitTime, 1500.f);
    EXPECT_EQ(editor.view().waitText, "1.5");
}

TEST_F(PlayerEditorFixture, BurstOfFaderMovesRefreshesOnce300msAfterTheLast)
{
    playIn(2, -20.f, 0);
    select(2);
    for (int i = 0; i < 10; ++i) {
        editor.moveKnob(20 + i);
        clock.advance(25);
    }
    // The loop advances the clock once more after its final move, hence the 25 ms taken off. The
    // moves run from 1000 to 1225 and each one restarts the wait, so the refresh comes at 1525 and
    // not at 1300.
    const int64_t last = clock.nowMs() - 25;
    EXPECT_TRUE(edited.empty());
    clock.advance(1000);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].first, 2);
    EXPECT_EQ(edited[0].second, last + 300);
}

TEST_F(PlayerEditorFixture, LiveLevelOnlyForThePlayerPlayingTheCueAndNotIsolated)
{
    playIn(2, -20.f, 0);
    select(2);
    int playingCue = 2;
    std::vector<float> live;
    std::vector<float> pans;
    // Stands in for the engine: a live change may go out only while player 3 is playing the very
    // cue that is shown.
    editor.hooks.playsCue = [&](int player, int cue) {
        return player == 3 && cue == playingCue;
    };
    editor.hooks.setPlayerLevel = [&](int, float db) {
        live.push_back(db);
    };
    editor.hooks.setPlayerPan = [&](int, float pan) {
        pans.push_back(pan);
    };
    editor.moveKnob(46);
    editor.toggleFaderIsolation();
    editor.moveKnob(47);
    EXPECT_FLOAT_EQ(shown().level(), -20.1f); // still stored
    editor.toggleFaderIsolation();
    editor.panArrows(10);
    // The player now plays another cue while cue 2 is still shown, so the next two moves must not
    // reach the sound. That leaves one live level, from before the isolation, and one live pan,
    // from after it.
    playingCue = 4;
    editor.moveKnob(50);
    editor.panArrows(20);
    EXPECT_EQ(live, std::vector<float> { -19.7f });
    EXPECT_EQ(pans, std::vector<float> { 10.f });
}

TEST_F(PlayerEditorFixture, FixedDefaultRoutingShowsForPlayOnly)
{
    PlayerEntry &e = playIn(2, -20.f, 0);
    // The entry itself is set to Multi without a group, while the fixed default for player 3 is
    // Mono. For Play the view shows the default and locks the routing; after the change to Stop
    // the entry's own routing shows again.
    e.routingType = 2;
    e.routingGroup = 0;
    show.defaultRouting[3].fixed = -1;
    show.defaultRouting[3].routingType = 1;
    show.defaultRouting[3].patch = 2;
    select(2);
    EXPECT_EQ(editor.view().typeLabel, "MONO");
    EXPECT_FALSE(editor.view().routingLabelsEnabled);
    EXPECT_FALSE(editor.view().multiEditEnabled);
    editor.actionChosen(playeractions::Stop);
    select(2);
    EXPECT_EQ(editor.view().typeLabel, "MULTI");
    EXPECT_EQ(editor.view().patchLabel, "<No Group>");
    EXPECT_TRUE(editor.view().routingLabelsEnabled);
    EXPECT_TRUE(editor.view().multiEditEnabled);
}

TEST_F(PlayerEditorFixture, IsolatedLevelBoxBlinksOnceASecond)
{
    playIn(2, -20.f, 0);
    select(2);
    editor.toggleFaderIsolation();
    std::vector<bool> seen { editor.view().levelBoxYellow };
    // The box changes every 500 ms, so the first reading and three half-second steps cover one and
    // a half blinks.
    for (int i = 0; i < 3; ++i) {
        clock.advance(500);
        seen.push_back(editor.view().levelBoxYellow);
    }
    EXPECT_EQ(seen, std::vector<bool>({ true, false, true, false }));
    editor.toggleFaderIsolation();
    clock.advance(2000);
    EXPECT_FALSE(editor.view().levelBoxYellow);
}

// Bus or Mono to Multi without a group: the entry's own outputs start where the sound was
// (unity on the bus's two outputs or the mono output, the rest off); a group keeps its own.
TEST_F(PlayerEditorFixture, SwitchToMultiKeepsTheOutputsThatWereHeard)
{
    struct Case
    {
        int type;
        int patch; // as the entry stores it (from 1)
        int group; // picked in the Multi menu
        std::vector<int> heard; // outputs at 0 dB; empty: the levels are not touched
    };
    // Bus 2 covers outputs 3 and 4, and mono patch 4 is output 4 alone. The last case picks group
    // 1, so the entry's own levels must stay as playIn() wrote them.
    const Case cases[] = {
        { 0, 2, 0, { 3, 4 } },
        { 1, 4, 0, { 4 } },
        { 0, 1, 1, {} },
    };
    for (const Case &c : cases) {
        // Each round writes all the levels again, so what the previous case left at 0 or -100
        // cannot pass for a result.
        PlayerEntry &e = playIn(2, -6.f, 0);
        e.routingType = int16_t(c.type);
        e.patch = int16_t(c.patch);
        select(2);
        editor.routingPicked(RoutingPopupModel::MultiMenu, c.group);
        EXPECT_EQ(shown().routingType, 2);
        EXPECT_FLOAT_EQ(shown().level(), -6.f);
        for (int o = 1; o <= kPlayerOutputs; ++o) {
            const bool on = std::find(c.heard.begin(), c.heard.end(), o) != c.heard.end();
            const float want = c.heard.empty() ? float(-o) : on ? 0.f : -100.f;
            EXPECT_FLOAT_EQ(shown().levels[size_t(o)], want) << c.type << " output " << o;
        }
    }
}

TEST(RoutingPopupModel, ItemsChecksAndUnavailableIndexes)
{
    // Buses count from 1 and element 0 stays empty. Among the groups, 1 is not in use and the
    // chain runs from 0 straight to 2.
    std::vector<BusMapping> buses(3);
    buses[1] = { "Main", "", "", 0, "Main L", "Main R" };
    buses[2] = { "Foldback", "", "", 0, "FB L", "FB R" };
    std::vector<RoutingGroup> groups(3);
    groups[0].groupName = "<No Group>";
    groups[0].inUse = -1;
    groups[0].nextGroup = 2;
    groups[2].groupName = "Surround";
    groups[2].inUse = -1;
    groups[2].nextGroup = GROUP_LIST_END;
    const RoutingPopupModel model(buses, groups, 2);

    // Patches count from 0 here: 1 is the second bus, and mono patch 3 is the right side of that
    // bus.
    EXPECT_EQ(model.routingPatchText(0, 1, 0), "Foldback");
    EXPECT_EQ(model.routingPatchText(1, 3, 0), "FB R");
    EXPECT_EQ(model.routingPatchText(2, 0, 2), "Surround");
    // Indexes beyond what the show holds never name another bus or group.
    EXPECT_EQ(model.routingPatchText(0, 2, 0), "<Not Available>");
    EXPECT_EQ(model.routingPatchText(0, -1, 0), "<Not Available>");
    EXPECT_EQ(model.routingPatchText(1, 4, 0), "Not Available");
    EXPECT_EQ(model.routingPatchText(2, 0, 1), "<Not Available>");
    EXPECT_EQ(model.routingPatchText(2, 0, 9), "<Not Available>");

    PlayerEntry e;
    e.inUse = -1;
    e.routingType = 1;
    // The entry stores its patch from 1 while the menu keys start at 0, so patch 4 puts the check
    // mark on key 3.
    e.patch = 4;
    std::vector<RoutingMenuItem> items = model.build(e);
    QStringList mono;
    for (const RoutingMenuItem &i : items)
        if (i.parent == RoutingPopupModel::MonoMenu)
            mono << i.caption + (i.checked ? "*" : "") + QString::number(i.key);
    EXPECT_EQ(mono, QStringList({ "Main L0", "Main R1", "FB L2", "FB R*3" }));
    EXPECT_TRUE(items[2].checked); // "Mono"

    e.routingType = 2;
    e.routingGroup = 0; // "<No Group>": the first group item
    items = model.build(e);
    // Four top items come first, then two buses, four mono outputs and two groups. The first group
    // item is therefore at index 4 + 2 + 4 = 10.
    EXPECT_EQ(items.size(), 4u + 2 + 4 + 2);
    EXPECT_TRUE(items[10].checked);
    EXPECT_EQ(items[11].caption, "Surround");

    const RoutingPopupModel none(buses, groups, 0);
    int unavailable = 0;
    for (const RoutingMenuItem &i : none.build(e))
        unavailable += i.caption == "<Not Available>";
    EXPECT_EQ(unavailable, 2);
    EXPECT_EQ(none.routingPatchText(1, 0, 0), "Not Available");

    // Group 2 now points to itself, and no link leads to group 1. The walk looking for group 1
    // must still come to an end, with 0 as its answer.
    groups[2].nextGroup = 2; // a chain that circles
    EXPECT_EQ(model.routingGroupPosition(1), 0);
}

} // namespace
} // namespace kvx::test
