// What "Audio Engine Info" shows under the ALSA driver and of any load, and what its
// control-panel button starts.
#include "audio/tools/audio_driver_info.h"

#include "../engine/player_test_util.h"

#include "platform/registry/registry_key.h"
#include "platform/registry/settings_path.h"
#include "show/settings/setting_table.h"

#include "support/xvfb_program.h"

#include <QFileInfo>

namespace kvx::test {
namespace {

TEST(EngineMeterTable, LoadIsHeldToAPercentAndColouredByBand)
{
    struct Case
    {
        float load;
        int value;
        uint32_t rgb;
        const char *text;
    };
    const uint32_t green = 0x80FF80, yellow = 0xFFFF00, red = 0xC00000;
    for (const Case &c : { Case { 150.f, 100, red, "100%" }, Case { 90.f, 90, red, "90%" },
                           Case { 89.4f, 89, yellow, "89%" }, Case { 70.f, 70, yellow, "70%" },
                           Case { 69.5f, 70, yellow, "70%" }, // halves go to even
                           Case { 68.5f, 68, green, "68%" }, Case { 0.f, 0, green, "0%" },
                           Case { -3.f, 0, green, "0%" } }) {
        SCOPED_TRACE(c.load);
        const EngineMeter m = AudioDriverInfo::engineMeter(c.load);
        EXPECT_EQ(m.value, c.value);
        EXPECT_EQ(m.rgb, c.rgb);
        EXPECT_EQ(m.text, QLatin1String(c.text));
    }
}

TEST_F(PlayerFixture, TheAlsaDriverShowsNoJackFigures)
{
    startDevices(2);
    AudioDriverInfo info(engine);
    info.load();
    const DriverInfoTexts t = info.texts();
    EXPECT_EQ(t.driverDescription, QStringLiteral("Windows Soundsystem"));
    EXPECT_EQ(t.deviceName, QStringLiteral("ASIO Driver not in use"));
    EXPECT_EQ(t.deviceFile, QStringLiteral("ASIO Driver not in use"));
    EXPECT_EQ(t.minBuffer, QStringLiteral("0"));
    EXPECT_EQ(t.prefBuffer, QStringLiteral("0"));
    EXPECT_EQ(t.sampleRate, QStringLiteral("0Hz"));
    EXPECT_EQ(t.latency, QStringLiteral("0ms"));
    EXPECT_FALSE(t.asioEnabled);
    const DeviceCountTexts counts = info.counts();
    EXPECT_EQ(counts.xruns, QStringLiteral("0"));
    EXPECT_EQ(counts.failure, QStringLiteral("None"));
}

TEST_F(PlayerFixture, JackFiguresAreShownInTheirUnits)
{
    startBuses(1);
    WaveEngineAsio &a = engine.asio();
    a.asioBufferMin = 16;
    a.asioBufferMax = 4096;
    a.asioBufferPref = 256;
    a.asioRate = 48000;
    a.asioOutputLatency = 256 * 1000.0 / 48000;
    const DriverInfoTexts t = AudioDriverInfo(engine).texts();
    EXPECT_EQ(t.driverDescription, QStringLiteral("ASIO"));
    EXPECT_EQ(t.minBuffer, QStringLiteral("16 samples"));
    EXPECT_EQ(t.prefBuffer, QStringLiteral("256 samples"));
    EXPECT_EQ(t.sampleRate, QStringLiteral("48000 Hz"));
    EXPECT_EQ(t.latency, QStringLiteral("5.3 ms"));
    EXPECT_TRUE(t.asioEnabled);
}

TEST_F(PlayerFixture, TheControlPanelButtonStartsTheConfiguredProgramWithoutAShell)
{
    startBuses(1);
    // A settings file of this test's own: other programs of the run share the usual one.
    const QByteArray oldSettings = qgetenv("KVX_SETTINGS_FILE");
    qputenv("KVX_SETTINGS_FILE", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    AudioDriverInfo info(engine);
    // Nothing configured: the driver says there is nothing to open.
    ASSERT_TRUE(info.controlPanelCommand().isEmpty());
    EXPECT_TRUE(info.showControlPanel());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("no control panel")));

    // A name with a blank and a ';' reaches the program as one argument: no shell runs it.
    const QString target = dir.filePath(QStringLiteral("panel opened; rm -rf x"));
    registry::RegistryStore store(registry::settingsFilePath());
    ASSERT_TRUE(store.load());
    registry::RegistryKey::create(
        store, registrycontrols::sectionKeyPath(registrycontrols::SettingsSection::Audio))
        .setString(QStringLiteral("jackControlPanel"), QStringLiteral("touch \"%1\"").arg(target));
    ASSERT_TRUE(store.save());
    EXPECT_EQ(info.controlPanelCommand(), (QStringList { "touch", target }));
    EXPECT_TRUE(info.showControlPanel());
    // Bounded: the started program finishes on its own.
    EXPECT_TRUE(XvfbProgram::waitUntil([&] { return QFileInfo::exists(target); }, 20));
    EXPECT_EQ(prompter.messages.size(), 1u);
    qputenv("KVX_SETTINGS_FILE", oldSettings);
}

} // namespace
} // namespace kvx::test
