// The live mixer over two playing players, rendered on the offline device with two buses:
// a Shift move of the faders, a remote level and a strip's mute are what the outputs carry,
// and RESTORE (the button and OSC's "/mixer/restore") gives back what the cue set.
#include "audio/engine/player_state.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/routing_mixer/strip_arithmetic.h"
#include "network/osc/osc_dispatch.h"

#include "../../levels/levels_fixture.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

struct LiveMixerRenderTest : LevelsFixture
{
    LiveMixer mixer { show };

    void SetUp() override
    {
        LevelsFixture::SetUp();
        cueColumns = { { 2, 1 } };
        put(1, 1, tone, 1);
        put(2, 1, tone, 2);
        entries.entry(2, 1).level() = -6.f;
        show.cueArray.resize(3);
        show.cueArray[2].cueNumber = QStringLiteral("2.00");
        show.cueArray[2].playerColumn = 1;
        show.playerEntries = entries; // the mixer's copy of what the audio control plays
        LiveMixerHooks &h = mixer.hooks;
        h.playerStates = [this] {
            return &engine.playerTable().states;
        };
        h.selectedCue = [] {
            return 2;
        };
        h.setPlayerLevel = [this](int p, float db) {
            control.setPlayerLevel(p, db);
        };
        h.mutePlayer = [this](int p) {
            control.mutePlayer(p);
        };
        h.setPlayerPan = [this](int p, float pan) {
            control.setPlayerPan(p, pan);
        };
        h.reapplyRouting = [this] {
            control.reapplyRouting();
        };
    }
    // The left channel of bus 1 (player 1) and of bus 2 (player 2), peaks in dB over 100 ms
    // after 100 ms to settle.
    std::pair<double, double> peaksDb(int left = 0, int right = 2)
    {
        run(100);
        const int64_t mark = frames();
        run(100);
        const auto db = [&](int ch) {
            return 20.0 * std::log10(std::max(double(peak(ch, mark)), 1e-9));
        };
        return { db(left), db(right) };
    }
};

TEST_F(LiveMixerRenderTest, OutputsFollowTheStrips)
{
    control.runAudioCue(1, 2);
    run(50);
    ASSERT_EQ(state(1).playing, -1);
    mixer.load(false, false);
    EXPECT_EQ(mixer.strip(2).level, -6.f);
    auto [one, two] = peaksDb();
    EXPECT_NEAR(one, 0.0, 0.1);
    EXPECT_NEAR(two, -6.0, 0.1);

    // Shift drag of strip 1 down: strip 2 keeps its distance.
    const int knob = int(mixer.strip(1).knobY);
    mixer.pressFader(1, 20, knob + 5, true);
    mixer.moveFader(1, 20, routingstrips::knobForLevel(-12.f) + 5);
    mixer.releaseFader(1);
    const float step = mixer.strip(1).level;
    ASSERT_NEAR(step, -12.f, 0.5f);
    std::tie(one, two) = peaksDb();
    EXPECT_NEAR(one, step, 0.1);
    EXPECT_NEAR(two, -6.0 + step, 0.1);

    mixer.remoteReceiveLevelChange(2, -30.f);
    mixer.toggleStripMute(1);
    std::tie(one, two) = peaksDb();
    EXPECT_LT(one, -99.0);
    EXPECT_NEAR(two, -30.0, 0.1);
}

// Link off, strip 2 moved and panned live (by the mouse's operations and by OSC), then RESTORE:
// the player is heard at its entry's level and pan again, on both sides of its bus.
TEST_F(LiveMixerRenderTest, RestoreGivesBackTheEntryLevelAndPan)
{
    OscDispatch osc;
    osc.hooks().levelChange = [this](int s, float db) {
        mixer.remoteReceiveLevelChange(s, db);
    };
    osc.hooks().restoreMixer = [this] {
        mixer.remoteReceiveRestoreMixer();
    };
    entries.entry(2, 1).pan = 20;
    show.playerEntries = entries;
    control.runAudioCue(1, 2);
    run(50);
    mixer.load(false, false);
    const auto [left, right] = peaksDb(2, 3); // bus 2: player 2 at -6 dB, pan 20
    ASSERT_NEAR(right, -6.0, 0.1);
    ASSERT_NEAR(left, -26.0, 0.1);

    const int knob = int(mixer.strip(2).knobY);
    mixer.pressFader(2, 20, knob + 5, false);
    mixer.moveFader(2, 20, routingstrips::knobForLevel(-25.7f) + 5);
    mixer.releaseFader(2);
    mixer.remoteReceivePanChange(2, -60.f);
    ASSERT_LT(peaksDb(2, 3).second, -80.0);
    mixer.restoreMixerAll();
    auto restored = peaksDb(2, 3);
    EXPECT_NEAR(restored.first, -26.0, 0.1);
    EXPECT_NEAR(restored.second, -6.0, 0.1);
    EXPECT_EQ(mixer.strip(2).level, -6.f);
    EXPECT_EQ(mixer.strip(2).pan, 20.f);

    const auto message = [](const char *address, std::optional<float> value) {
        const QString a = QLatin1String(address);
        return *osc::parsePacket(value ? osc::encodeFloat(a, *value)
                                       : osc::encodeString(a, QString()));
    };
    osc.route(message("/mixer/setLevel/2", -40.f));
    ASSERT_NEAR(peaksDb(2, 3).second, -40.0, 0.1);
    osc.route(message("/mixer/restore", std::nullopt));
    restored = peaksDb(2, 3);
    EXPECT_NEAR(restored.second, -6.0, 0.1);
    EXPECT_NEAR(restored.first, -26.0, 0.1);
    EXPECT_EQ(entries.entry(2, 1).level(), -6.f); // link off: the cue kept its level
}

} // namespace
} // namespace kvx::test
