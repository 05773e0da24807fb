// The views of the players told only while open, the GUI tick's meters and play status,
// enabling and disabling entries by system command, and the rate check of an entry.
#include "levels_fixture.h"

#include "show/conversions.h"

using namespace kvx;
using namespace kvx::test;

namespace {

using PlayerViewsTest = LevelsFixture;

} // namespace

// The ticks are called by hand, so the callback counts are exact: with a refresh divisor of 8, 16
// ticks give 16 meter updates and 16 / 8 = 2 play status updates.
TEST_F(PlayerViewsTest, MetersRefreshEveryTickAndPlayStatusEveryNthAndAStoppedPlayerReadsZero)
{
    int meters = 0, status = 0;
    bool ready = true;
    control.views.playerMixerReady = [&] {
        return ready;
    };
    control.views.playerMixerMeters = [&] {
        ++meters;
    };
    control.views.wavPlayerLoaded = [] {
        return true;
    };
    control.views.wavPlayerPlayStatus = [&] {
        ++status;
    };
    control.activeGuiStatsRefresh = 8;
    put(1, 1, tone, 1);
    control.runAudioCue(1, 1);
    // 4800 frames are 100 ms at 48 kHz, enough sound for the levels read by the ticks to be well
    // above zero.
    render(4800);
    for (int i = 0; i < 16; ++i)
        control.updateMetersAndPositions();
    EXPECT_EQ(meters, 16);
    EXPECT_EQ(status, 2);
    const PlayerRuntime &r = runtime(1);
    EXPECT_GT(r.levelLeft, 30000);
    EXPECT_EQ(r.meterLeft, conversions::logStepScale(r.levelLeft));
    EXPECT_GT(r.meterLeft, 0);
    // With the mixer no longer ready, the next tick must leave its callback alone, so the count
    // stays at 16. The stopped player's levels are then read directly, without a tick.
    ready = false;
    control.stopPlayer(1, false);
    control.updateMetersAndPositions();
    EXPECT_EQ(meters, 16);
    control.readPlayerLevels(1);
    EXPECT_EQ(runtime(1).meterLeft, 0);
    EXPECT_EQ(runtime(1).levelRight, 0);
}

TEST_F(PlayerViewsTest, ARefreshReachesOnlyShownViewsAndForAllPlayersAsksForPlayerZero)
{
    std::vector<int> mixer;
    std::vector<std::pair<bool, int>> editor;
    int overview = 0;
    control.views.playerMixerShown = [] {
        return true;
    };
    control.views.updatePlayerMixerAll = [&](int p) {
        mixer.push_back(p);
    };
    control.views.wavPlayerShown = [] {
        return true;
    };
    control.views.updateWavPlayer = [&](bool one, int p) {
        editor.emplace_back(one, p);
    };
    control.views.updateDsList = [&] {
        ++overview;
    }; // not shown
    // With false the player number is ignored: the mixer gets 0 and the editor gets false with 0.
    // With true both get player 7.
    control.refreshPlayerDisplays(false, 7);
    control.refreshPlayerDisplays(true, 7);
    EXPECT_EQ(mixer, (std::vector<int> { 0, 7 }));
    EXPECT_EQ(editor, (std::vector<std::pair<bool, int>> { { false, 0 }, { true, 7 } }));
    EXPECT_EQ(overview, 0);
}

TEST_F(PlayerViewsTest, EnablingAndDisablingEntriesBySystemCommand)
{
    std::vector<int> edited;
    int refreshed = 0;
    control.views.expandedView = [] {
        return true;
    };
    control.views.editSpecifiedCue = [&](int cue) {
        edited.push_back(cue);
    };
    control.cueList.playerViewsRefreshed = [&](int) {
        ++refreshed;
    };
    // Cue 3 maps to column 2, which is why the entries below sit in column 2 while the commands
    // name cue 3. Cue 5 has no mapping, so its command ends before any view is told.
    cueColumns = { { 3, 2 } }; // cue 5 has no audio
    put(1, 2, tone, 1);
    entries.entry(2, 2).action = 0; // an empty play entry
    entries.entry(4, 2).action = 1; // a stop entry without a file
    control.disablePlayerEntry(1, 5);
    EXPECT_EQ(refreshed, 0);
    EXPECT_TRUE(edited.empty());
    control.disablePlayerEntry(1, 3);
    control.disablePlayerEntry(2, 3);
    control.disablePlayerEntry(4, 3);
    control.disablePlayerEntry(99, 3); // no such player
    EXPECT_EQ(entries.at(1, 2).disabled, -1);
    EXPECT_EQ(entries.at(2, 2).disabled, 0);
    EXPECT_EQ(entries.at(4, 2).disabled, -1);
    // Three calls reach the views, not two: player 2's empty entry stays enabled, yet its cue is
    // still shown again. Only the player number out of range is dropped entirely.
    EXPECT_EQ(edited, (std::vector<int> { 3, 3, 3 }));
    EXPECT_EQ(refreshed, 3);
    control.enablePlayerEntry(1, 3);
    EXPECT_EQ(entries.at(1, 2).disabled, 0);
}

TEST_F(PlayerViewsTest, TheRateCheckGivesRateAndPlayLengthAndAMissingFileLeavesTheLength)
{
    PlayerEntry &e = put(1, 1, tone, 1);
    // The length runs between the markers, not from the file's start: 72000 frames / 48000 per
    // second = 1500 ms.
    e.startMarker = 4800;
    e.endMarker = 4800 + 72000;
    EXPECT_TRUE(control.checkEntryRate(1, 1));
    EXPECT_EQ(control.entryFileRate, kRate);
    EXPECT_EQ(control.entryPlayLengthMs, 1500);
    // The failed check zeroes the rate but keeps the 1500 ms of the check before it, so the length
    // means something only when the call returned true.
    put(2, 1, dir.filePath("missing.wav"), 1);
    EXPECT_FALSE(control.checkEntryRate(2, 1));
    EXPECT_EQ(control.entryFileRate, 0);
    EXPECT_EQ(control.entryPlayLengthMs, 1500);
    // Equal markers leave zero frames, which fails the check even though the file itself can be
    // read.
    e.endMarker = e.startMarker; // nothing to play
    EXPECT_FALSE(control.checkEntryRate(1, 1));
    EXPECT_EQ(control.driverName(), QStringLiteral("ASIO"));
}
