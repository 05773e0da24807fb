// The JACK device against a private jackd on the dummy back end: ports in pairs, a
// decoding mixer bound to the second pair plays there, syncs reach the UI thread.
#include "../audio_test_util.h"
#include "jack_capture.h"
#include "jack_server.h"

#include "platform/audio/audio_library.h"
#include "platform/audio/jack_device.h"
#include "platform/audio/sync_context.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace kvx::audio;
using kvx::audio::test::constSource;
using kvx::audio::test::JackCapture;
using kvx::audio::test::JackServer;

namespace {

// Waits for something the JACK server's own thread brings about (bounded).
bool waitFor(const std::function<bool()> &done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(JackDevice, PlaysADecodingMixerOnItsPairAndHandsSyncsToTheUi)
{
    JackServer server;
    ASSERT_TRUE(server.up()) << "jackd did not come up";
    JackConfig opts;
    opts.serverName = server.name();
    opts.clientName = "kvx-lib";

    JackServerInfo info;
    ASSERT_EQ(JackDevice::probe(opts, info), AudioError::Ok);
    EXPECT_EQ(info.sampleRate, 48000);
    EXPECT_EQ(info.bufferFrames, 256);
    ASSERT_EQ(info.pairNames.size(), 2u);
    EXPECT_EQ(info.pairNames[1], "system:playback_3 + system:playback_4");

    AudioLibrary lib;
    DeviceId dev = 0;
    ASSERT_EQ(lib.openJackDevice(opts, dev), AudioError::Ok);
    JackDevice *jack = lib.jackDevice(dev);
    ASSERT_NE(jack, nullptr);
    EXPECT_EQ(jack->pairCount(), 2);
    EXPECT_EQ(jack->periodFrames(), 256);
    EXPECT_GE(jack->latencyFrames(), 256);

    Handle mixer = 0, src = 0;
    ASSERT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, mixer), AudioError::Ok);
    ASSERT_EQ(lib.bindOutput(dev, 2, mixer), AudioError::Ok);
    ASSERT_EQ(lib.createStream(constSource(48000 * 20, { 0.5f, -0.25f }), kNoSoundDevice, src),
              AudioError::Ok);
    ASSERT_EQ(lib.mixerAdd(mixer, src, MixFlag::Paused), AudioError::Ok);
    SyncHandle sync = 0;
    ASSERT_EQ(lib.setSync(
                  src, SyncType::Position, 4800, SyncFlag::MixTime,
                  [](SyncContext &c, uint64_t) { c.post(kFirstUserEvent, c.frame()); }, 0, sync),
              AudioError::Ok);
    ASSERT_EQ(jack->start(), AudioError::Ok);

    JackCapture capture(server.name(), { jack->portName(0), jack->portName(2), jack->portName(3) });
    ASSERT_TRUE(capture.ok());
    lib.mixerSetFlags(src, 0, MixFlag::Paused);

    EXPECT_TRUE(waitFor([&] { return capture.peak(1) > 0.f && capture.peak(2) > 0.f; }));
    int fired = 0;
    EXPECT_TRUE(waitFor([&] {
        lib.processEvents([&](const UiEvent &e) { fired += e.value == 4800; });
        return fired > 0;
    }));
    EXPECT_FLOAT_EQ(capture.peak(1), 0.5f);
    EXPECT_FLOAT_EQ(capture.peak(2), 0.25f);
    EXPECT_EQ(capture.peak(0), 0.f); // the first pair carries nothing
    float l = 0, r = 0;
    lib.level(src, 0.05f, l, r);
    EXPECT_FLOAT_EQ(l, 0.5f);
    EXPECT_GE(lib.cpuLoad(), 0.f);

    // Removing the source while the device runs silences the pair.
    // (A cycle already under way may still carry it: let two periods pass first.)
    lib.mixerRemove(src);
    const uint32_t removedAt = capture.frameTime();
    EXPECT_TRUE(waitFor([&] { return capture.frameTime() - removedAt > 1024; }));
    capture.reset();
    EXPECT_TRUE(waitFor([&] { return capture.frameTime() - removedAt > 4096; }));
    lib.processEvents();
    EXPECT_EQ(capture.peak(1), 0.f);
    EXPECT_EQ(lib.closeDevice(dev), AudioError::Ok);
}

// The start-up joins the server ahead: the client is active with its ports made, so a
// patchbay can connect them before the device exists; the probe reads that client and the
// open takes it over as it runs (no second client beside it, the connections kept); a
// server gone meanwhile is asked anew.
TEST(JackDevice, AClientJoinedAheadIsTakenOverUnlessItsServerWentMeanwhile)
{
    JackConfig opts;
    opts.clientName = "kvx-ahead";
    {
        JackServer server;
        ASSERT_TRUE(server.up()) << "jackd did not come up";
        opts.serverName = server.name();
        ASSERT_TRUE(JackDevice::connectAhead(opts));
        JackCapture capture(server.name(), { "kvx-ahead:out_3", "kvx-ahead:out_4" });
        ASSERT_TRUE(capture.ok());
        JackServerInfo info;
        ASSERT_EQ(JackDevice::probe(opts, info), AudioError::Ok);
        EXPECT_EQ(info.pairNames.size(), 2u);
        EXPECT_TRUE(JackDevice::hasAhead());
        AudioLibrary lib;
        DeviceId dev = 0;
        ASSERT_EQ(lib.openJackDevice(opts, dev), AudioError::Ok);
        EXPECT_FALSE(JackDevice::hasAhead());
        JackDevice *jack = lib.jackDevice(dev);
        ASSERT_NE(jack, nullptr);
        // A second connection would have been renamed beside the first.
        EXPECT_EQ(jack->name(), "kvx-ahead");
        EXPECT_EQ(jack->portName(2), "kvx-ahead:out_3");
        EXPECT_TRUE(jack->running());
        EXPECT_EQ(jack->start(), AudioError::Ok);

        Handle mixer = 0, src = 0;
        ASSERT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, mixer),
                  AudioError::Ok);
        ASSERT_EQ(lib.bindOutput(dev, 2, mixer), AudioError::Ok);
        ASSERT_EQ(lib.createStream(constSource(48000 * 20, { 0.5f, -0.25f }), kNoSoundDevice, src),
                  AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(mixer, src, 0), AudioError::Ok);
        EXPECT_TRUE(waitFor([&] { return capture.peak(0) > 0.f && capture.peak(1) > 0.f; }));
        EXPECT_FLOAT_EQ(capture.peak(0), 0.5f);
        EXPECT_FLOAT_EQ(capture.peak(1), 0.25f);
        lib.closeDevice(dev);
    }
    JackServer server;
    ASSERT_TRUE(server.up()) << "jackd did not come up";
    opts.serverName = server.name();
    ASSERT_TRUE(JackDevice::connectAhead(opts));
    server.stop();
    JackServerInfo info;
    EXPECT_EQ(JackDevice::probe(opts, info), AudioError::Driver);
    EXPECT_FALSE(JackDevice::hasAhead());
}

TEST(JackDevice, ServerGoingAwayPostsOneFailureAndTheDeviceStops)
{
    JackServer server;
    ASSERT_TRUE(server.up()) << "jackd did not come up";
    JackConfig opts;
    opts.serverName = server.name();
    AudioLibrary lib;
    DeviceId dev = 0;
    ASSERT_EQ(lib.openJackDevice(opts, dev), AudioError::Ok);
    Handle src = 0;
    ASSERT_EQ(lib.createStream(kvx::audio::test::sineSource(48000 * 20), dev, src), AudioError::Ok);
    ASSERT_EQ(lib.device(dev)->start(), AudioError::Ok);
    ASSERT_EQ(lib.play(src), AudioError::Ok);
    ASSERT_TRUE(waitFor([&] { return lib.device(dev)->framesRendered() > 1024; }));

    std::vector<UiEvent> failures;
    auto collect = [&] {
        lib.processEvents([&](const UiEvent &e) {
            if (e.kind == LibraryEvent::DeviceFailed)
                failures.push_back(e);
        });
    };
    collect();
    EXPECT_TRUE(failures.empty());
    server.stop();
    EXPECT_TRUE(waitFor([&] {
        collect();
        return !failures.empty();
    }));
    // Later upkeep passes do not report it again.
    for (int i = 0; i < 20; ++i) {
        collect();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].handle, uint32_t(dev));
    EXPECT_EQ(DeviceFailure(failures[0].value), DeviceFailure::ServerShutdown);
    EXPECT_FALSE(lib.device(dev)->running());
    EXPECT_EQ(lib.device(dev)->counts().failure, DeviceFailure::ServerShutdown);
    EXPECT_EQ(lib.device(dev)->start(), AudioError::Start);
    EXPECT_EQ(lib.closeDevice(dev), AudioError::Ok);
}

// The ports appear only on the active client, so whoever connects to them the moment they
// appear succeeds; the period is asked for by that client.
TEST(JackDevice, PortsAppearOnTheActiveClientWhichAsksForThePeriod)
{
    JackServer server;
    ASSERT_TRUE(server.up()) << "jackd did not come up";
    JackConfig opts;
    opts.serverName = server.name();
    opts.clientName = "kvx-ports";
    opts.connectPorts = false;
    AudioLibrary lib;
    DeviceId dev = 0;
    ASSERT_EQ(lib.openJackDevice(opts, dev), AudioError::Ok);
    JackDevice *jack = lib.jackDevice(dev);
    ASSERT_NE(jack, nullptr);
    EXPECT_EQ(jack->portName(0), "");
    EXPECT_EQ(jack->setPeriodFrames(128), AudioError::Start); // not active yet
    ASSERT_EQ(jack->start(), AudioError::Ok);
    ASSERT_EQ(jack->portName(3), "kvx-ports:out_4");

    jack_status_t status;
    jack_client_t *other
        = jack_client_open("kvx-other", jack_options_t(JackNoStartServer | JackServerName), &status,
                           server.name().c_str());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(jack_connect(other, jack->portName(0).c_str(), "system:playback_2"), 0);
    jack_client_close(other);

    for (int frames : { 128, 512 }) {
        EXPECT_EQ(jack->setPeriodFrames(frames), AudioError::Ok);
        EXPECT_EQ(jack->periodFrames(), frames);
    }
    EXPECT_EQ(jack->setPeriodFrames(JackDevice::kMaxPeriod * 2), AudioError::Format);
    const int64_t before = jack->framesRendered();
    EXPECT_TRUE(waitFor([&] { return jack->framesRendered() > before + 2048; }));
    EXPECT_EQ(lib.closeDevice(dev), AudioError::Ok);
}
