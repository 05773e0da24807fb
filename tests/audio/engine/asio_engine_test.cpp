// Driver 1 on a private JACK server (dummy back end): the server's playback ports in
// pairs, the bus map on pairs, the client started with its ports connected and the period
// the buffer code names, and the server going away during a show.
#include "app/wiring/engine_wiring.h"
#include "audio/engine/audio_engine.h"
#include "audio/engine/device_watch.h"
#include "audio/engine/wave_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "cuelist/cue_list_hooks.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/jack_device.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "shell/startup_services.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

#include "engine_test_util.h"

#include "../../platform/audio/audio_test_util.h"
#include "../../platform/audio/jack/jack_capture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace kvx;
using test::JackTestServer;

namespace {

BusMapping pairBus(int16_t pair)
{
    BusMapping b;
    b.busName = QStringLiteral("Bus");
    b.deviceNumber = pair;
    return b;
}

struct AsioEngineTest : ::testing::Test
{
    ShowData show;
    AudioEngine engine { show };
    RecordingPrompter prompter;
    WaveEngineAsio &asio = engine.asio();

    void useServer(const JackTestServer &server)
    {
        asio.setServerName(server.qname());
        engine.active().activeDriverType = 1;
        engine.active().activeAsioDevice = 0;
    }
    void buses(std::initializer_list<int16_t> pairs)
    {
        show.busMap.assign(1, BusMapping {});
        for (int16_t p : pairs)
            show.busMap.push_back(pairBus(p));
    }
    int serverPeriod(const JackTestServer &server)
    {
        audio::JackConfig c;
        c.serverName = server.name();
        audio::JackServerInfo info;
        return audio::JackDevice::probe(c, info) == audio::AudioError::Ok ? info.bufferFrames : -1;
    }
};

// The clients that join a server, as a client of the test's own hears of them.
class ClientWatch
{
public:
    explicit ClientWatch(const std::string &server)
        : m_server(server)
    {
        jack_status_t status;
        m_client = jack_client_open("kvxwatch", jack_options_t(JackNoStartServer | JackServerName),
                                    &status, server.c_str());
        if (!m_client)
            return;
        jack_set_client_registration_callback(m_client, &ClientWatch::registration, this);
        if (jack_activate(m_client) != 0) {
            jack_client_close(m_client);
            m_client = nullptr;
        }
    }
    ~ClientWatch()
    {
        if (m_client)
            jack_client_close(m_client);
    }
    bool up() const { return m_client != nullptr; }

    // Every client that has joined so far. The server tells us in order, so once a marker
    // client that joins now has been heard of, so has every client before it.
    std::vector<std::string> joined()
    {
        jack_status_t status;
        jack_client_t *marker = jack_client_open(
            kMarker, jack_options_t(JackNoStartServer | JackServerName), &status, m_server.c_str());
        if (!marker)
            return { "(the marker client could not join)" };
        jack_client_close(marker);
        std::unique_lock lock(m_mutex);
        if (!m_heard.wait_for(lock, std::chrono::seconds(20), [this] { return m_markerSeen; }))
            return { "(the marker client was never heard of)" };
        m_markerSeen = false;
        return m_joined;
    }

private:
    static constexpr const char *kMarker = "kvxmarker";

    // JACK's notification thread.
    static void registration(const char *name, int registered, void *self)
    {
        auto *w = static_cast<ClientWatch *>(self);
        if (!registered)
            return;
        std::lock_guard lock(w->m_mutex);
        if (std::string(name) == kMarker)
            w->m_markerSeen = true;
        else
            w->m_joined.emplace_back(name);
        w->m_heard.notify_all();
    }

    std::string m_server;
    jack_client_t *m_client = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_heard;
    std::vector<std::string> m_joined;
    bool m_markerSeen = false;
};
} // namespace

TEST_F(AsioEngineTest, ListsTheServerAndItsPlaybackPairs)
{
    JackTestServer server(5);
    ASSERT_TRUE(server.up());
    useServer(server);
    asio.listAsioDevices();
    ASSERT_EQ(asio.asioDevices.size(), 2u); // one server and the empty record after it
    EXPECT_EQ(asio.asioDeviceCount, 1);
    EXPECT_EQ(asio.asioDevicesListed, 1);
    EXPECT_EQ(asio.asioDevices[0].usable, -1);
    EXPECT_EQ(asio.asioDevices[0].outputChannels, 5);
    EXPECT_EQ(asio.asioDevices[0].stereoPairs, 2); // 2.5 rounds to even
    EXPECT_EQ(asio.asioDeviceIndex(asio.asioDevices[0].name), 0);
    EXPECT_EQ(asio.asioDeviceIndex(asio.asioDevices[0].name.toLower()), -1);

    // Five channels make two pairs; the fifth is left out.
    asio.openAsioDevice(0);
    ASSERT_EQ(asio.asioOutputCount, 2);
    EXPECT_EQ(asio.asioOutputNames[1], "system:playback_1 + system:playback_2");
    EXPECT_EQ(asio.asioOutputNames[2], "system:playback_3 + system:playback_4");
    EXPECT_EQ(asio.asioInitialised, 0); // only probed

    asio.openAsioDevice(-1);
    EXPECT_EQ(asio.asioOutputCount, 0);
    EXPECT_EQ(asio.asioOutputNames.size(), 1u);
    EXPECT_TRUE(prompter.messages.empty());
}

// The start-up asks for the server while the splash waits. On ALSA a server not found then
// stands for the whole start (only the set-up window's list reads it, and that asks again
// when it opens); on JACK it is looked for again, as it may have come meanwhile.
TEST_F(AsioEngineTest, AServerNotFoundAheadIsAskedAgainOnlyWhereTheStartUsesIt)
{
    JackTestServer server;
    ASSERT_TRUE(server.up());
    asio.setServerName(server.qname());
    for (const int16_t driver : { 0, 1 }) {
        SCOPED_TRACE(driver);
        server.stop();
        AudioSettings stored;
        stored.driverType = driver;
        engine.askDevicesAhead(stored);
        ASSERT_TRUE(server.start());
        asio.listAsioDevices(); // the start's list
        EXPECT_EQ(asio.asioDevicesListed, driver == 1 ? 1 : 0);
        engine.endAskedAhead();
        asio.listAsioDevices(); // the set-up window's, later
        EXPECT_EQ(asio.asioDevicesListed, 1);
    }
}

TEST_F(AsioEngineTest, BusesMapOntoPairsInOrderOfFirstUse)
{
    JackTestServer server(4);
    ASSERT_TRUE(server.up());
    useServer(server);
    buses({ 2, 2, 1, 3, 0 });
    asio.createDevices();

    ASSERT_EQ(asio.asioOutputs.size(), 3u);
    EXPECT_EQ(asio.asioOutputs[1].pair, 2);
    EXPECT_EQ(asio.asioOutputs[1].firstChannel, 2);
    EXPECT_EQ(asio.asioOutputs[1].pairName, "system:playback_3 + system:playback_4");
    EXPECT_EQ(asio.asioOutputs[1].kind, "ASIO");
    EXPECT_EQ(asio.asioOutputs[2].pair, 1);
    EXPECT_EQ(asio.asioOutputs[2].firstChannel, 0);
    EXPECT_EQ(engine.busDeviceIndex(1), 1);
    EXPECT_EQ(engine.busDeviceIndex(2), 1);
    EXPECT_EQ(engine.busDeviceIndex(3), 2);
    // A pair the server does not have: unmapped, and no message under this driver; the
    // show keeps it until a map made here is stored.
    EXPECT_FALSE(engine.busMapped(4));
    EXPECT_EQ(show.busMap[4].deviceNumber, 3);
    EXPECT_EQ(engine.deviceCount, 2);
    EXPECT_EQ(engine.busCount, 5);
    EXPECT_TRUE(prompter.messages.empty());
    engine.storeBusMapping();
    EXPECT_EQ(show.busMap[3].deviceIndex, 2);
    EXPECT_EQ(show.busMap[4].mapped, 0);
    EXPECT_EQ(show.busMap[4].deviceNumber, 0);
    EXPECT_EQ(show.busMap[4].outputName, "<No Output>");
}

TEST_F(AsioEngineTest, StartsWithConnectedPortsAndThePeriodOfTheBufferCode)
{
    JackTestServer server(4, 256);
    ASSERT_TRUE(server.up());
    useServer(server);
    engine.active().activeAsioBufferSize = 1; // 64 frames
    engine.active().activeAsioMultipleThread = -1;
    buses({ 1, 2 });
    engine.restartAudioSystem();

    ASSERT_EQ(engine.audioEngineRunning, -1)
        << (prompter.messages.empty() ? std::string() : prompter.messages[0].text.toStdString());
    EXPECT_EQ(asio.asioStarted, -1);
    EXPECT_EQ(asio.asioThreads, 2); // one per pair
    EXPECT_EQ(serverPeriod(server), 64);
    EXPECT_EQ(asio.asioBufferPref, 64);
    EXPECT_EQ(asio.asioRate, 48000);
    EXPECT_EQ(engine.active().activeSampleRate, 48000.f);
    EXPECT_GT(asio.asioOutputLatency, 0);

    QByteArray out;
    ASSERT_TRUE(test::runProgram("jack_lsp", { "-s", server.qname(), "-c" }, &out));
    const QString ports = QString::fromUtf8(out);
    // jack_lsp -c lists each port, then its connections indented.
    EXPECT_TRUE(ports.contains(QRegularExpression("kvxpro3:\\S+\\n\\s+system:playback_1\\n")))
        << ports.toStdString();
    EXPECT_TRUE(ports.contains(QRegularExpression("kvxpro3:\\S+\\n\\s+system:playback_4\\n")))
        << ports.toStdString();
    EXPECT_TRUE(prompter.messages.empty());

    engine.shutdownAudioSystem();
    EXPECT_EQ(asio.asioStarted, 0);
    EXPECT_EQ(engine.audioEngineRunning, 0);
}

TEST_F(AsioEngineTest, EachBusMixerSoundsOnItsOwnPair)
{
    JackTestServer server(4);
    ASSERT_TRUE(server.up());
    useServer(server);
    buses({ 2 }); // the only pair in use is the second: channels 2 and 3
    engine.restartAudioSystem();
    ASSERT_EQ(engine.audioEngineRunning, -1);

    audio::AudioLibrary &lib = engine.library();
    audio::JackDevice *jack = lib.jackDevice(asio.libraryDevice());
    ASSERT_NE(jack, nullptr);
    audio::test::JackCapture capture(
        server.name(),
        { jack->portName(0), jack->portName(1), jack->portName(2), jack->portName(3) });
    ASSERT_TRUE(capture.ok());
    audio::Handle source = 0;
    ASSERT_EQ(lib.createStream(audio::test::constSource(48000 * 5, { 0.5f, -0.25f }),
                               audio::kNoSoundDevice, source),
              audio::AudioError::Ok);
    ASSERT_EQ(lib.mixerAdd(asio.handles().asioBusMixers[1], source, 0), audio::AudioError::Ok);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (capture.peak(2) < 0.4f && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NEAR(capture.peak(2), 0.5f, 1e-4f);
    EXPECT_NEAR(capture.peak(3), 0.25f, 1e-4f);
    EXPECT_EQ(capture.peak(0), 0.f);
    EXPECT_EQ(capture.peak(1), 0.f);
}

TEST_F(AsioEngineTest, TheServerGoingAwayIsReportedOnceAndTheProgramRunsOn)
{
    JackTestServer server(2);
    ASSERT_TRUE(server.up());
    useServer(server);
    buses({ 1 });
    engine.restartAudioSystem();
    ASSERT_EQ(engine.audioEngineRunning, -1);

    server.stop();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (prompter.messages.empty() && std::chrono::steady_clock::now() < deadline) {
        engine.pumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (int i = 0; i < 5; ++i)
        engine.pumpEvents();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "ASIO");
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Critical);
    EXPECT_TRUE(prompter.messages[0].text.contains("[Error=3]"))
        << prompter.messages[0].text.toStdString();
    EXPECT_EQ(engine.audioEngineRunning, 0);

    // The engine can still be freed and decoding still works without the server.
    engine.shutdownAudioSystem();
    audio::Handle mixer = 0;
    EXPECT_EQ(engine.library().createMixer(48000, 2, 0, audio::kNoSoundDevice, mixer),
              audio::AudioError::Ok);
}

// The engine's timers on a virtual clock, stepped alongside real time: the watch that finds a
// device gone quiet, and the poll that brings the engine back when its server returns.
struct AsioRecoveryTest : AsioEngineTest
{
    VirtualTimerClock clock;
    AudioEngine timed { show, &clock };
    QStringList log;

    void SetUp() override
    {
        timed.failures().setLog([this](const QString &t) { log << t; });
        timed.rearmReports(); // what an earlier engine of this process told is not this one's
    }
    void start(const JackTestServer &server)
    {
        timed.asio().setServerName(server.qname());
        timed.active().activeDriverType = 1;
        timed.active().activeAsioDevice = 0;
        buses({ 1 });
        timed.restartAudioSystem();
    }
    // Steps the clock `ms` in steps of `step` ms, each taking as long in real time, until
    // `done` holds; false when it never did.
    bool step(int ms, const std::function<bool()> &done, int stepMs = 10)
    {
        for (int t = 0; t < ms; t += stepMs) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
            // The library's wake-up (its eventfd) arrives through the event loop.
            QCoreApplication::processEvents();
            clock.advance(stepMs);
        }
        return done();
    }
    // A source on bus 1's mixer is heard: the device renders it (its level moves).
    bool sounds()
    {
        audio::AudioLibrary &lib = timed.library();
        audio::Handle source = 0;
        if (lib.createStream(audio::test::constSource(48000 * 5, { 0.5f, 0.5f }),
                             audio::kNoSoundDevice, source)
                != audio::AudioError::Ok
            || lib.mixerAdd(timed.asio().handles().asioBusMixers[1], source, 0)
                != audio::AudioError::Ok)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        float l = 0, r = 0;
        while (l < 0.4f && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lib.level(source, 0.05f, l, r);
        }
        lib.freeStream(source);
        return l > 0.4f;
    }
};

TEST_F(AsioRecoveryTest, AKilledServerIsReportedOnceAndTheEngineComesBackWhenItReturns)
{
    for (int signal : { SIGKILL, SIGTERM }) {
        SCOPED_TRACE(signal);
        prompter.messages.clear();
        log.clear();
        JackTestServer server(2);
        ASSERT_TRUE(server.up());
        start(server);
        ASSERT_EQ(timed.audioEngineRunning, -1);
        ASSERT_TRUE(sounds());

        server.kill(signal);
        EXPECT_TRUE(step(5000, [&] { return !prompter.messages.empty(); }));
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "ASIO");
        EXPECT_EQ(prompter.messages[0].text,
                  "ASIO Device has stopped. The audio server may have closed or the device been "
                  "disconnected. [Error=3]");
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].startsWith(prompter.messages[0].text)) << log[0].toStdString();
        EXPECT_EQ(timed.audioEngineRunning, 0);
        EXPECT_EQ(timed.asio().libraryDevice(), 0u); // the dead client is closed
        EXPECT_TRUE(timed.deviceWatch().polling());

        // While the server is away the poll goes on and says nothing more.
        step(
            3 * DeviceWatch::kPollMs, [] { return false; }, 100);
        EXPECT_EQ(timed.audioEngineRunning, 0);
        EXPECT_EQ(prompter.messages.size(), 1u);

        ASSERT_TRUE(server.start());
        EXPECT_TRUE(step(
            3 * DeviceWatch::kPollMs, [&] { return timed.audioEngineRunning != 0; }, 100));
        EXPECT_EQ(timed.audioEngineRunning, -1);
        EXPECT_FALSE(timed.deviceWatch().polling());
        EXPECT_TRUE(timed.deviceWatch().watching());
        EXPECT_EQ(prompter.messages.size(), 1u);
        ASSERT_EQ(log.size(), 2);
        EXPECT_TRUE(log[1].startsWith("ASIO Device is back")) << log[1].toStdString();
        EXPECT_TRUE(sounds());
        timed.shutdownAudioSystem();
    }
}

// A server that starts after the program: one box that says what to do, no more for a show
// opened meanwhile, and the engine starts on the server once it is there.
TEST_F(AsioRecoveryTest, AServerThatStartsLaterIsJoinedAfterOneBox)
{
    JackTestServer server(2);
    server.stop();
    start(server);
    EXPECT_EQ(timed.audioEngineRunning, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "JACK");
    EXPECT_TRUE(prompter.messages[0].text.startsWith("The JACK server is not running"));
    EXPECT_EQ(log, QStringList { prompter.messages[0].text });
    EXPECT_TRUE(timed.deviceWatch().polling());
    EXPECT_FALSE(timed.busMapped(1)); // nowhere to play yet
    timed.restartAudioSystem(); // a show opened meanwhile
    step(
        2 * DeviceWatch::kPollMs, [] { return false; }, 100);
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(timed.audioEngineRunning, 0);

    ASSERT_TRUE(server.start());
    EXPECT_TRUE(step(
        3 * DeviceWatch::kPollMs, [&] { return timed.audioEngineRunning != 0; }, 100));
    EXPECT_EQ(timed.audioEngineRunning, -1);
    EXPECT_TRUE(timed.busMapped(1));
    EXPECT_TRUE(sounds());
    EXPECT_EQ(prompter.messages.size(), 1u);
    timed.shutdownAudioSystem();
}

TEST_F(AsioRecoveryTest, AServerThatFallsSilentWithoutANoticeCountsAsFailed)
{
    JackTestServer server(2);
    ASSERT_TRUE(server.up());
    start(server);
    ASSERT_EQ(timed.audioEngineRunning, -1);
    // A running device is never taken for a silent one.
    step(
        2 * DeviceWatch::kStallMs, [] { return false; }, 100);
    EXPECT_TRUE(prompter.messages.empty());

    server.pause(true);
    EXPECT_TRUE(step(
        3 * DeviceWatch::kStallMs, [&] { return !prompter.messages.empty(); }, 100));
    ASSERT_EQ(prompter.messages.size(), 1u);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("no audio rendered")) << log[0].toStdString();
    EXPECT_EQ(timed.audioEngineRunning, 0);

    // The server dies for good: once it has said so the quiet client is closed; then another
    // server takes its name and the engine joins it.
    server.kill(SIGKILL);
    EXPECT_TRUE(step(
        3 * DeviceWatch::kPollMs, [&] { return timed.asio().libraryDevice() == 0; }, 100));
    ASSERT_TRUE(server.start());
    EXPECT_TRUE(step(
        3 * DeviceWatch::kPollMs, [&] { return timed.audioEngineRunning != 0; }, 100));
    EXPECT_TRUE(sounds());
    EXPECT_EQ(prompter.messages.size(), 1u);
    timed.shutdownAudioSystem();
}

// One client for the program's life: opening a show restarts the engine on the client that
// runs, so a connection made to its ports by another program stays.
TEST_F(AsioEngineTest, ARestartKeepsTheClientAndTheConnectionsToItsPorts)
{
    JackTestServer server(4, 256);
    ASSERT_TRUE(server.up());
    useServer(server);
    engine.active().activeAsioBufferSize = 2; // 128 frames
    buses({ 1 });
    engine.restartAudioSystem();
    ASSERT_EQ(engine.audioEngineRunning, -1);
    // Asked by the active client itself.
    EXPECT_EQ(serverPeriod(server), 128);
    const audio::JackDevice *before = engine.library().jackDevice(asio.libraryDevice());
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(
        test::runProgram("jack_connect",
                         { "-s", server.qname(), QString::fromStdString(before->portName(0)),
                           "system:playback_4" }));

    buses({ 1, 2 }); // the show just opened
    engine.restartAudioSystem();
    ASSERT_EQ(engine.audioEngineRunning, -1);
    EXPECT_EQ(engine.library().jackDevice(asio.libraryDevice()), before);
    EXPECT_EQ(engine.deviceCount, 2);
    engine.initPrimaryDevice(); // a new show
    ASSERT_EQ(engine.audioEngineRunning, -1);
    EXPECT_EQ(engine.library().jackDevice(asio.libraryDevice()), before);
    QByteArray out;
    ASSERT_TRUE(test::runProgram("jack_lsp", { "-s", server.qname(), "-c" }, &out));
    EXPECT_TRUE(QString::fromUtf8(out).contains(
        QRegularExpression("kvxpro3:out_1\\n(\\s+\\S+\\n)*\\s+system:playback_4\\n")))
        << out.toStdString();
    EXPECT_TRUE(prompter.messages.empty());
    engine.shutdownAudioSystem();
}

TEST_F(AsioEngineTest, NoDeviceChosenMeansNoAudioAndSaysSo)
{
    engine.active().activeDriverType = 1;
    engine.active().activeAsioDevice = -1;
    buses({ 1 });
    engine.restartAudioSystem();
    EXPECT_EQ(engine.audioEngineRunning, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "No Audio Output Device selected: Audio System will be disabled");
}

TEST_F(AsioEngineTest, BufferLengthStaysWithinTheDriversLimits)
{
    struct Case
    {
        double min, max, pref;
        int16_t code;
        int32_t expected;
    };
    const Case cases[] = {
        { 64, 1024, 256, 7, 1024 }, // 4096 is above the maximum
        { 128, 2048, 256, 1, 128 }, // 64 is below the minimum
        { 256, 256, 256, 1, 256 }, // a fixed driver always gets its preferred size
        { 16, 8192, 512, 3, 256 },  { 16, 8192, 512, 0, 512 }, // unknown code: preferred
    };
    for (const Case &c : cases) {
        asio.asioBufferMin = c.min;
        asio.asioBufferMax = c.max;
        asio.asioBufferPref = c.pref;
        engine.active().activeAsioBufferSize = c.code;
        EXPECT_EQ(asio.bufferLengthSamples(), c.expected) << c.code << " " << c.min;
    }
    EXPECT_NEAR(WaveEngineAsio::dbToGain(-6.f), 0.501f, 0.001f);
    EXPECT_FLOAT_EQ(WaveEngineAsio::dbToGain(-100.f), 0.00001f);
}

TEST_F(AsioEngineTest, ControlPanelSaysThereIsNothingToShow)
{
    asio.showControlPanel();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "ASIO");
    EXPECT_TRUE(prompter.messages[0].text.contains("no control panel"));
}

// The program's own wiring: the start-up step brings the engine up on the chosen JACK
// server, and the cue list sees it running. Each client that joins the server costs the
// start tens of milliseconds: the step asks the server once and then joins it, whatever
// asks what the server has meanwhile.
TEST(AsioEngineWiring, StartUpStepStartsTheEngineAndTheCueListSeesIt)
{
    JackTestServer server(2);
    ASSERT_TRUE(server.up());
    ClientWatch watch(server.name());
    ASSERT_TRUE(watch.up());
    RecordingPrompter prompter;
    settings().audio.driverType = 1;
    settings().audio.asioDevice = 0;
    settings().audio.sampleRate = 48000;
    waveEngineASIO().setServerName(server.qname());

    StartupServices services;
    CueListHooks hooks;
    wireAudioEngine(services, hooks);
    ASSERT_TRUE(services.startAudioSystem);
    ASSERT_TRUE(hooks.audioEngineRunning);
    EXPECT_TRUE(services.startAudioSystem());
    EXPECT_TRUE(hooks.audioEngineRunning());
    EXPECT_EQ(audioEngine().audioEngineRunning, -1);
    EXPECT_EQ(showData().busMap.size(), 2u);
    EXPECT_EQ(showData().busMap[1].outputName, "system:playback_1 + system:playback_2");
    // One connection: the wiring joined the server ahead, the probe read that client and
    // the device took it over.
    EXPECT_EQ(watch.joined(), (std::vector<std::string> { "kvxpro3" }));
    EXPECT_TRUE(prompter.messages.empty());

    // Later the server is asked afresh: the set-up window's list sees it as it is then.
    waveEngineASIO().listAsioDevices();
    EXPECT_EQ(watch.joined(), (std::vector<std::string> { "kvxpro3", "kvxpro3_probe" }));

    audioEngine().shutdownAudioSystem();
    EXPECT_FALSE(hooks.audioEngineRunning());
}
