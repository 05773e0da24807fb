// The routing mixer's edits on a show and a recorded audio control: entry display, linked
// and Shift moves, typed levels, Reset and Normalise, the group panel, and what reaches
// the live player.
#include "audio/control/player_entry.h"
#include "audio/engine/player_state.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "audio/routing_mixer/strip_arithmetic.h"
#include "platform/ui/prompter.h"
#include "show/routing_group_list.h"
#include "show/show_data.h"
#include "support/show_buses.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kvx::test {
namespace {

// Runs the mixer without an audio engine. The hooks hand it player states the test sets by hand
// and record each level it sends, so a test can compare three things: what the strips show, what
// the show data holds, and what would reach the player.
struct RoutingMixerTest : testing::Test
{
    ShowData show;
    RoutingMixer mixer { show };
    // 65 slots, so that player numbers 1 to 64 index directly.
    std::vector<PlayerState> states = std::vector<PlayerState>(65);
    std::vector<PlayerRuntime> runtime = std::vector<PlayerRuntime>(65);
    std::vector<std::tuple<int, int, float>> live; // player, output, dB
    std::vector<std::pair<int, float>> liveMaster;
    // Keeps the messages shown and replies with the queued `answers` in order.
    RecordingPrompter prompts;
    int selected = 2;

    void SetUp() override
    {
        // Slot 0 stays blank and the four buses follow it. Each bus has two outputs: bus b owns
        // outputs 2b-1 and 2b, eight in all.
        show.busMap.assign(1, BusMapping {});
        addOutBuses(show, 4);
        show.routingGroups = { noGroupElement() };
        show.playerEntries.redim(64, 4);
        show.cueArray.resize(5);
        show.cueArray[2].cueNumber = QStringLiteral("2.00");
        show.cueArray[3].cueNumber = QStringLiteral("3.00");
        show.defaultRouting.assign(65, DefaultRouting {});
        RoutingMixerHooks &h = mixer.hooks;
        h.playerState = [this](int p) {
            // A player number out of range gives null instead of an invalid reference into the
            // vector.
            return p >= 0 && p <= 64 ? &states[size_t(p)] : nullptr;
        };
        h.playerRuntime = [this](int p) -> const PlayerRuntime * {
            return &runtime[size_t(p)];
        };
        h.busCount = [] {
            return 4;
        };
        h.selectedCue = [this] {
            return selected;
        };
        // Records only while the player is marked playing, so a test that expects sends must set
        // `playing` first. The master hook below records without that condition.
        h.setPlayerOutputLevel = [this](int p, int k, float db) {
            if (states[size_t(p)].playing)
                live.emplace_back(p, k, db);
        };
        h.setPlayerLevel = [this](int p, float db) {
            liveMaster.emplace_back(p, db);
        };
    }
    // Returns a reference into the show's own table, so later edits by the mixer can be read
    // through it. It resets routing type, levels and file but not the action, group or link flags,
    // which keep what an earlier call in the same test left there.
    PlayerEntry &multiEntry(int player = 3, int column = 1)
    {
        PlayerEntry &e = show.playerEntries.entry(player, column);
        e.fileName = QStringLiteral("tone.wav");
        e.filePath = QStringLiteral("/m/tone.wav");
        e.routingType = 2;
        e.levels.fill(-100.f);
        e.level() = -3.f;
        return e;
    }
    // The level the strip displays. With a group recalled this is the group's level and can differ
    // from the entry's own.
    float level(int k) const { return mixer.strip(k).level; }
    // One complete mouse gesture. Shift is read at the press, and knob position 0 is the top, 0
    // dB.
    void drag(int k, int knobY, bool shift = false)
    {
        mixer.pressOutput(k, shift);
        mixer.moveOutput(k, knobY);
        mixer.releaseOutput(k);
    }
};

TEST_F(RoutingMixerTest, ShowsAMultiEntryWithoutTouchingThePlayer)
{
    PlayerEntry &e = multiEntry();
    e.levels[1] = -6.f;
    e.levels[2] = -12.f;
    // Flags are -1 for set. A linked bus carries the flag on both of its outputs, here 3 and 4 of
    // bus 2.
    e.outputFlags[3] = e.outputFlags[4] = -1;
    states[3].playing = -1;
    states[3].cueIndex = 1; // plays another cue
    // The arguments are player, column and cue.
    mixer.showRoutingMixer(3, 1, 2);
    EXPECT_EQ(mixer.title(), "WavPlayer Routing Mixer: Cue 2.00 - <No Group>");
    EXPECT_EQ(mixer.strip(0).label, "Player 3");
    EXPECT_EQ(mixer.strip(3).label, "Out 2");
    EXPECT_EQ(mixer.strip(4).outputName, "Out 2 R");
    EXPECT_EQ(mixer.outputCount(), 8);
    // Four buses at 104 each plus 208 make 624.
    EXPECT_EQ(mixer.totalWidth(), 4 * 104 + 208);
    EXPECT_FLOAT_EQ(level(0), -3.f);
    EXPECT_FLOAT_EQ(level(1), -6.f);
    EXPECT_FLOAT_EQ(level(2), -12.f);
    EXPECT_EQ(mixer.strip(4).linked, -1);
    EXPECT_TRUE(mixer.stripsShown());
    EXPECT_EQ(mixer.fileLabel(), "tone.wav");
    // The player is playing, so a send would have been recorded; empty lists show that opening the
    // mixer sent nothing.
    EXPECT_TRUE(live.empty());
    EXPECT_TRUE(liveMaster.empty());
    EXPECT_EQ(states[3].cueIndex, 1);
}

TEST_F(RoutingMixerTest, EntryKindsDecideWhatIsShown)
{
    // Strips and master lock are independent. Action 6 shows the strips with the master locked,
    // action 8 shows them with it free, and action 2 has neither strips nor lock. The second row
    // shows that routing type 0 hides the strips even for a plain file.
    const struct
    {
        int16_t action;
        int16_t type;
        const char *label;
        bool strips;
        bool locked;
    } cases[] = {
        { 0, 2, "tone.wav", true, false },    { 0, 0, "tone.wav", false, false },
        { 1, 2, "-STOP-", false, true },      { 2, 2, "-FADE-", false, false },
        { 6, 2, "-GRP FADE-", true, true },   { 8, 2, "-ALL FADE-", true, false },
        { 10, 2, "-DUCK18-", false, true },   { 11, 0, "-UN-DUCK-", false, true },
        { 42, 2, "<No File>", false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // This is the same entry in each round, so action and type must both be set again.
        PlayerEntry &e = multiEntry();
        e.action = c.action;
        e.routingType = c.type;
        mixer.showRoutingMixer(3, 1, 2);
        EXPECT_EQ(mixer.fileLabel(), c.label);
        EXPECT_EQ(mixer.stripsShown(), c.strips);
        EXPECT_EQ(mixer.masterLocked(), c.locked);
    }
    // A locked master ignores drags.
    multiEntry().action = 1;
    mixer.showRoutingMixer(3, 1, 2);
    mixer.pressMaster();
    mixer.moveMaster(0);
    EXPECT_FLOAT_EQ(level(0), -3.f);
}

// The entry has a plain bus routing of its own, yet the player's fixed default decides what is
// shown. With type 2 its patch 1 means group 1, and the strips take that group's levels.
TEST_F(RoutingMixerTest, FixedDefaultRoutingShowsOnlyAMultiGroup)
{
    addBandGroup(show);
    show.routingGroups[1].outputLevels[1] = -9.f;
    PlayerEntry &e = multiEntry();
    e.routingType = 0;
    e.patch = 1;
    DefaultRouting &d = show.defaultRouting[3];
    d.fixed = -1;
    d.routingType = 2;
    d.patch = 1;
    mixer.showRoutingMixer(3, 1, 2);
    EXPECT_TRUE(mixer.stripsShown());
    EXPECT_EQ(mixer.shownGroup(), 1);
    EXPECT_FLOAT_EQ(level(1), -9.f);
    EXPECT_EQ(mixer.title(), "WavPlayer Routing Mixer: Cue 2.00 - Band");
    // The group is shown from the default only; the entry still names none.
    EXPECT_EQ(e.routingGroup, 0); // showing never writes the entry's group

    d.routingType = 0; // a fixed bus routing: its patch is a bus, not a group
    e.routingGroup = 0;
    mixer.showRoutingMixer(3, 1, 2);
    EXPECT_FALSE(mixer.stripsShown());
    EXPECT_EQ(mixer.shownGroup(), 0);
    EXPECT_EQ(e.routingGroup, 0);
}

TEST_F(RoutingMixerTest, TypedLevelsReachEntryAndPlayer)
{
    PlayerEntry &e = multiEntry();
    states[3].playing = -1;
    // The player already holds the shown cue, so each edit is sent on its own and `live.back()` is
    // exactly the typed one.
    states[3].cueIndex = 2;
    mixer.showRoutingMixer(3, 1, 2);
    // A missing minus sign is assumed, so "6" gives -6. "-150" stops at the floor of -100, text
    // that isn't a number gives 0 dB, and "-6.25" comes out in tenths as -6.2.
    const struct
    {
        int k;
        const char *text;
        float db;
    } cases[] = { { 1, "6", -6.f }, { 2, "-150", -100.f }, { 3, "x", 0.f }, { 4, "-6.25", -6.2f } };
    for (const auto &c : cases) {
        mixer.typeOutputLevel(c.k, QString::fromLatin1(c.text));
        EXPECT_FLOAT_EQ(e.levels[size_t(c.k)], c.db) << c.text;
        EXPECT_EQ(live.back(), std::make_tuple(3, c.k, c.db)) << c.text;
    }
    mixer.typeOutputLevel(4, "-6.25"); // the same text twice gives the same level
    EXPECT_FLOAT_EQ(e.levels[4], -6.2f);
    // A linked pair takes the typed level on both outputs.
    mixer.toggleLink(3);
    // toggleLink takes a bus, not an output: bus 3 owns outputs 5 and 6.
    EXPECT_EQ(e.outputFlags[5], -1);
    EXPECT_EQ(e.outputFlags[6], -1);
    mixer.typeOutputLevel(6, "-20");
    EXPECT_FLOAT_EQ(e.levels[5], -20.f);
    EXPECT_FLOAT_EQ(e.levels[6], -20.f);
    // The level was typed on output 6, and its partner 5 is sent after it.
    EXPECT_EQ(live.back(), std::make_tuple(3, 5, -20.f));
}

TEST_F(RoutingMixerTest, LinkedPairMovesTogetherAndLinkingChangesNoLevel)
{
    PlayerEntry &e = multiEntry();
    e.levels[1] = -6.f;
    e.levels[2] = -30.f;
    mixer.showRoutingMixer(3, 1, 2);
    // Linking only sets the flags. The pair keeps -6 and -30 until one of the two is moved.
    mixer.toggleLink(1);
    EXPECT_FLOAT_EQ(level(1), -6.f);
    EXPECT_FLOAT_EQ(level(2), -30.f);
    // Dragging the right output puts both knobs at 40. The old 24 dB difference is given up,
    // unlike in a Shift drag.
    drag(2, 40);
    EXPECT_EQ(mixer.strip(1).knobY, 40);
    EXPECT_FLOAT_EQ(level(1), level(2));
    EXPECT_FLOAT_EQ(e.levels[1], level(2));
    EXPECT_FLOAT_EQ(e.levels[2], level(2));
    mixer.toggleLink(1);
    drag(2, 60);
    // Once unlinked, output 2 goes to 60 and output 1 stays where the linked drag left it.
    EXPECT_EQ(mixer.strip(1).knobY, 40);
}

TEST_F(RoutingMixerTest, ShiftDragKeepsOffsetsAndLeavesSilentOutputs)
{
    PlayerEntry &e = multiEntry();
    e.levels[1] = -10.f;
    e.levels[2] = -4.f;
    e.levels[3] = -40.f; // outputs 4..8 at -100
    mixer.showRoutingMixer(3, 1, 2);
    // The levels at the press, -10, -4 and -40, are the base for the whole gesture. Moves are
    // measured from them and not from the previous move.
    mixer.pressOutput(1, true);
    mixer.moveOutput(1, 0); // output 1 to 0 dB: +10
    EXPECT_FLOAT_EQ(level(1), 0.f);
    // -4 + 10 would be 6, so it is held at 0 dB.
    EXPECT_FLOAT_EQ(level(2), 0.f); // held at the top
    EXPECT_FLOAT_EQ(level(3), -30.f);
    // An output at -100 counts as off, and a Shift drag doesn't turn it on.
    EXPECT_FLOAT_EQ(level(4), -100.f);
    // Back down: every output regains its distance from the dragged one.
    mixer.moveOutput(1, routingstrips::knobForLevel(-16.f));
    // Knob positions are whole numbers, so output 1 may not land on -16 exactly. The step is taken
    // from the level it really got, about -6.
    const float step = level(1) + 10.f;
    // Output 2 ends near -10, counted from its -4 at the press. Counting from the clamped 0 dB
    // would give -6 and lose the offset.
    EXPECT_NEAR(level(2), -4.f + step, 0.051f);
    EXPECT_NEAR(level(3), -40.f + step, 0.051f);
    EXPECT_FLOAT_EQ(level(4), -100.f);
    mixer.releaseOutput(1);
    // After the release the entry must hold what the strips show, also for outputs that were moved
    // only along with the dragged one.
    for (int k = 1; k <= 8; ++k)
        EXPECT_FLOAT_EQ(e.levels[size_t(k)], level(k)) << k;
    // Without Shift only the dragged output moves.
    drag(3, 0);
    EXPECT_NEAR(level(2), -4.f + step, 0.051f);
}

TEST_F(RoutingMixerTest, ResetAndNormalise)
{
    PlayerEntry &e = multiEntry();
    e.levels[1] = -6.f;
    e.levels[2] = -12.f;
    states[3].playing = -1;
    states[3].cueIndex = 2;
    mixer.showRoutingMixer(3, 1, 2);
    // The loudest output, at -6, is brought to 0 dB and the others that are on rise by the same 6
    // dB, so -12 becomes -6. Outputs at -100 stay off.
    mixer.normaliseOutputs();
    EXPECT_FLOAT_EQ(e.levels[1], 0.f);
    EXPECT_FLOAT_EQ(e.levels[2], -6.f);
    EXPECT_FLOAT_EQ(e.levels[3], -100.f);
    EXPECT_FLOAT_EQ(e.level(), -3.f);
    // Drops the sends made by Normalise, so the count below belongs to Reset alone.
    live.clear();
    mixer.resetOutputs();
    for (int k = 1; k <= 8; ++k)
        EXPECT_FLOAT_EQ(e.levels[size_t(k)], -100.f);
    EXPECT_FLOAT_EQ(e.level(), -3.f); // the master is not changed
    // Eight sends, although outputs 3 to 8 were already at -100: Reset doesn't skip unchanged
    // outputs.
    EXPECT_EQ(live.size(), 8u);
    for (const auto &[p, k, db] : live)
        EXPECT_FLOAT_EQ(db, -100.f) << k;
    mixer.normaliseOutputs(); // all silent: nothing changes
    EXPECT_FLOAT_EQ(e.levels[1], -100.f);
}

// Player 3 plays cue 1 while the mixer shows cue 2. Just looking must leave it alone. The first
// edit moves it to cue 2 and sends the master and all the outputs, so that the player matches the
// strips.
TEST_F(RoutingMixerTest, APlayerOnAnotherCueIsTakenOverOnlyByAnEdit)
{
    PlayerEntry &e = multiEntry();
    e.levels[1] = -20.f;
    states[3].playing = -1;
    states[3].cueIndex = 1;
    std::vector<int> strips; // the live mixer's strips told
    mixer.hooks.playerMixerChanged = [&strips](int p) {
        strips.push_back(p);
    };
    mixer.showRoutingMixer(3, 1, 2);
    mixer.showRoutingMixer(3, 1, 2); // re-targeting takes nothing over either
    EXPECT_TRUE(live.empty());
    EXPECT_TRUE(liveMaster.empty());
    EXPECT_TRUE(strips.empty());
    mixer.typeOutputLevel(2, "-10");
    EXPECT_EQ(states[3].cueIndex, 2);
    // The live mixer is told once, for player 3, that its strips now belong to another cue.
    EXPECT_EQ(strips, std::vector<int> { 3 });
    ASSERT_FALSE(liveMaster.empty());
    EXPECT_EQ(liveMaster.front(), std::make_pair(3, -3.f));
    // The takeover sends the stored levels starting at output 1, and the typed level for output 2
    // is the last to go out.
    EXPECT_EQ(live.front(), std::make_tuple(3, 1, -20.f));
    EXPECT_EQ(live.back(), std::make_tuple(3, 2, -10.f));
    mixer.typeOutputLevel(2, "-11"); // taken over once per entry shown
    EXPECT_EQ(strips.size(), 1u);
    // "UP>" sends everything again, every time.
    live.clear();
    mixer.updateLive();
    // A full send is eight outputs, even though the player already holds the shown cue.
    EXPECT_EQ(live.size(), 8u);
}

TEST_F(RoutingMixerTest, GroupPageEditsOnlyTheGroups)
{
    PlayerEntry &e = multiEntry();
    // A full copy, so that a change to any compared field of the entry is noticed.
    const PlayerEntry before = e;
    states[3].playing = -1;
    mixer.showRoutingGroups();
    EXPECT_TRUE(mixer.groupsOnly());
    EXPECT_EQ(mixer.title(), "Routing Groups - <No Group>");
    EXPECT_EQ(mixer.leftSectionWidth(), 104);
    mixer.beginCreateGroup();
    mixer.commitGroupName("A");
    ASSERT_EQ(mixer.shownGroup(), 1);
    // Without an entry on this page, levels and links go into the shown group. Bus 2 is outputs 3
    // and 4, so link 4 is set.
    mixer.typeOutputLevel(1, "-5");
    mixer.toggleLink(2);
    EXPECT_FLOAT_EQ(show.routingGroups[1].outputLevels[1], -5.f);
    EXPECT_EQ(show.routingGroups[1].outputLinks[4], -1);
    mixer.showRoutingGroups(); // already open: nothing
    EXPECT_TRUE(mixer.groupsOnly());
    EXPECT_EQ(e, before);
    EXPECT_TRUE(live.empty());
    EXPECT_TRUE(liveMaster.empty());
    // The player is playing, yet it was neither sent anything nor moved to another cue.
    EXPECT_EQ(states[3].cueIndex, 0);
    // Re-targeting from the player editor closes the page and opens on the entry.
    int closes = 0;
    mixer.closeRequested = [&closes] {
        ++closes;
    };
    // The group page asks to be closed once before the mixer comes up again on the entry.
    mixer.playerUpdateMixer(3, 1, 2);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(mixer.groupsOnly());
}

// Picking a group in the menu only marks it, and Recall applies it. From then on the strips work
// on the group, and Revert goes back to the levels it had when recalled.
TEST_F(RoutingMixerTest, GroupMenuRecallOverwriteRevert)
{
    addBandGroup(show);
    show.routingGroups[1].outputLevels[1] = -9.f;
    PlayerEntry &e = multiEntry();
    e.levels[2] = -7.f;
    states[3].playing = -1;
    states[3].cueIndex = 2;
    mixer.showRoutingMixer(3, 1, 2);
    EXPECT_EQ(mixer.groupMenu(), (QStringList { "<No Group>", "Band" }));
    bool blinking = false;
    mixer.blinkTimerChanged = [&blinking](bool on) {
        blinking = on;
    };
    mixer.groupMenuClick("Band"); // pending: nothing changes yet
    EXPECT_TRUE(blinking);
    EXPECT_EQ(e.routingGroup, 0);
    EXPECT_FLOAT_EQ(level(1), -100.f);
    mixer.recallShownGroup();
    EXPECT_FALSE(blinking);
    EXPECT_EQ(e.routingGroup, 1);
    EXPECT_FLOAT_EQ(level(1), -9.f);
    // Recall attaches the group without copying its -9 into the entry.
    EXPECT_FLOAT_EQ(e.levels[1], -100.f); // the entry's own levels stay
    EXPECT_EQ(live.front(), std::make_tuple(3, 1, -9.f));
    EXPECT_EQ(mixer.title(), "WavPlayer Routing Mixer: Cue 2.00 - Band");
    mixer.typeOutputLevel(1, "-1");
    // While a group is attached, a typed level changes the group itself, not the entry's own
    // level.
    EXPECT_FLOAT_EQ(show.routingGroups[1].outputLevels[1], -1.f);
    EXPECT_TRUE(mixer.revertLit());
    mixer.revertGroup();
    EXPECT_FALSE(mixer.revertLit());
    EXPECT_FLOAT_EQ(level(1), -9.f);
    EXPECT_FLOAT_EQ(show.routingGroups[1].outputLevels[1], -9.f);
    // Picking "<No Group>" detaches the entry at once; Recall then shows " - Custom".
    mixer.groupMenuClick("<No Group>");
    EXPECT_EQ(e.routingGroup, 0);
    mixer.recallShownGroup();
    EXPECT_EQ(mixer.title(), "WavPlayer Routing Mixer: Cue 2.00 - Custom");
    // After detaching, the strips keep the -9 last shown and don't fall back to the entry's
    // earlier -100.
    EXPECT_FLOAT_EQ(level(1), -9.f);
}

// Group 1 was changed from -9 to -2 before a new group is made. Answering Yes puts group 1 back to
// -9, while the new group 2 takes the -2 on the strips.
TEST_F(RoutingMixerTest, CreateAfterEditsCanUndoTheOldGroup)
{
    addBandGroup(show);
    show.routingGroups[1].outputLevels[1] = -9.f;
    PlayerEntry &e = multiEntry();
    e.routingGroup = 1;
    mixer.showRoutingMixer(3, 1, 2);
    mixer.typeOutputLevel(1, "-2");
    // The edit marks the group as changed, which is what makes the create step ask its question.
    EXPECT_TRUE(mixer.groupEdited());
    prompts.answers = { PromptAnswer::Yes };
    mixer.beginCreateGroup();
    EXPECT_EQ(mixer.groupLabel(), "New Group");
    mixer.commitGroupName("B");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].buttons, PromptButtons::YesNo);
    EXPECT_FLOAT_EQ(show.routingGroups[1].outputLevels[1], -9.f);
    EXPECT_FLOAT_EQ(show.routingGroups[2].outputLevels[1], -2.f);
    EXPECT_EQ(mixer.shownGroup(), 2);
    EXPECT_EQ(e.routingGroup, 2);
    // The new group starts out as unedited, so there is nothing to revert.
    EXPECT_FALSE(mixer.revertLit());
}

TEST_F(RoutingMixerTest, RefusedNamesReopenTheBox)
{
    multiEntry();
    mixer.showRoutingMixer(3, 1, 2);
    int boxes = 0;
    mixer.nameBoxRequested = [&boxes] {
        ++boxes;
    };
    mixer.beginCreateGroup();
    mixer.commitGroupName("<No Group>");
    // One box from beginCreateGroup and a second one because the name was refused.
    EXPECT_EQ(boxes, 2);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].title, "Routing Group");
    EXPECT_EQ(prompts.messages[0].text, "Please Enter a unique Group Name");
    // Mode 1 is creating and mode 2 renaming. A refused name keeps the mode, so the next commit
    // finishes the same action.
    EXPECT_EQ(mixer.nameEditMode(), 1);
    mixer.commitGroupName("A");
    mixer.beginCreateGroup();
    mixer.commitGroupName("B");
    mixer.beginRenameGroup();
    mixer.commitGroupName("A"); // taken: B keeps its name
    EXPECT_EQ(show.routingGroups[2].groupName, "B");
    EXPECT_EQ(mixer.nameEditMode(), 2);
    mixer.commitGroupName("C");
    EXPECT_EQ(show.routingGroups[2].groupName, "C");
    // Delete, answered No, then Yes.
    prompts.answers = { PromptAnswer::No, PromptAnswer::Yes };
    mixer.deleteGroup();
    // Answered No, the group stays in use; -1 is the set value here as well.
    EXPECT_EQ(show.routingGroups[2].inUse, -1);
    int removed = 0;
    mixer.hooks.removeRoutingGroup = [&removed](int g) {
        removed = g;
    };
    mixer.deleteGroup();
    // After Yes the hook receives the index of the deleted group, and the mixer falls back to
    // showing group 0.
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(show.routingGroups[2].inUse, 0);
    EXPECT_EQ(mixer.shownGroup(), 0);
    EXPECT_EQ(prompts.messages.back().text, "Are you sure you wish to delete group C?");
}

// Output meters are derived from the player's reading and each output's level. They move only if
// the player holds the shown cue and uses multi routing, type 2.
TEST_F(RoutingMixerTest, MetersFollowThePlayerOfTheShownCue)
{
    PlayerEntry &e = multiEntry();
    e.level() = 0.f;
    e.levels[1] = -6.f;
    e.levels[2] = 0.f;
    states[3].playing = -1;
    states[3].cueIndex = 1;
    states[3].routingUsed = 2;
    runtime[3].meterLeft = runtime[3].meterRight = 33000;
    mixer.showRoutingMixer(3, 1, 2);
    mixer.refreshAllMeters(); // another cue: nothing moves
    EXPECT_EQ(mixer.strip(0).meterHeight, 0);
    states[3].cueIndex = 2;
    mixer.refreshAllMeters();
    EXPECT_EQ(mixer.strip(0).meterHeight, 166);
    // The reading drops by 1 percent of 33000 for each dB the output is down: 6 dB takes off 1980
    // and leaves 31020. Output 2 is at 0 dB and gets the full height.
    EXPECT_EQ(mixer.strip(1).meterHeight, routingstrips::meterHeight(31020));
    EXPECT_EQ(mixer.strip(2).meterHeight, 166);
    runtime[3].meterLeft = 0;
    mixer.refreshAllMeters();
    // The reading is 0, but the bar falls only 4 per refresh, from 166 to 162.
    EXPECT_EQ(mixer.strip(0).meterHeight, 162);
    states[3].routingUsed = 0; // bus routing: the output meters stay empty
    mixer.refreshAllMeters();
    EXPECT_EQ(mixer.strip(2).meterHeight, 0);
    // The right side still reads 33000, so the master meter goes on working with bus routing.
    EXPECT_EQ(mixer.strip(0).meterHeightRight, 166);
    states[3].playing = 0;
    // Once the player has stopped, this empties the meters at once instead of letting them fall
    // step by step.
    mixer.updateRoutingMixer();
    EXPECT_EQ(mixer.strip(0).meterHeightRight, 0);
}

} // namespace
} // namespace kvx::test
