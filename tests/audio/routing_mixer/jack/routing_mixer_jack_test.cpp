// The routing mixer on a private dummy JACK server: a playing multi-routed player sounds only
// on the outputs the entry turns on, and an output level typed into the mixer is heard on
// its port at once.
#include "audio/control/audio_control.h"
#include "audio/engine/player_state.h"
#include "audio/routing_mixer/routing_mixer.h"
#include "show/player_entry_table.h"
#include "show/routing_group_list.h"

#include "../../control/jack_capture.h"
#include "../../control/one_cue_list.h"
#include "../../engine/engine_test_util.h"
#include "../../engine/player_test_util.h"

#include <chrono>
#include <thread>

using namespace kvx;
using namespace kvx::test;

namespace {

// Waits up to two seconds for `done`.
template<typename F> bool within(F done)
{
    // The deadline is set once before the loop, on a clock that wall-clock changes don't move, so
    // the wait can't be stretched by them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The loop doesn't record why it ended, so `done` is asked again. It therefore runs at least
    // twice and must stay true once it has become true.
    return done();
}

} // namespace

TEST_F(PlayerFixture, TypedOutputLevelIsHeardOnItsJackPort)
{
    JackTestServer server(4, 256, kRate, "kvxrtm_");
    ASSERT_TRUE(server.up());
    // Slot 0 is a blank placeholder, so bus numbers 1 and 2 index the map directly.
    show.busMap.assign(1, BusMapping {});
    for (int b = 1; b <= 2; ++b) {
        BusMapping bus;
        bus.busName = QStringLiteral("Bus %1").arg(b);
        bus.deviceNumber = int16_t(b);
        show.busMap.push_back(bus);
    }
    ASSERT_TRUE(startOnJack(engine, server.qname()));

    PlayerEntryTable entries;
    entries.redim(64, 1);
    PlayerEntry e = entry(sox("tone.wav", { "3", "sine", "500" }));
    e.routingType = 2;
    // The fill has to come first, or it would wipe the 0 dB set for output 1 below.
    e.levels.fill(-100.f);
    e.level() = 0.f;
    e.levels[1] = 0.f; // bus 1 left only
    entries.set(1, 1, e);
    AudioControl control(engine, entries, &clock);
    control.cueList.playerColumn = [](int cue) {
        return cue == 1 ? 1 : 0;
    };

    show.routingGroups = { noGroupElement() };
    // The mixer edits this copy while the audio control plays `entries`, so a typed level reaches
    // the sound only through the setPlayerOutputLevel hook.
    show.playerEntries = entries;
    show.cueArray.resize(2);
    show.cueArray[1].cueNumber = QStringLiteral("1.00");
    show.defaultRouting.assign(65, DefaultRouting {});
    RoutingMixer mixer(show);
    mixer.hooks.playerState = [this](int p) {
        return &state(p);
    };
    mixer.hooks.busCount = [] {
        return 2;
    };
    mixer.hooks.setPlayerOutputLevel = [&control](int p, int k, float db) {
        control.setPlayerOutputLevel(p, k, db);
    };

    // The capture is connected before the cue runs, so the start of the sound is not missed.
    // `first` stays negative for a port that has carried nothing.
    JackCapture capture(server.name(), 4);
    ASSERT_TRUE(capture.client);
    ASSERT_TRUE(capture.connectProgram({}, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    control.runAudioCue(1, 1);
    ASSERT_EQ(state(1).playing, -1);
    mixer.showRoutingMixer(1, 1, 1);
    ASSERT_TRUE(within([&] { return capture.first[0].load() >= 0; }));
    // Gives sound on a wrong port time to show up before the other three are checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int port : { 1, 2, 3 })
        EXPECT_LT(capture.first[size_t(port)].load(), 0) << port;

    // Outputs count from 1 and capture ports from 0, so output 3 is heard on port 2.
    mixer.typeOutputLevel(3, "0"); // bus 2 left
    EXPECT_TRUE(within([&] { return capture.first[2].load() >= 0; }));
    EXPECT_FLOAT_EQ(show.playerEntries.at(1, 1).levels[3], 0.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LT(capture.first[1].load(), 0);
    EXPECT_LT(capture.first[3].load(), 0);

    // The engine runs on this server, so players stop first, then the engine, and the server goes
    // last.
    control.stopAllPlayers();
    engine.shutdownAudioSystem();
    server.stop();
}
