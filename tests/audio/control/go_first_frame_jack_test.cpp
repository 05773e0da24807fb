// GOs of a cue of ramp files on a private JACK server, at every offset of the period: each
// of the program's ports first gives the first frame of its file and then every frame after
// it, and the players of the cue start on the same frame, whether the GO opens the files or
// finds them prepared. The test server is not real-time: on a busy machine it drops the
// block of a client that is late (an xrun), which no program can help; GOs that met one are
// counted apart.
#include "audio/control/audio_control.h"
#include "show/player_entry_table.h"

#include "../engine/player_test_util.h"
#include "first_samples.h"
#include "one_cue_list.h"

#include <jack/jack.h>

#include <chrono>
#include <random>
#include <thread>

using namespace kvx;
using namespace kvx::test;

TEST_F(PlayerFixture, EveryJackGoIsHeardFromTheFirstFrameOfItsFiles)
{
    constexpr int kPeriod = 256;
    constexpr int kGos = 120;
    JackTestServer server(4, kPeriod, kRate, "kvxff_");
    ASSERT_TRUE(server.up());
    show.busMap.assign(1, BusMapping {});
    for (int b = 1; b <= 2; ++b) {
        BusMapping bus;
        bus.deviceNumber = int16_t(b);
        show.busMap.push_back(bus);
    }
    ASSERT_TRUE(startOnJack(engine, server.qname()));

    // Cue column 1: a player on each bus; column 2: one player on both through the matrix.
    const QString path = ramp("ramp.wav", kRate / 2);
    PlayerEntryTable entries;
    entries.redim(64, 2);
    entries.set(1, 1, entry(path, 1));
    entries.set(2, 1, entry(path, 2));
    PlayerEntry matrix = entry(path, 1);
    matrix.routingType = 2;
    entries.set(1, 2, matrix);
    AudioControl control(engine, entries, &clock);

    FirstSamples capture(server.name());
    ASSERT_TRUE(capture.client);
    ASSERT_TRUE(capture.connect());
    auto xruns = [this] {
        return engine.library().device(engine.asio().libraryDevice())->xruns();
    };
    std::mt19937 random(7);
    int late = 0, lost = 0, apart = 0, lostInXruns = 0;
    for (int go = 0; go < kGos; ++go) {
        const int column = 1 + go % 2;
        if (go % 3 == 0)
            control.preloadPlayerEntry(column, 1); // prepared; the others open at the GO
        // Somewhere in the period.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 5400));
        capture.reset();
        const uint64_t xrunsBefore = xruns();
        control.runAudioCue(column, 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!capture.heardAll() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.pumpEvents();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(60)); // the gap check's frames
        late += !capture.heardAll();
        bool wrong = false;
        for (int k = 0; k < capture.inputs; ++k) {
            wrong |= std::llround(double(capture.value[k].load()) * (1 << 20)) != 1
                || capture.breaks[k].load() != 0;
            apart += capture.frame[k].load() != capture.frame[0].load();
        }
        // A cycle the server gave up on (this client or another one late: the machine is
        // busy, the server not real-time) loses its block whatever the program does.
        if (xruns() != xrunsBefore)
            lostInXruns += wrong;
        else
            lost += wrong;
        control.stopAllPlayers();
        // Silence again on every port before the next GO: on a busy machine the last GO's
        // frames can still be coming, and the next GO would be judged by them.
        capture.silentCycles = 0;
        const auto quiet = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (capture.silentCycles.load() < 2 && std::chrono::steady_clock::now() < quiet) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.pumpEvents();
        }
    }
    std::printf("%d GOs: %d not heard, %d with samples lost, %d more in cycles the server "
                "dropped (%llu xruns), %d ports apart\n",
                kGos, late, lost, lostInXruns, (unsigned long long)xruns(), apart);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(apart, 0);
    engine.shutdownAudioSystem();
    server.stop();
}
