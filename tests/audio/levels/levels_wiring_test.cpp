// The program's switches and system commands reach the players: the audio mute (also a
// stored one at start-up) silences them, FAA fades them, SPP starts a cue from a position,
// EWP/DWP enable and disable entries.
#include "levels_fixture.h"

#include "app/wiring/audio_levels_wiring.h"
#include "shell/output_switches.h"
#include "show/settings/settings.h"
#include "triggers/system_command_hooks.h"
#include "triggers/system_commands.h"
#include "triggers/triggers_service.h"

using namespace kvx;
using namespace kvx::test;

namespace {

struct LevelsWiringTest : LevelsFixture
{
    void TearDown() override
    {
        // The program's switches and commands outlive this fixture's audio control.
        outputSwitches().setAudioMute({});
        systemCommands().hooks() = SystemCommandHooks {};
        settings().audio.systemMuted = 0;
    }
};

} // namespace

TEST_F(LevelsWiringTest, TheAudioMuteSwitchSilencesThePlayersAndAStoredMuteHoldsAtStartUp)
{
    settings().audio.systemMuted = -1;
    wireAudioLevels(control);
    EXPECT_TRUE(control.systemMuted());

    put(1, 1, tone, 1);
    control.runAudioCue(1, 1);
    run(200);
    EXPECT_EQ(peak(0), 0.f);
    outputSwitches().unmuteAudioOutput();
    EXPECT_FALSE(control.systemMuted());
    EXPECT_EQ(settings().audio.systemMuted, 0);
    int64_t mark = frames() + 4800;
    run(200);
    EXPECT_GT(peak(0, mark), 0.9f);
    outputSwitches().muteToggle();
    EXPECT_TRUE(control.systemMuted());
    mark = frames() + 4800;
    run(200);
    EXPECT_EQ(peak(0, mark), 0.f);
}

TEST_F(LevelsWiringTest, TheGuiTickRefreshesTheMetersOfTheViewsWhilePlayersPlay)
{
    int meters = 0;
    control.views.playerMixerReady = [] {
        return true;
    };
    control.views.playerMixerMeters = [&] {
        ++meters;
    };
    wireAudioLevels(control);
    put(1, 1, sox("short.wav", { "0.2", "sine", "1000" }), 1);
    control.runAudioCue(1, 1);
    run(150);
    EXPECT_EQ(meters, 5); // every 30 ms
    EXPECT_GT(runtime(1).meterLeft, 0);
    run(300); // the file ends and the tick finishes the player
    EXPECT_EQ(state(1).playing, 0);
    run(2000); // the meters fall back to rest for 2 s, then the tick stops
    const int stopped = meters;
    run(300);
    EXPECT_EQ(meters, stopped);
}

TEST_F(LevelsWiringTest, SystemCommandsFadeStartFromAPositionAndDisableEntries)
{
    wireAudioLevels(control);
    SystemCommandHooks &h = systemCommands().hooks();
    put(1, 1, tone, 1);
    ASSERT_TRUE(h.startPlayerEntryAt);
    EXPECT_TRUE(h.startPlayerEntryAt(0, 1, 50, 1, 1)); // 0:01.50
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(control.startPlan()[1].elapsedMs, 1500);
    EXPECT_FALSE(h.startPlayerEntryAt(36000, 0, 0, 1, 1));
    ASSERT_TRUE(h.fadeAllPlayers);
    h.fadeAllPlayers(1);
    EXPECT_EQ(state(1).fading, -1);
    run(1100);
    EXPECT_EQ(state(1).playing, 0);
    // EWP/DWP name a player of a cue of the cue list: a cue that does not exist has no
    // audio, one that does has its entry disabled and enabled again.
    ASSERT_TRUE(h.disablePlayerEntry && h.enablePlayerEntry);
    cueColumns = { { 1, 1 } };
    h.disablePlayerEntry(1, 100000);
    EXPECT_EQ(entries.at(1, 1).disabled, 0);
    h.disablePlayerEntry(1, 1);
    EXPECT_EQ(entries.at(1, 1).disabled, -1);
    h.enablePlayerEntry(1, 1);
    EXPECT_EQ(entries.at(1, 1).disabled, 0);
}
