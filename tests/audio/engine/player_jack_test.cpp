// Driver-1 players on a private JACK server: the syncs run on the JACK process thread and
// their records reach the UI thread's state through the event pump, each once.
#include "player_test_util.h"

#include <chrono>
#include <thread>

using namespace kvx;
using namespace kvx::test;

// Runs in real time: the server's process thread pulls the audio while this thread polls, so
// nothing is rendered by hand. The hooks write plain locals, as they are called from pumpEvents()
// and guiTick() on this thread.
TEST_F(PlayerFixture, JackPlayerReportsItsCueEventAndItsEndOnTheUiThread)
{
    JackTestServer server(4, 256, kRate, "kvxeng2_");
    ASSERT_TRUE(server.up());
    show.busMap.assign(1, BusMapping {});
    BusMapping bus;
    bus.deviceNumber = 1;
    show.busMap.push_back(bus);
    engine.active().activeDriverType = 1;
    engine.active().activeAsioDevice = 0;
    engine.asio().setServerName(server.qname());
    engine.asio().setupDevices();
    ASSERT_EQ(engine.asio().startAsio(), -1);

    std::vector<int> events;
    int ended = 0;
    players.hooks.cueEvent = [&](int, int, int e) {
        events.push_back(e);
    };
    players.hooks.playerEnded = [&](int) {
        ++ended;
    };
    PlayerEntry e = entry(sox("short.wav", { "0.4", "sine", "500" }));
    // Two passes of 0.2 s and the remaining 0.2 s make 0.6 s of sound. The event at 0.1 s is
    // crossed in both passes but must be reported once.
    e.loop1Enabled = 2;
    e.loop1Start = 0;
    e.loop1End = kRate / 5;
    e.loop1Count = 2;
    e.cueEvents[2].enabled = -1;
    e.cueEvents[2].position = kRate / 10;
    ASSERT_TRUE(prepare(1, e, 4));
    players.playPlayer(state(1), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (state(1).playing && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The pump comes first: it brings the finish record into the state, and the GUI tick then
        // ends the player.
        engine.pumpEvents();
        players.guiTick();
    }
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_EQ(state(1).loop1Pass, 2);
    EXPECT_EQ(events, std::vector<int> { 2 });
    EXPECT_EQ(ended, 1);
    // The engine lets go of its client while the server still runs.
    engine.asio().freeEngine();
    server.stop();
}
