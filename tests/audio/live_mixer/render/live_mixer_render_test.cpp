// The live mixer over two playing players, rendered on the offline device with two buses:
// a Shift move of the faders, a remote level and a strip's mute are what the outputs carry.
#include "audio/engine/player_state.h"
#include "audio/live_mixer/live_mixer.h"
#include "audio/routing_mixer/strip_arithmetic.h"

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
    }
    // The left channel of bus 1 (player 1) and of bus 2 (player 2), peaks in dB over 100 ms
    // after 100 ms to settle.
    std::pair<double, double> peaksDb()
    {
        run(100);
        const int64_t mark = frames();
        run(100);
        const auto db = [&](int ch) {
            return 20.0 * std::log10(std::max(double(peak(ch, mark)), 1e-9));
        };
        return { db(0), db(2) };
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

} // namespace
} // namespace kvx::test
