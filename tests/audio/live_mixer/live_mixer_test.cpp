// The live mixer's model on a show and recorded neighbours: strip geometry, what a strip
// shows, fader and pan laws, the Shift move with its bounds warning, link write-back and
// its deferred cue refresh, the mixer fade cue, meters and the remote operations.
#include "audio/control/player_entry.h"
#include "audio/engine/player_state.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/routing_mixer/strip_arithmetic.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kvx::test {
namespace {

using livemixer::MasterButton;

// Drives a LiveMixer with no window and no audio engine: the hooks answer its questions from plain
// members and record what it asks for, so a test reads the outcome from those vectors, the strips
// and the show. Time moves when a test advances the virtual clock, which makes the delayed redraw
// and cue refresh exact. SetUp loads the mixer while the show has no entries, so tests that add
// entries or playing states redraw the strips before they look at them. The usual path is entry()
// or play(), updatePlayerMixerAll(), a drag or remote call, then the checks.
struct LiveMixerTest : testing::Test
{
    VirtualTimerClock clock;
    ShowData show;
    // Players count from 1, so 65 elements give players 1 to 64 their own index and leave slot 0
    // spare.
    std::vector<PlayerState> states = std::vector<PlayerState>(65);
    std::vector<PlayerRuntime> runtime = std::vector<PlayerRuntime>(65);
    // Holds a reference to show, so show has to be declared above it: members are constructed in
    // declaration order and destroyed in reverse.
    LiveMixer mixer { show };
    RecordingPrompter prompts;
    int selected = 2;
    std::vector<std::pair<int, float>> liveLevels;
    std::vector<int> refreshedCues, muteCalls;
    std::vector<std::pair<int, bool>> muteFeedback;
    std::vector<QString> calls;
    // What the autoInsertCue hook returns: the index of the new cue, or 0 for a cue that was not
    // inserted.
    int insertedCue = 4;
    bool expanded = true;

    void SetUp() override
    {
        show.playerEntries.redim(64, 4);
        show.cueArray.resize(6);
        for (int c = 1; c <= 5; ++c)
            show.cueArray[size_t(c)].cueNumber = QStringLiteral("%1.00").arg(c);
        // Cues 2 and 3 get a column in the player entries; 1, 4 and 5 get none, which is how the
        // tests pose a cue without audio.
        show.cueArray[2].playerColumn = 1;
        show.cueArray[3].playerColumn = 2;
        LiveMixerHooks &h = mixer.hooks;
        h.playerStates = [this] {
            return &states;
        };
        h.playerRuntime = [this](int p) -> const PlayerRuntime * {
            return &runtime[size_t(p)];
        };
        h.selectedCue = [this] {
            return selected;
        };
        h.setPlayerLevel = [this](int p, float db) {
            liveLevels.emplace_back(p, db);
        };
        h.expandedView = [this] {
            return expanded;
        };
        h.editSpecifiedCue = [this](int cue) {
            refreshedCues.push_back(cue);
        };
        h.mutePlayer = [this](int p) {
            muteCalls.push_back(p);
        };
        h.unmutePlayer = [this](int p) {
            // An unmute is recorded as the negated player number, so one list keeps both kinds of
            // call in order: { 3, -3 } is mute 3, then unmute 3.
            muteCalls.push_back(-p);
        };
        h.channelMute = [this](int s, bool on) {
            muteFeedback.emplace_back(s, on);
        };
        h.autoInsertCue = [this](const QString &d) {
            calls.push_back(QStringLiteral("insert ") + d);
            return insertedCue;
        };
        h.go = [this] {
            calls.push_back(QStringLiteral("go"));
        };
        h.endAllFades = [this] {
            calls.push_back(QStringLiteral("endAllFades"));
        };
        mixer.load(false, false);
        // A width of 1000 leaves a strip viewport of 946, the figure the scroll range and the
        // visible strips below are worked out from.
        mixer.layoutMixer(1000);
    }

    // Stores an entry for a player, by default a play (action 0) in column 1, the column of the
    // selected cue 2. Flags in these records use -1 for true.
    PlayerEntry &entry(int player, float level, int column = 1, int action = 0)
    {
        PlayerEntry &e = show.playerEntries.entry(player, column);
        e.fileName = QStringLiteral("p%1.wav").arg(player);
        e.level() = level;
        e.action = int16_t(action);
        e.inUse = -1;
        return e;
    }
    // Makes a player look live. Its file is named "live1.wav" where entry() writes "p1.wav", so a
    // strip's text tells which of the two it was filled from.
    void play(int player, float level, int cue = 2)
    {
        PlayerState &s = states[size_t(player)];
        s.playing = -1;
        s.level() = level;
        s.cueIndex = int16_t(cue);
        s.fileName = QStringLiteral("live%1.wav").arg(player);
    }
    // A drag of strip s's knob from its place to the knob top `knobY`.
    void drag(int s, int knobY, bool shift = false)
    {
        // The grab is 5 px below the knob's top and the move adds the same 5, so the offset
        // cancels and the top lands on knobY. The button stays down: a test can check the state in
        // mid-drag and must call releaseFader() itself where the release matters.
        const int grabY = int(mixer.strip(s).knobY) + 5;
        mixer.pressFader(s, 20, grabY, shift);
        mixer.moveFader(s, 20, knobY + 5);
    }
};

// A wide strip takes 104 px and a narrow one 63, for 64 strips. With the row at -104, strip 1 has
// just left the view and strip 2 is first; at -103 one pixel of strip 1 still shows. At the far
// end the right edge falls on 6656, and 6656 / 104 + 1 gives 65, one past the last strip.
TEST(LiveMixerLayout, RowsVisibleStripsAndNarrowParts)
{
    EXPECT_EQ(livemixer::rowWidth(64, false), 6656);
    EXPECT_EQ(livemixer::rowWidth(64, true), 4032);
    // rowLeft, viewport, narrow -> first, last (the last may pass the strip count)
    const std::tuple<int, int, bool, int, int> cases[] = {
        { 0, 946, false, 1, 10 },
        { -104, 946, false, 2, 11 },
        { -103, 946, false, 1, 11 },
        { 0, 946, true, 1, 16 },
        { -6656 + 946, 946, false, 55, 65 },
        { -5000, 946, false, 49, 58 },
    };
    for (const auto &[left, width, narrow, first, last] : cases) {
        const livemixer::VisibleRange r = livemixer::visibleRange(left, width, narrow);
        EXPECT_EQ(r.first, first) << left << " " << width;
        EXPECT_EQ(r.last, last) << left << " " << width;
    }
    EXPECT_TRUE(livemixer::stripParts(false).wide);
    EXPECT_FALSE(livemixer::stripParts(true).wide);
    EXPECT_EQ(livemixer::stripParts(true).mute.top(), 24); // mute and solo move to the top
}

TEST_F(LiveMixerTest, WindowShowsStripsOneToTenAndRedrawsAfterScrollPauses)
{
    EXPECT_EQ(mixer.firstVisible(), 1);
    EXPECT_EQ(mixer.lastVisible(), 10);
    EXPECT_EQ(mixer.scrollMaximum(), 6656 - 946);
    entry(12, -6.f);
    mixer.scrollMixerStrips(1040); // strip 11 at the left edge
    EXPECT_EQ(mixer.firstVisible(), 11);
    // The visible range follows the scroll at once, but the strip's text is still the one from
    // before the entry was added. The redraw comes within the next 30 ms.
    EXPECT_EQ(mixer.strip(12).fileText, QStringLiteral("<No File Playing>"));
    clock.advance(30);
    EXPECT_EQ(mixer.strip(12).fileText, QStringLiteral("p12.wav"));
    mixer.showNarrow();
    EXPECT_EQ(mixer.rowWidth(), 4032);
    // The text for an empty strip is shorter in narrow mode than the wide "<No File Playing>".
    EXPECT_EQ(mixer.strip(1).fileText, QStringLiteral("<No File>"));
    EXPECT_EQ(mixer.strip(12).nameText, QStringLiteral("Player 12"));
    mixer.hooks.playerName = [](int p) {
        return p == 12 ? QStringLiteral("Drums") : QString();
    };
    mixer.refreshNames();
    EXPECT_EQ(mixer.strip(12).nameText, QStringLiteral("Drums"));
}

TEST_F(LiveMixerTest, StripShowsLivePlayerStoredEntryOrNothing)
{
    // Player 1 is both live and stored at different levels: the file and current level must come
    // from the player, the saved level from the entry.
    play(1, -12.5f);
    entry(1, -3.f);
    entry(2, -6.f);
    entry(3, -1.f, 1, 1); // stop: no level
    entry(4, -1.f, 1, 5); // cancel loop
    entry(5, -2.f, 1, 42); // an unknown action
    // A stale cue on a player that is not playing. Cue 2 has no entry for player 6, so the redraw
    // must clear it to 0, while idle strips with an entry take on the selected cue 2.
    states[6].cueIndex = 3;
    mixer.updatePlayerMixerAll(0);
    // strip, file, saved, current, locked, cue held
    const std::tuple<int, const char *, const char *, const char *, int, int> cases[] = {
        { 1, "live1.wav", "-3.0", "-12.5", 0, 2 },
        { 2, "p2.wav", "-6.0", "-6.0", 0, 2 },
        { 3, "-STOP-", "- -", "- -", -1, 2 },
        { 4, "-CANCEL LOOP-", "- -", "- -", -1, 2 },
        { 5, "<No File Playing>", "-2.0", "-2.0", 0, 2 },
        { 6, "<No File Playing>", "- -", "-100.0", 0, 0 },
    };
    for (const auto &[s, file, saved, current, locked, cue] : cases) {
        const MixerStrip &m = mixer.strip(s);
        EXPECT_EQ(m.fileText, QString::fromLatin1(file)) << s;
        EXPECT_EQ(m.savedText, QString::fromLatin1(saved)) << s;
        EXPECT_EQ(m.currentText, QString::fromLatin1(current)) << s;
        EXPECT_EQ(m.levelLocked, locked) << s;
        EXPECT_EQ(states[size_t(s)].cueIndex, cue) << s;
    }
    EXPECT_EQ(mixer.strip(6).knobY, 134.f);
    // A redraw drops a live change not yet saved.
    states[1].levelChanged = -1;
    mixer.updatePlayerMixerChan(1);
    EXPECT_EQ(states[1].levelChanged, 0);
    // A selected cue without audio shows every idle strip empty.
    selected = 5;
    mixer.updatePlayerMixerAll(0);
    EXPECT_EQ(mixer.strip(2).entryBound, 0);
    // Strip 1 stays bound because its player still plays cue 2, whatever cue is selected.
    EXPECT_EQ(mixer.strip(1).entryBound, -1);
}

// The fader travels 134 px, from 0 dB at the top to -100 dB at the bottom. Half way, at 67, the
// position is -50 but the level is -25 dB, so position and level are different scales.
TEST_F(LiveMixerTest, FaderAndPanLaws)
{
    entry(1, 0.f);
    mixer.updatePlayerMixerAll(0);
    EXPECT_EQ(mixer.strip(1).knobY, 0.f);
    drag(1, 67);
    EXPECT_EQ(mixer.strip(1).faderPosition, -50.f);
    EXPECT_EQ(mixer.strip(1).level, -25.f);
    EXPECT_EQ(mixer.strip(1).currentText, QStringLiteral("-25.0"));
    mixer.releaseFader(1);
    mixer.setStripLevel(1, -100.f, false);
    EXPECT_EQ(mixer.strip(1).knobY, 134.f);
    // pan knob x -> pan, text
    const std::tuple<int, float, const char *> pans[] = {
        { 41, 0.f, "<C>" },
        { 8, -100.f, "<100" },
        { 74, 100.f, "100>" },
        { 0, -100.f, "<100" },
    };
    for (const auto &[x, pan, text] : pans) {
        // Every case starts from the centre, where the knob's left edge is at 41 and the press at
        // 45 is 4 px into it. The pan runs 33 px to either side, from 8 to 74, so x = 0 is held at
        // the left end and reads -100.
        mixer.centreStripPan(1);
        mixer.pressPan(1, 45, 10); // on the centred knob
        mixer.movePan(1, 45 + x - 41, 10);
        mixer.releasePan(1);
        EXPECT_EQ(mixer.strip(1).pan, pan) << x;
        EXPECT_EQ(mixer.strip(1).panText, QString::fromLatin1(text)) << x;
    }
}

TEST_F(LiveMixerTest, PressBesideKnobOrOnLockedStripMovesNothing)
{
    entry(1, -10.f);
    entry(2, -10.f, 1, 3); // pause: locked
    mixer.updatePlayerMixerAll(0);
    const float y1 = mixer.strip(1).knobY;
    mixer.pressFader(1, 2, int(y1) + 5, false); // left of the knob
    mixer.moveFader(1, 2, 0);
    EXPECT_EQ(mixer.strip(1).knobY, y1);
    mixer.pressFader(2, 20, int(mixer.strip(2).knobY) + 5, false);
    // The press on a locked strip still sets the dragging flag; it is the move that must send no
    // level to the player.
    EXPECT_EQ(mixer.strip(2).faderDragging, -1);
    liveLevels.clear();
    mixer.moveFader(2, 20, 0);
    EXPECT_TRUE(liveLevels.empty());
}

TEST_F(LiveMixerTest, ShiftDragMovesAllStripsWithBoundsWarning)
{
    entry(3, -20.f);
    entry(5, -5.f);
    entry(6, -30.f);
    mixer.updatePlayerMixerAll(0); // strip 7 shows nothing: -100
    std::vector<QString> captions;
    mixer.captionChanged = [&] {
        captions.push_back(mixer.caption());
    };
    drag(3, routingstrips::knobForLevel(-10.f), true);
    // The knob stands on whole pixels, so the drag lands near -10 dB, not exactly on it. The other
    // strips are compared with the step really made.
    const float delta = mixer.strip(3).level + 20.f;
    EXPECT_NEAR(delta, 10.f, 0.5f);
    // Strip 5 would go from -5 to about +5 dB and is held at 0, which sets off the warning.
    EXPECT_EQ(mixer.strip(5).level, 0.f);
    EXPECT_NEAR(mixer.strip(6).level, -30.f + delta, 0.05f);
    EXPECT_EQ(mixer.strip(7).level, -100.f);
    EXPECT_EQ(mixer.caption(), LiveMixer::boundsCaption());
    EXPECT_EQ(mixer.strip(5).currentColour, 0xFF0000u);
    EXPECT_EQ(mixer.strip(7).currentColour, 0x008000u); // not bound: not coloured
    // Back below the limit: strip 5 springs back to its own distance, the warning ends.
    mixer.moveFader(3, 20, routingstrips::knobForLevel(-22.f) + 5);
    EXPECT_NEAR(mixer.strip(5).level, -5.f + mixer.strip(3).level + 20.f, 0.05f);
    EXPECT_EQ(mixer.caption(), LiveMixer::windowCaption());
    EXPECT_EQ(mixer.strip(5).currentColour, 0x80FF80u);
    mixer.moveFader(3, 20, 0);
    mixer.releaseFader(3);
    EXPECT_EQ(mixer.caption(), LiveMixer::windowCaption());
    // Two warnings, each switched on and off again: the drag to -10 and back to -22, then the move
    // to the top and the release.
    EXPECT_EQ(captions.size(), 4u);
}

// Stop, pause, resume and cancel-loop entries carry no level: a Shift move passes over
// their strips, also with link on, where it would rewrite their entries.
TEST_F(LiveMixerTest, ShiftMoveLeavesStripsWithoutALevelAlone)
{
    entry(1, -20.f);
    for (const int action : { 1, 3, 4, 5 })
        entry(action + 1, -10.f, 1, action);
    // With link on, a strip wrongly included in the move would also show up as a changed entry.
    mixer.toggleLink();
    mixer.updatePlayerMixerAll(0);
    liveLevels.clear();
    drag(1, routingstrips::knobForLevel(-10.f), true);
    mixer.releaseFader(1);
    // Proves that the drag took place; without it the checks below would pass on a move that did
    // nothing.
    ASSERT_GT(mixer.strip(1).level, -15.f);
    for (const int s : { 2, 4, 5, 6 }) {
        EXPECT_EQ(mixer.strip(s).level, -10.f) << s;
        EXPECT_EQ(show.playerEntries.at(s, 1).level(), -10.f) << s;
        EXPECT_EQ(mixer.strip(s).currentText, "- -") << s;
        for (const auto &[player, db] : liveLevels)
            EXPECT_NE(player, s) << db;
    }
    EXPECT_EQ(mixer.caption(), LiveMixer::windowCaption());
}

TEST_F(LiveMixerTest, LinkWritesEntriesAndRefreshesEachCueOnceAfterLastMove)
{
    entry(1, -10.f);
    entry(2, -10.f);
    play(3, -10.f, 5); // plays a cue without audio: nothing to write back
    mixer.toggleLink();
    mixer.updatePlayerMixerAll(0);
    drag(1, routingstrips::knobForLevel(-20.f));
    clock.advance(200);
    drag(2, routingstrips::knobForLevel(-30.f));
    drag(3, routingstrips::knobForLevel(-30.f));
    // The wait is 300 ms from the last move. Here 450 ms have passed since the drag of strip 1 but
    // 250 since those of strips 2 and 3, so nothing may be refreshed yet; the next 50 ms complete
    // it.
    clock.advance(250);
    EXPECT_TRUE(refreshedCues.empty());
    clock.advance(50);
    EXPECT_EQ(refreshedCues, std::vector<int>({ 2 }));
    EXPECT_EQ(show.playerEntries.at(1, 1).level(), mixer.strip(1).level);
    EXPECT_EQ(show.playerEntries.at(2, 1).level(), mixer.strip(2).level);
    EXPECT_EQ(mixer.strip(1).savedText, mixer.strip(1).currentText);
    // Still the two entries made above: moving strip 3 must not allocate one.
    EXPECT_EQ(show.playerEntries.allocatedCount(), 2);
    // A pan move rewrites the entry's pan but queues no refresh.
    mixer.centreStripPan(1);
    mixer.pressPan(1, 45, 10);
    // 33 px right of the centre is the end of the pan's travel, hence 100.
    mixer.movePan(1, 45 + 33, 10);
    mixer.releasePan(1);
    EXPECT_EQ(show.playerEntries.at(1, 1).pan, 100);
    EXPECT_TRUE(mixer.pendingCues().empty());
    // Link off: only the live player moves, marked for a later save.
    mixer.toggleLink();
    liveLevels.clear();
    drag(1, routingstrips::knobForLevel(-40.f));
    EXPECT_NE(show.playerEntries.at(1, 1).level(), mixer.strip(1).level);
    ASSERT_FALSE(liveLevels.empty());
    EXPECT_EQ(liveLevels.back(), std::make_pair(1, mixer.strip(1).level));
    EXPECT_EQ(states[1].levelChanged, -1);
    // Well past the 300 ms wait, so a refresh wrongly queued with link off would have run by now.
    clock.advance(1000);
    EXPECT_EQ(refreshedCues.size(), 1u);
}

TEST_F(LiveMixerTest, CreateCueStoresTheLiveMixOrMakesNothing)
{
    // Nothing playing: the message, no cue, no GO.
    EXPECT_FALSE(mixer.createMixerCue());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("No Active Mixer Channels to Store!"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Create Mixer Cue"));
    EXPECT_TRUE(calls.empty());
    // No cue inserted: no GO and no fades ended.
    play(2, -6.f);
    insertedCue = 0;
    EXPECT_FALSE(mixer.createMixerCue());
    EXPECT_EQ(calls, std::vector<QString>({ QStringLiteral("insert Live Mixer Fade Cue") }));
    calls.clear();
    insertedCue = 4;
    play(7, -12.f);
    play(30, 0.f);
    states[30].pan = -40;
    mixer.remoteReceiveCreateCue();
    EXPECT_EQ(calls,
              std::vector<QString>({ QStringLiteral("insert Live Mixer Fade Cue"),
                                     QStringLiteral("go"), QStringLiteral("endAllFades") }));
    const int column = show.cueArray[4].playerColumn;
    // SetUp gives cue 4 no column, so this one was assigned while the cue was stored. The lookups
    // below depend on it, so the test stops here if it is missing.
    ASSERT_GT(column, 0);
    const std::tuple<int, float, int> stored[]
        = { { 2, -6.f, 0 }, { 7, -12.f, 0 }, { 30, 0.f, -40 } };
    for (const auto &[p, level, pan] : stored) {
        const PlayerEntry &e = show.playerEntries.at(p, column);
        // Action 2 is a fade entry: the cue fades its players to the stored levels.
        EXPECT_EQ(e.action, 2) << p;
        EXPECT_EQ(e.level(), level) << p;
        EXPECT_EQ(e.pan, pan) << p;
    }
    EXPECT_FALSE(show.playerEntries.at(3, column).inUse);
    EXPECT_FALSE(mixer.pressedShown(MasterButton::CreateCue));

    // Save: the live levels go into the entries, the save button shows pressed meanwhile.
    bool pressedWhileSaving = false;
    mixer.hooks.storeLiveLevels = [&] {
        // Sampled inside the hook, since the button is shown released again once the call returns.
        pressedWhileSaving = mixer.pressedShown(MasterButton::Save);
    };
    mixer.remoteReceiveSaveMixer();
    EXPECT_TRUE(pressedWhileSaving);
    EXPECT_FALSE(mixer.pressedShown(MasterButton::Save));
}

// Full height is 166 px at a reading of 33000, and higher readings stay there. A falling bar drops
// 4 px per refresh, but not below the new reading or 0: from 84, a reading of 16500 is 83 px high
// and stops the fall at 83 rather than 80.
TEST_F(LiveMixerTest, MetersRiseAtOnceFallFourPixelsAndHoldWhilePaused)
{
    play(1, 0.f);
    // reading, bar before, bar after
    const std::tuple<int, int, int> cases[] = {
        { 32768, 0, 165 }, { 33001, 0, 166 }, { 99999, 0, 166 }, { 0, 100, 96 },
        { 0, 96, 92 },     { 0, 3, 0 },       { 15904, 84, 80 }, { 16500, 84, 83 },
    };
    for (const auto &[reading, before, after] : cases) {
        mixer.resetVU(1);
        // Sets the left bar through the meter itself, using the reading whose height is `before`;
        // a rise from 0 is immediate. The right bar stays at 0, so afterwards it stands at its
        // reading's own height.
        if (before)
            mixer.refreshMeter(1, int(std::lround(before * 33000.0 / 166)), 0);
        ASSERT_EQ(mixer.strip(1).meterLeft, before);
        mixer.refreshMeter(1, reading, reading);
        EXPECT_EQ(mixer.strip(1).meterLeft, after) << reading;
        EXPECT_EQ(mixer.strip(1).meterRight, std::min(after, routingstrips::meterHeight(reading)))
            << reading;
    }
    states[1].paused = -1;
    // Silence would pull the bar from 83 to 79 if the pause did not hold it.
    runtime[1].levelLeft = 0;
    mixer.refreshAllMeters();
    EXPECT_EQ(mixer.strip(1).meterLeft, 83);
    // Strips outside the viewport are not refreshed.
    play(20, 0.f);
    runtime[20].levelLeft = 32768;
    mixer.refreshAllMeters();
    EXPECT_EQ(mixer.strip(20).meterLeft, 0);
}

TEST_F(LiveMixerTest, RemoteSwitchesAndStripNumbersAreChecked)
{
    // value -> mute call for strip 3
    mixer.remoteReceiveMuteChange(3, 65);
    mixer.remoteReceiveMuteChange(3, 64);
    mixer.remoteReceiveMuteChange(3, 63);
    EXPECT_EQ(muteCalls, std::vector<int>({ 3, -3 }));
    muteCalls.clear();
    liveLevels.clear();
    // Numbers just outside and far outside 1 to 64. They must be dropped before they reach a hook
    // or index a strip.
    for (int s : { 0, 65, 9999, -1 }) {
        mixer.remoteReceiveMuteChange(s, 127);
        mixer.remoteReceiveLevelChange(s, -3.f);
        mixer.remoteReceivePanChange(s, 50.f);
        mixer.remoteReceiveAutoFade(s);
    }
    EXPECT_TRUE(muteCalls.empty());
    EXPECT_TRUE(liveLevels.empty());
    // A remote level on a strip out of view moves the player and the record.
    mixer.remoteReceiveLevelChange(40, -6.f);
    EXPECT_EQ(liveLevels, (std::vector<std::pair<int, float>> { { 40, -6.f } }));
    EXPECT_EQ(mixer.strip(40).level, -6.f);
    // The mute display reports each strip's change once, the master every time.
    std::vector<bool> master;
    mixer.hooks.masterMute = [&](bool on) {
        master.push_back(on);
    };
    states[3].muted = -1;
    mixer.updateMuteState();
    // Nothing changed since the call before, so strip 3 is not reported again, but the master is:
    // three calls give three master values and two strip reports.
    mixer.updateMuteState();
    states[3].muted = 0;
    mixer.updateMuteState();
    EXPECT_EQ(muteFeedback, (std::vector<std::pair<int, bool>> { { 3, true }, { 3, false } }));
    EXPECT_EQ(master, std::vector<bool>({ true, true, false }));
    // Link at 64 keeps the state but redraws and reports it.
    std::vector<bool> link;
    mixer.hooks.masterLink = [&](bool on) {
        link.push_back(on);
    };
    mixer.remoteReceiveLinkChange(100);
    mixer.remoteReceiveLinkChange(64);
    mixer.remoteReceiveLinkChange(0);
    EXPECT_EQ(link, std::vector<bool>({ true, true, false }));
}

} // namespace
} // namespace kvx::test
