// "Audio Engine Info" over a running client on a dummy JACK server.
#include "audio/tools/audio_driver_info.h"

#include "../../engine/engine_test_util.h"

#include "audio/engine/audio_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_library.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "support/xvfb_program.h"

#include <gtest/gtest.h>

namespace kvx::test {
namespace {

TEST(DriverInfoJack, ShowsTheServersPeriodRateAndLatency)
{
    JackTestServer server(4, 256, 48000, "kvxtools_");
    ASSERT_TRUE(server.up());
    ShowData show;
    AudioEngine engine(show);
    RecordingPrompter prompter;
    engine.asio().setServerName(server.qname());
    engine.active().activeDriverType = 1;
    engine.active().activeAsioDevice = 0;
    engine.active().activeAsioBufferSize = 3; // 256 frames
    BusMapping bus;
    bus.busName = QStringLiteral("Bus");
    bus.deviceNumber = 1;
    show.busMap = { BusMapping {}, bus };
    engine.restartAudioSystem();
    ASSERT_EQ(engine.audioEngineRunning, -1);
    // Once our ports are connected the server reports its own buffering after them too;
    // the window shows the engine's period all the same.
    const audio::AudioDevice *device = engine.library().device(engine.asio().libraryDevice());
    ASSERT_TRUE(device);
    XvfbProgram::waitUntil([&] { return device->latencyFrames() > device->periodFrames(); }, 5);

    AudioDriverInfo info(engine);
    info.load();
    const DriverInfoTexts t = info.texts();
    EXPECT_EQ(t.driverDescription, QStringLiteral("ASIO"));
    EXPECT_EQ(t.prefBuffer, QStringLiteral("256 samples"));
    EXPECT_EQ(t.sampleRate, QStringLiteral("48000 Hz"));
    EXPECT_EQ(t.latency, QStringLiteral("5.3 ms"));
    EXPECT_EQ(t.deviceName, QStringLiteral("JACK"));
    EXPECT_EQ(t.deviceFile, server.qname());
    EXPECT_TRUE(t.asioEnabled);
    EXPECT_EQ(info.counts().failure, QStringLiteral("None"));
    const EngineMeter m = info.meter();
    EXPECT_GE(m.value, 0);
    EXPECT_LE(m.value, 100);
    engine.shutdownAudioSystem();
}

} // namespace
} // namespace kvx::test
