// A JACK server lost while a player plays, and back: the player stops with it and stays
// stopped (the live mixer's strip says so, the ports are silent) until the next GO, which
// plays again on the rejoined server.
#include "audio/control/audio_control.h"
#include "audio/engine/device_watch.h"
#include "audio/live_mixer/live_mixer.h"
#include "show/player_entry_table.h"

#include "../engine/player_test_util.h"
#include "support/show_buses.h"
#include "jack_capture.h"

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <thread>

using namespace kvx;
using namespace kvx::test;

namespace {

struct ServerLossTest : PlayerFixture
{
    // Steps the engine's and the audio control's timers with real time until `done` holds.
    bool step(int ms, const std::function<bool()> &done)
    {
        for (int t = 0; t < ms; t += 10) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            QCoreApplication::processEvents();
            clock.advance(10);
        }
        return done();
    }
    // Whether the program's ports carry sound within a second, heard by a client of our own.
    bool heard(const JackTestServer &server)
    {
        JackCapture capture(server.name());
        if (!capture.client || !capture.connectProgram())
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (capture.firstSound() < 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return capture.firstSound() >= 0;
    }
};

} // namespace

TEST_F(ServerLossTest, PlayersStopWithTheServerAndTheViewsSaySo)
{
    JackTestServer server(2, 256, kRate, "kvxlos_");
    ASSERT_TRUE(server.up());
    show.busMap.assign(1, BusMapping {});
    addOutBuses(show, 1);
    engine.asio().setServerName(server.qname());
    engine.active().activeDriverType = 1;
    engine.active().activeAsioDevice = 0;
    engine.restartAudioSystem();
    ASSERT_EQ(engine.audioEngineRunning, -1);

    show.playerEntries.redim(64, 1);
    show.playerEntries.set(1, 1, entry(sox("tone.wav", { "30", "sine", "500" })));
    show.playerEntries.entry(1, 1).inUse = -1;
    show.cueArray.resize(2);
    show.cueArray[1].cueNumber = QStringLiteral("1.00");
    show.cueArray[1].playerColumn = 1;
    AudioControl control(engine, show.playerEntries, &clock);
    control.cueList.playerColumn = [](int cue) {
        return cue == 1 ? 1 : 0;
    };
    LiveMixer mixer(show);
    mixer.hooks.playerStates = [this] {
        return &engine.playerTable().states;
    };
    mixer.hooks.selectedCue = [] {
        return 1;
    };
    mixer.load(false, false);
    control.views.playerMixerShown = [] {
        return true;
    };
    control.views.updatePlayerMixerAll = [&](int s) {
        mixer.updatePlayerMixerAll(s);
    };
    const uint32_t liveColour = 0x80FF80;

    control.runAudioCue(1, 1);
    step(300, [] { return false; });
    ASSERT_EQ(state(1).playing, -1);
    mixer.updatePlayerMixerAll(0);
    ASSERT_EQ(mixer.strip(1).fileColour, liveColour);
    ASSERT_TRUE(heard(server));

    server.kill(SIGKILL);
    ASSERT_TRUE(step(5000, [&] { return engine.audioEngineRunning == 0; }));
    step(300, [] { return false; }); // the views' refresh after the stop
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_NE(mixer.strip(1).fileColour, liveColour);

    ASSERT_TRUE(server.start());
    ASSERT_TRUE(step(3 * DeviceWatch::kPollMs, [&] { return engine.audioEngineRunning != 0; }));
    step(300, [] { return false; });
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_NE(mixer.strip(1).fileColour, liveColour);
    EXPECT_FALSE(heard(server));

    control.runAudioCue(1, 1); // the next GO
    step(300, [] { return false; });
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_TRUE(heard(server));
    control.stopAllPlayers();
    engine.shutdownAudioSystem();
}
