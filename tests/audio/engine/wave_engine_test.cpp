// Driver 0 on ALSA: the bus map turned into output devices, devices opened on the `null`
// PCM, a device that fails to open, no devices at all, and the library set-up values.
#include "audio/engine/audio_engine.h"
#include "audio/engine/audio_file_check.h"
#include "audio/engine/wave_engine.h"
#include "audio/engine/wave_engine_asio.h"
#include "audio/setup/audio_setup.h"
#include "audio/setup/engine_setup_services.h"
#include "platform/audio/alsa_device.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/decode/buffered_file_source.h"
#include "platform/ui/prompter.h"
#include "show/settings/audio_settings.h"
#include "show/show_data.h"

#include "engine_test_util.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <thread>

using namespace kvx;

namespace {

audio::DeviceInfo pcm(const std::string &name, const std::string &driver)
{
    audio::DeviceInfo d;
    d.name = name;
    d.driver = driver;
    return d;
}

BusMapping deviceBus(int16_t device, const QString &name = QStringLiteral("Bus"))
{
    BusMapping b;
    b.busName = name;
    b.outputName = QStringLiteral("was here");
    b.deviceNumber = device;
    return b;
}

struct WaveEngineTest : ::testing::Test
{
    ShowData show;
    AudioEngine engine { show };
    RecordingPrompter prompter;

    void devices(std::vector<audio::DeviceInfo> list)
    {
        engine.wave().setDeviceLister([list] { return list; });
    }
    void buses(std::initializer_list<int16_t> numbers)
    {
        show.busMap.assign(1, BusMapping {});
        for (int16_t n : numbers)
            show.busMap.push_back(deviceBus(n));
    }
    // Three devices of the null PCM: opening them needs no hardware.
    void threeNullDevices()
    {
        devices({ pcm("default", "null"), pcm("Null A", "null"), pcm("Null B", "null") });
    }
};

} // namespace

TEST_F(WaveEngineTest, BusesShareDevicesInOrderOfFirstUseAndUnmappedBusesSayNoOutput)
{
    threeNullDevices();
    buses({ 1, 3, 1, 0 });
    const std::vector<BusMapping> asMade = show.busMap;
    engine.wave().createDevices();

    const std::vector<OutputDevice> &devices = engine.outputDevices;
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[1].deviceNumber, 1);
    EXPECT_EQ(devices[1].deviceName, "Default Output Device");
    EXPECT_EQ(devices[2].deviceNumber, 3);
    EXPECT_EQ(devices[2].deviceName, "Null B");
    EXPECT_EQ(devices[2].nameTag, "NAME");
    EXPECT_EQ(devices[2].deviceGuid, "GUID");
    EXPECT_EQ(engine.busDeviceIndex(1), 1);
    EXPECT_EQ(engine.busDeviceIndex(2), 2);
    EXPECT_EQ(engine.busDeviceIndex(3), 1);
    EXPECT_TRUE(engine.busMapped(3));
    EXPECT_FALSE(engine.busMapped(4));
    EXPECT_EQ(engine.busOutputName(4), "<No Output>");
    EXPECT_EQ(engine.busCount, 4);
    EXPECT_EQ(engine.deviceCount, 2);
    EXPECT_TRUE(prompter.messages.empty()); // a bus on device 0 is unmapped silently
    // Where the buses play is the engine's; the show's map is what it was.
    EXPECT_EQ(show.busMap, asMade);

    // A map the program or the operator has just made is stored as found.
    engine.storeBusMapping();
    EXPECT_EQ(show.outputDevices, devices);
    EXPECT_EQ(show.busMap[2].deviceIndex, 2);
    EXPECT_EQ(show.busMap[3].mapped, -1);
    EXPECT_EQ(show.busMap[4].mapped, 0);
    EXPECT_EQ(show.busMap[4].outputName, "<No Output>");
}

TEST_F(WaveEngineTest, BusesOnDevicesThatHaveGoneAreUnmappedWithOneMessage)
{
    devices({ pcm("default", "null"), pcm("Null A", "null") });
    buses({ 5, 1, 7 });
    engine.wave().createDevices();

    EXPECT_FALSE(engine.busMapped(1));
    EXPECT_TRUE(engine.busMapped(2));
    EXPECT_FALSE(engine.busMapped(3));
    EXPECT_EQ(show.busMap[1].deviceNumber, 5); // kept for the machine that has it
    EXPECT_EQ(engine.deviceCount, 1);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "Some bus mappings are incomplete, the audio system may "
              "have changed since this show was last saved!");
    EXPECT_EQ(prompter.messages[0].title, "Audio System");
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Information);
    engine.storeBusMapping();
    EXPECT_EQ(show.busMap[1].deviceNumber, 0);
    EXPECT_EQ(show.busMap[1].outputName, "<No Output>");
}

TEST_F(WaveEngineTest, DeviceNames)
{
    devices({ pcm("Some Card", "hw:0"), pcm("Second", "hw:1") });
    EXPECT_EQ(engine.wave().deviceCount(), 2);
    EXPECT_EQ(engine.wave().deviceName(1), "Default Output Device");
    EXPECT_EQ(engine.wave().deviceName(2), "Second");
    EXPECT_EQ(engine.wave().deviceName(0), "<No Output>");
    EXPECT_EQ(engine.wave().deviceName(-3), "<No Output>");
    EXPECT_EQ(engine.wave().deviceName(3), "<Unknown Device>");

    // A disabled device is not counted and does not shift the numbers after it.
    auto off = pcm("Off", "hw:9");
    off.enabled = false;
    devices({ pcm("default", "default"), off, pcm("Third", "hw:2") });
    EXPECT_EQ(engine.wave().deviceCount(), 2);
    EXPECT_EQ(engine.wave().deviceName(2), "Third");
}

TEST_F(WaveEngineTest, OpensEveryDeviceOnAlsaAndKeepsThemAwakeWithSyncMixers)
{
    threeNullDevices();
    buses({ 1, 2, 2 });
    engine.active().activeSampleRate = 48000;
    engine.active().useSync = -1;
    engine.wave().createDevices();
    ASSERT_EQ(engine.wave().openOutputDevices(), -1);

    EXPECT_EQ(engine.audioEngineRunning, -1);
    EXPECT_TRUE(engine.wave().syncMixersActive());
    audio::AudioLibrary &lib = engine.library();
    for (int i = 1; i <= 2; ++i) {
        audio::AudioDevice *dev = lib.device(engine.wave().libraryDevice(i));
        ASSERT_NE(dev, nullptr);
        EXPECT_TRUE(dev->running());
        EXPECT_EQ(dev->sampleRate(), 48000);
        EXPECT_EQ(lib.state(engine.wave().handles().syncMixers[size_t(i)]),
                  audio::ActiveState::Playing);
    }
    EXPECT_TRUE(prompter.messages.empty());

    engine.wave().freeEngine();
    EXPECT_FALSE(engine.wave().syncMixersActive());
    engine.wave().freeEngine(); // twice is harmless
}

TEST_F(WaveEngineTest, WithoutSyncNoSyncMixerExists)
{
    threeNullDevices();
    buses({ 1 });
    engine.wave().createDevices();
    ASSERT_EQ(engine.wave().openOutputDevices(), -1);
    EXPECT_FALSE(engine.wave().syncMixersActive());
    EXPECT_EQ(engine.wave().handles().syncMixers[1], 0u);
}

TEST_F(WaveEngineTest, AFailedOpenClosesTheOutputsButDecodingGoesOn)
{
    devices({ pcm("default", "null"), pcm("Gone Card", "kvx_no_such_pcm"), pcm("Null", "null") });
    buses({ 1, 2, 3 });
    engine.wave().createDevices();
    const audio::DeviceId first = 1; // the first device the library opens
    EXPECT_EQ(engine.wave().openOutputDevices(), 2);

    EXPECT_EQ(engine.audioEngineRunning, 0);
    EXPECT_EQ(engine.library().device(first), nullptr);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "KVX DirectSound");
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Critical);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(
        "Unable to Open Device Gone Card. Device may already be in use or not connected. [Error="))
        << prompter.messages[0].text.toStdString();

    // The no-sound device still decodes.
    QTemporaryDir dir;
    const QString wav = dir.filePath("x.wav");
    ASSERT_TRUE(test::writeFloatWav(wav, 48000, 2, std::vector<float>(9600, 0.25f)));
    audio::Handle h = 0;
    ASSERT_EQ(engine.library().createFileStream(wav, audio::kNoSoundDevice, h),
              audio::AudioError::Ok);
    std::vector<float> out(200);
    EXPECT_EQ(engine.library().read(h, out.data(), 100), 100);
}

// No sound card: one box that names the device and says what to do, and only once while
// the same device keeps failing (the start-up's new show, then the show it opens).
TEST_F(WaveEngineTest, ADeviceThatWillNotOpenIsToldOnceWithWhatToDo)
{
    devices({ pcm("default", "kvx_no_such_pcm") });
    engine.initPrimaryDevice();
    EXPECT_EQ(engine.audioEngineRunning, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "KVX DirectSound");
    EXPECT_TRUE(prompter.messages[0].text.startsWith(
        "Unable to Open Device Default Output Device. Device may already be in use or not "
        "connected. [Error="))
        << prompter.messages[0].text.toStdString();
    EXPECT_TRUE(prompter.messages[0].text.contains("Audio > Audio Setup"));
    engine.initPrimaryDevice();
    engine.restartAudioSystem();
    EXPECT_EQ(prompter.messages.size(), 1u);
    // Nor does a show opened then whose buses name no device say again that audio is off.
    buses({ 0 });
    engine.restartAudioSystem();
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(engine.audioEngineRunning, 0);
    // The operator restarting the audio (Audio Setup's CLOSE) hears it again, once.
    buses({ 1 });
    engineSetupServices(engine).restartAudioSystem();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, prompter.messages[0].text);
    engine.restartAudioSystem();
    EXPECT_EQ(prompter.messages.size(), 2u);
    prompter.messages.clear();

    // Once a device has opened, a failure is told again.
    devices({ pcm("default", "null") });
    engine.initPrimaryDevice();
    ASSERT_EQ(engine.audioEngineRunning, -1);
    devices({ pcm("default", "kvx_no_such_pcm") });
    engine.restartAudioSystem();
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// A device chosen in Audio Setup is where the next new show's bus starts, also after the
// show it was chosen in was never saved.
TEST_F(WaveEngineTest, ADeviceChosenInAudioSetupIsKeptForNewShows)
{
    devices({ pcm("default", "kvx_no_such_pcm"), pcm("Null", "null") });
    AudioSettings stored;
    stored.sampleRate = 48000;
    engine.startAudioSystem(stored);
    engine.initPrimaryDevice();
    ASSERT_EQ(engine.audioEngineRunning, 0);
    prompter.messages.clear();

    AudioSetup setup(show, stored, engineSetupServices(engine));
    setup.load();
    ASSERT_EQ(setup.outputNames().value(2), "Null");
    setup.chooseOutput(1, 2);
    ASSERT_TRUE(setup.close());
    EXPECT_EQ(engine.audioEngineRunning, -1);
    EXPECT_EQ(stored.newShowOutput, "Null");

    show.busMap.assign(1, BusMapping {}); // a new show
    engine.initPrimaryDevice();
    EXPECT_EQ(engine.audioEngineRunning, -1);
    EXPECT_EQ(show.busMap[1].outputName, "Null");
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages[0].text.toStdString();
    // Gone since: the first device again.
    devices({ pcm("default", "null") });
    engine.initPrimaryDevice();
    EXPECT_EQ(show.busMap[1].outputName, "Default Output Device");
}

TEST_F(WaveEngineTest, NewShowStartsOnTheFirstDeviceOrRunsOnWithoutAudio)
{
    devices({ pcm("default", "null") });
    engine.initPrimaryDevice();
    EXPECT_EQ(engine.audioEngineRunning, -1);
    ASSERT_EQ(show.busMap.size(), 2u);
    EXPECT_EQ(show.busMap[1].busName, "Out 1");
    EXPECT_EQ(show.busMap[1].leftName, "Out 1 L");
    EXPECT_EQ(show.busMap[1].rightName, "Out 1 R");
    EXPECT_EQ(show.busMap[1].outputName, "Default Output Device");
    EXPECT_TRUE(prompter.messages.empty());

    devices({});
    engine.shutdownAudioSystem();
    engine.initPrimaryDevice();
    EXPECT_EQ(engine.audioEngineRunning, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              "There are no available audio devices. Audio system will be disabled");
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Warning);
}

// JACK chosen and no server running (a server that starts after the program): one box that
// says what to do, the driver kept, the new show's bus waiting on the first pair and the
// server asked for until it comes; opening a show meanwhile says no more, the operator's
// restart says it again.
TEST_F(WaveEngineTest, ANewShowWithoutItsJackServerWaitsForItAfterOneBox)
{
    devices({ pcm("default", "null") });
    AudioSettings stored;
    stored.sampleRate = 48000;
    stored.driverType = 1;
    stored.asioDevice = 0;
    engine.asio().setServerName(QStringLiteral("kvx_no_such_server"));
    engine.startAudioSystem(stored);
    engine.initPrimaryDevice();
    EXPECT_EQ(engine.active().activeDriverType, 1);
    EXPECT_EQ(stored.driverType, 1);
    EXPECT_EQ(engine.audioEngineRunning, 0);
    EXPECT_TRUE(engine.awaitingJackServer());
    ASSERT_EQ(show.busMap.size(), 2u);
    EXPECT_EQ(show.busMap[1].busName, "Out 1");
    EXPECT_EQ(show.busMap[1].deviceNumber, 1);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "JACK");
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(prompter.messages[0].text.startsWith("The JACK server is not running"));
    EXPECT_TRUE(prompter.messages[0].text.contains("Audio Setup"));

    engine.restartAudioSystem(); // a show opened
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(engine.awaitingJackServer());
    engineSetupServices(engine).restartAudioSystem();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, prompter.messages[0].text);
    EXPECT_TRUE(engine.awaitingJackServer());
    engine.shutdownAudioSystem();
}

TEST_F(WaveEngineTest, StartUpProbeOfTheChosenBackEnd)
{
    devices({ pcm("default", "null") });
    EXPECT_TRUE(engine.wave().checkLibraryVersions());
    EXPECT_TRUE(prompter.messages.empty());

    devices({});
    EXPECT_FALSE(engine.wave().checkLibraryVersions());
    engine.active().activeDriverType = 1;
    engine.asio().setServerName(QStringLiteral("kvxeng_nobody_here"));
    EXPECT_FALSE(engine.wave().checkLibraryVersions());
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].title, "ALSA");
    EXPECT_EQ(prompter.messages[0].text,
              "ALSA does not exist. You may need to re-install the application.");
    EXPECT_EQ(prompter.messages[1].title, "JACK");
    EXPECT_TRUE(prompter.messages[1].text.startsWith("The JACK server is not running"));
}

TEST_F(WaveEngineTest, BufferCodesAndStoredSettingsAreCorrected)
{
    struct Case
    {
        int16_t code;
        int ms;
        int16_t after;
    };
    for (const Case c : { Case { 1, 1000, 1 }, Case { 2, 2000, 2 }, Case { 4, 4000, 4 },
                          Case { 3, 1000, 1 }, Case { 0, 1000, 1 } }) {
        engine.active().activeBufferSize = c.code;
        EXPECT_EQ(engine.wave().bufferLengthMs(), c.ms) << c.code;
        EXPECT_EQ(engine.active().activeBufferSize, c.after) << c.code;
    }

    struct FileCase
    {
        int16_t code;
        int32_t bytes;
        int16_t after;
    };
    for (const FileCase c :
         { FileCase { 1, 65536, 1 }, FileCase { 2, 131072, 2 }, FileCase { 3, 262144, 3 },
           FileCase { 4, 524288, 4 }, FileCase { 5, 1048576, 5 }, FileCase { 0, 262144, 3 },
           FileCase { 6, 262144, 3 } }) {
        engine.active().activeAsioFileBuffer = c.code;
        EXPECT_EQ(engine.asio().fileBufferBytes(), c.bytes) << c.code;
        EXPECT_EQ(engine.active().activeAsioFileBuffer, c.after) << c.code;
    }

    AudioSettings stored;
    stored.sampleRate = 22050;
    stored.asioFileBuffer = 6;
    stored.asioBufferSize = 9;
    stored.bufferSize = 3;
    stored.loopMemoryMB = 64;
    devices({ pcm("default", "null") });
    engine.startAudioSystem(stored);
    // The memory for loops held whole is the setting's.
    EXPECT_EQ(audio::BufferedFileSource::loopMemory(), int64_t(64) << 20);
    EXPECT_EQ(engine.active().activeSampleRate, 44100.f);
    EXPECT_EQ(engine.active().activeAsioFileBuffer, 3);
    EXPECT_EQ(engine.active().activeAsioBufferSize, 4);
    EXPECT_EQ(stored.activeBufferSize, 1);
    EXPECT_EQ(stored.activeSampleRate, 44100.f);
    // The corrections are kept for the save at exit.
    EXPECT_EQ(stored.sampleRate, 44100.f);
    EXPECT_EQ(stored.asioFileBuffer, 3);
    EXPECT_EQ(stored.asioBufferSize, 4);
    EXPECT_EQ(stored.guiStatsRefresh, 4);
    // A restart takes what the set-up window stored, uncorrected.
    stored.sampleRate = 48000;
    stored.asioBufferSize = 2;
    stored.asioMultipleThread = -1;
    engine.restartAudioSystem();
    EXPECT_EQ(engine.active().activeAsioBufferSize, 2);
    EXPECT_EQ(engine.active().activeAsioMultipleThread, -1);
    EXPECT_EQ(stored.activeSampleRate, 48000.f);
    stored.sampleRate = 96000;
    stored.asioFileBuffer = 4;
    stored.loopMemoryMB = 256;
    engine.startAudioSystem(stored);
    EXPECT_EQ(engine.active().activeSampleRate, 96000.f);
    EXPECT_EQ(engine.active().activeAsioFileBuffer, 4);
    EXPECT_EQ(audio::BufferedFileSource::loopMemory(), int64_t(256) << 20);
    // "1024KB", the set-up window's last choice, stays at the next start.
    stored.asioFileBuffer = 5;
    engine.startAudioSystem(stored);
    EXPECT_EQ(engine.active().activeAsioFileBuffer, 5);
    EXPECT_EQ(stored.asioFileBuffer, 5);
    EXPECT_EQ(engine.asio().fileBufferBytes(), 1048576);
}

TEST_F(WaveEngineTest, ADeviceThatFailsWhilePlayingIsReportedOnce)
{
    // ALSA's file plugin writing into /dev/full: every write fails and nothing mends it.
    devices({ pcm("default", "file:FILE=/dev/full,FORMAT=raw") });
    engine.initPrimaryDevice();
    ASSERT_EQ(engine.audioEngineRunning, -1);
    auto pumpUntilReported = [this] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        const size_t before = prompter.messages.size();
        while (prompter.messages.size() == before && std::chrono::steady_clock::now() < deadline) {
            engine.pumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (int i = 0; i < 3; ++i)
            engine.pumpEvents();
    };
    pumpUntilReported();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, "KVX DirectSound");
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Critical);
    EXPECT_EQ(prompter.messages[0].text,
              "Audio Device Default Output Device has stopped. Device may have been "
              "disconnected or taken by another program. [Error=3]");
    EXPECT_EQ(engine.audioEngineRunning, 0);

    // The next start may report again.
    engine.restartAudioSystem();
    ASSERT_EQ(engine.audioEngineRunning, -1);
    pumpUntilReported();
    EXPECT_EQ(prompter.messages.size(), 2u);
}

TEST(WaveEngineWrappers, PackCueEventDataAndDriverNames)
{
    EXPECT_EQ(AudioEngine::driverName(0), "Windows Soundsystem");
    EXPECT_EQ(AudioEngine::driverName(1), "ASIO");
    EXPECT_EQ(AudioEngine::driverName(2), "");
    EXPECT_EQ(WaveEngine::packCueEventData(3, 12, 5), 3u * 65536 + 12 * 256 + 5);
    EXPECT_EQ(WaveEngine::packCueEventData(0, 64, 15), 64u * 256 + 15);
}

// Listing the output devices takes milliseconds: a start shares one list between the check,
// the device list, the new show's bus and the open, and asks afresh once it is over (and
// meanwhile while no device was found, as one may have come).
TEST_F(WaveEngineTest, AStartListsTheDevicesOnceAndAsksAgainAfterwards)
{
    int listed = 0;
    std::vector<audio::DeviceInfo> list;
    engine.wave().setDeviceLister([&] {
        ++listed;
        return list;
    });
    AudioSettings stored;
    stored.sampleRate = 48000;
    {
        const AudioEngine::DeviceAnswersShared askOnce(engine);
        engine.startAudioSystem(stored); // no device yet: said so
        EXPECT_EQ(prompter.messages.size(), 1u);
        list = { pcm("default", "null") };
        const int before = listed;
        engine.initPrimaryDevice();
        EXPECT_EQ(engine.audioEngineRunning, -1);
        EXPECT_EQ(listed, before + 1);
        list.clear(); // the shared list still has it
        engine.initPrimaryDevice();
        EXPECT_EQ(engine.audioEngineRunning, -1);
        EXPECT_EQ(listed, before + 1);
    }
    engine.initPrimaryDevice();
    EXPECT_EQ(engine.audioEngineRunning, 0);
    EXPECT_GT(prompter.messages.size(), 1u); // and now it is gone
}

// The start-up asks the devices while the splash waits: the start then reads that list,
// a list that found nothing is asked again, and once the start is over every asking is
// fresh.
TEST_F(WaveEngineTest, DevicesAskedAheadServeTheStartOnlyWhileTheyFoundSomething)
{
    int listed = 0;
    std::vector<audio::DeviceInfo> list { pcm("default", "null") };
    engine.wave().setDeviceLister([&] {
        ++listed;
        return list;
    });
    AudioSettings stored;
    stored.sampleRate = 48000;
    engine.askDevicesAhead(stored);
    EXPECT_EQ(listed, 1);
    // The new show's device is set up then too, and the start takes it over.
    EXPECT_TRUE(audio::AlsaDevice::aheadWaiting());
    list.clear(); // the answer asked ahead still has it
    {
        const AudioEngine::DeviceAnswersShared askOnce(engine);
        engine.startAudioSystem(stored);
        engine.initPrimaryDevice();
    }
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(engine.audioEngineRunning, -1);
    EXPECT_TRUE(prompter.messages.empty());
    const auto *started = dynamic_cast<audio::AlsaDevice *>(
        engine.library().device(engine.wave().libraryDevice(1)));
    ASSERT_NE(started, nullptr);
    EXPECT_TRUE(started->openedAhead());
    EXPECT_TRUE(started->running());
    engine.endAskedAhead();
    EXPECT_EQ(engine.wave().deviceCount(), 0);
    EXPECT_EQ(listed, 2);

    engine.askDevicesAhead(stored); // found nothing: the start asks again
    EXPECT_FALSE(audio::AlsaDevice::aheadWaiting());
    list = { pcm("default", "null") };
    EXPECT_EQ(engine.wave().deviceCount(), 1);
    EXPECT_EQ(listed, 4);
    engine.endAskedAhead();
}
