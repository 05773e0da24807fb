// The line-up tone: its block (header, peaks, one second that soxi reads), its routing on
// the offline devices of both drivers (one bus, one side of a bus, every mapped bus) and
// the window logic around it (asking first, SLATE, display modes, the sound-check cycle).
#include "audio/tools/tone_block.h"
#include "audio/tools/tone_generator.h"

#include "../engine/player_test_util.h"

#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

#include <cmath>

namespace kvx::test {
namespace {

TEST(ToneBlock, HeaderAndPeaksFollowTheRate)
{
    struct Case
    {
        float rate;
        int frequency;
    };
    for (const Case c : { Case { 48000.f, 500 }, Case { 44100.f, 10000 }, Case { 96000.f, 100 } }) {
        SCOPED_TRACE(c.rate);
        const std::vector<int16_t> samples = buildToneSamples(c.frequency, c.rate);
        const QByteArray block = toneBlock(samples, c.rate);
        const uint32_t rate = uint32_t(c.rate);
        ASSERT_EQ(block.size(), 44 + 4 * int(rate));
        const char *p = block.constData();
        EXPECT_EQ(QByteArray(p, 4), "RIFF");
        EXPECT_EQ(qFromLittleEndian<quint32>(p + 4), 4 * rate + 36);
        EXPECT_EQ(QByteArray(p + 8, 8), "WAVEfmt ");
        EXPECT_EQ(qFromLittleEndian<quint32>(p + 24), rate);
        EXPECT_EQ(qFromLittleEndian<quint32>(p + 28), 4 * rate);
        EXPECT_EQ(qFromLittleEndian<quint16>(p + 32), 4);
        EXPECT_EQ(QByteArray(p + 36, 4), "data");
        EXPECT_EQ(qFromLittleEndian<quint32>(p + 40), 4 * rate);
        int left = 0, right = 0;
        for (size_t i = 0; i + 1 < samples.size(); i += 2) {
            left = std::max(left, std::abs(int(samples[i])));
            right = std::max(right, std::abs(int(samples[i + 1])));
        }
        // 100 Hz and 500 Hz reach the crest on a sample; 10 kHz at 44.1 kHz comes close.
        EXPECT_NEAR(left, 32000, c.frequency == 10000 ? 40 : 0);
        EXPECT_NEAR(right, 32767, c.frequency == 10000 ? 40 : 0);
        // Whole cycles: the second ends where it began, so the loop has no step.
        EXPECT_EQ(samples[0], 0);
        EXPECT_LE(std::abs(int(samples[samples.size() - 3])),
                  int(std::ceil(32000 * std::sin(2 * M_PI * c.frequency / c.rate))));
    }
}

TEST(ToneBlock, DumpedBlockIsOneSecondOfSixteenBitStereo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(toneBlock(buildToneSamples(1000, 48000.f), 48000.f));
    f.close();
    auto soxi = [&](const char *option) {
        QByteArray out;
        EXPECT_TRUE(
            runProgram(QStringLiteral("soxi"), { QString::fromLatin1(option), path }, &out));
        return out.trimmed();
    };
    EXPECT_EQ(soxi("-c"), "2");
    EXPECT_EQ(soxi("-b"), "16");
    EXPECT_EQ(soxi("-r"), "48000");
    EXPECT_EQ(soxi("-D"), "1.000000");
}

// Buses 1 and 2 on two outputs (devices for driver 0, pairs for driver 1) and bus 3 on an
// output that is not there, so it stays unmapped.
struct ToneFixture : PlayerFixture, ::testing::WithParamInterface<int>
{
    void start(int driver)
    {
        show.busMap.assign(1, BusMapping {});
        for (int b = 1; b <= 3; ++b) {
            BusMapping bus;
            bus.busName = QStringLiteral("Bus %1").arg(b);
            bus.leftName = QStringLiteral("L%1").arg(b);
            bus.rightName = QStringLiteral("R%1").arg(b);
            bus.deviceNumber = int16_t(b == 3 ? 7 : b);
            show.busMap.push_back(bus);
        }
        engine.active().activeDriverType = int16_t(driver);
        if (driver == 1) {
            ASSERT_EQ(engine.asio().startOffline(kRate, 2), -1);
        } else {
            std::vector<audio::DeviceInfo> list { { "Offline 1", "null" },
                                                  { "Offline 2", "null" } };
            engine.wave().setDeviceLister([list] { return list; });
            engine.wave().initLibrary();
            engine.wave().setupDevices();
            ASSERT_EQ(engine.wave().openOfflineDevices(kRate), -1);
        }
        channels = 4;
        ASSERT_EQ(engine.busCount, 3);
        ASSERT_FALSE(engine.busMapped(3));
        prompter.messages.clear(); // the ALSA driver's note on the bus it could not map
        ASSERT_TRUE(tone.load());
    }
    void startTone()
    {
        prompter.answers = { PromptAnswer::Yes };
        tone.activate();
    }
    // Peaks in dB of bus 1 left, bus 1 right, bus 2 left, bus 2 right over `frames`.
    std::vector<double> peaksDb(int frames = kRate / 2)
    {
        out.clear();
        render(frames, 1024, false);
        std::vector<double> db;
        for (int ch = 0; ch < 4; ++ch)
            db.push_back(20 * std::log10(std::max(peak(ch), 1e-12f)));
        return db;
    }

    ToneGenerator tone { engine, &clock };
};

constexpr double kSilent = -200; // nothing at all reached the channel
// The left side peaks at 32000 of 32768: 0.21 dB lower.
const double kLeft = -15.0 + 20 * std::log10(32000.0 / 32768.0);

TEST_P(ToneFixture, TheToneSoundsWhereItWasSent)
{
    start(GetParam());
    struct Case
    {
        const char *what;
        bool byOutput;
        int entry; // 0-based list entry
        bool slate;
        std::vector<double> db;
    };
    const std::vector<Case> cases {
        { "bus 2", false, 1, false, { kSilent, kSilent, kLeft, -15.0 } },
        { "Mono Output entry 3: bus 2 left", true, 2, false, { kSilent, kSilent, kLeft, kSilent } },
        { "Mono Output entry 4: bus 2 right",
          true,
          3,
          false,
          { kSilent, kSilent, kSilent, -15.0 } },
        { "Mono Output entry 1: bus 1 left", true, 0, false, { kLeft, kSilent, kSilent, kSilent } },
        { "SLATE: every mapped bus", false, 0, true, { kLeft, -15.0, kLeft, -15.0 } },
        { "bus 3 is not mapped", false, 2, false, { kSilent, kSilent, kSilent, kSilent } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tone.setDisplayByOutput(c.byOutput);
        tone.selectOutput(c.entry);
        if (c.slate != (tone.slateMode != 0))
            tone.slate();
        startTone();
        EXPECT_EQ(tone.toneRunning, -1) << "shown as running, even where nothing sounds";
        const std::vector<double> db = peaksDb();
        for (int ch = 0; ch < 4; ++ch) {
            if (c.db[size_t(ch)] == kSilent)
                EXPECT_LT(db[size_t(ch)], -120) << "channel " << ch;
            else
                EXPECT_NEAR(db[size_t(ch)], c.db[size_t(ch)], 0.1) << "channel " << ch;
        }
        tone.activate(); // stops without a question
        EXPECT_EQ(tone.toneRunning, 0);
        if (tone.slateMode)
            tone.slate();
        for (double d : peaksDb(4096))
            EXPECT_LT(d, -120) << "stopped";
    }
}

TEST_P(ToneFixture, SettingsRebuildARunningToneAndSoxSeesIt)
{
    start(GetParam());
    tone.selectOutput(1);
    startTone();
    tone.setFrequency(4); // 10 kHz
    tone.setAttenuation(4); // -30 dB
    out.clear();
    render(kRate, 1024, false);
    // Bus 2 as sox measures it: the new level, and 10 000 cycles in the second.
    std::vector<float> bus2;
    for (int64_t i = 0; i < frames(); ++i) {
        bus2.push_back(sample(i, 2));
        bus2.push_back(sample(i, 3));
    }
    const QString path = dir.filePath(QStringLiteral("bus2.wav"));
    ASSERT_TRUE(writeFloatWav(path, kRate, 2, bus2));
    QByteArray stats;
    ASSERT_TRUE(runProgram(
        QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("sox \"$0\" -n stats 2>&1"), path }, &stats));
    const QRegularExpression pk(QStringLiteral("Pk lev dB\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)"));
    const auto m = pk.match(QString::fromLatin1(stats));
    ASSERT_TRUE(m.hasMatch()) << stats.toStdString();
    EXPECT_NEAR(m.captured(2).toDouble(), -30.2, 0.3); // left
    EXPECT_NEAR(m.captured(3).toDouble(), -30.0, 0.3); // right
    int crossings = 0;
    for (int64_t i = 1; i < frames(); ++i)
        crossings += (sample(i - 1, 3) < 0) != (sample(i, 3) < 0);
    EXPECT_NEAR(crossings, 20000, 4);
}

TEST_P(ToneFixture, SwitchingTheListOrSlateStopsOrMovesTheTone)
{
    start(GetParam());
    // Asked and refused: nothing starts.
    prompter.answers = { PromptAnswer::No };
    tone.activate();
    EXPECT_EQ(tone.toneRunning, 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Tone Generator"));
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Warning);
    // Frequency and level changed while stopped are only stored.
    tone.setFrequency(2);
    EXPECT_EQ(tone.toneFrequency, 1000);
    EXPECT_EQ(tone.toneRunning, 0);

    startTone();
    tone.setDisplayByOutput(true);
    EXPECT_EQ(tone.toneRunning, 0) << "a new list leaves the tone stopped";
    ASSERT_EQ(tone.outputs().size(), 6);
    EXPECT_TRUE(tone.outputs()[2].startsWith(QStringLiteral("L2 - ")));
    EXPECT_EQ(tone.outputs()[5], QStringLiteral("R3 - <No Output>"));
    EXPECT_EQ(tone.selectedOutput(), 0);

    // SLATE while running comes back on every bus, and off again on the selected output.
    tone.setDisplayByOutput(false);
    tone.selectOutput(1);
    startTone();
    tone.slate();
    EXPECT_EQ(tone.toneRunning, -1);
    auto db = peaksDb(4096);
    EXPECT_NEAR(db[0], kLeft, 0.1);
    tone.slate();
    EXPECT_EQ(tone.toneRunning, -1);
    db = peaksDb(4096);
    EXPECT_LT(db[0], -120);
    EXPECT_NEAR(db[3], -15.0, 0.1);
    // Starting again while running replaces the tone: one tone, not two on top.
    tone.runTone();
    db = peaksDb(4096);
    EXPECT_NEAR(db[3], -15.0, 0.1);
}

TEST_P(ToneFixture, OneBusPlaysOneSourceAtItsLevelsVolume)
{
    start(GetParam());
    tone.setFrequency(3);
    tone.setAttenuation(3);
    tone.selectOutput(1);
    startTone();
    // Driver 0 plays a split on bus 2's device; driver 1 mixes the source itself into the
    // bus's pair mixer.
    const auto &splits = tone.engine().toneSplits();
    ASSERT_EQ(splits.size(), 4u);
    const audio::Handle played = GetParam() == 0 ? splits[2] : tone.engine().toneStream();
    EXPECT_EQ(std::count_if(splits.begin(), splits.end(), [](audio::Handle h) { return h != 0; }),
              GetParam() == 0 ? 1 : 0);
    float volume = 0, pan = 1;
    ASSERT_EQ(engine.library().attribute(played, audio::Attribute::Volume, volume),
              audio::AudioError::Ok);
    ASSERT_EQ(engine.library().attribute(played, audio::Attribute::Pan, pan),
              audio::AudioError::Ok);
    EXPECT_FLOAT_EQ(volume, 0.8f);
    EXPECT_EQ(pan, 0.f);
    // The block is one second at the engine's rate: 5 kHz makes whole cycles in it.
    EXPECT_EQ(tone.engine().toneBuffer().size(), 44 + 4 * kRate);
}

INSTANTIATE_TEST_SUITE_P(Drivers, ToneFixture, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 0 ? "Alsa" : "Jack"; });

TEST_F(PlayerFixture, TheSoundCheckStepsAndWrapsOnlyWhileATonePlays)
{
    startBuses(3);
    ToneGenerator tone(engine, &clock);
    ASSERT_TRUE(tone.load());
    EXPECT_EQ(tone.cycleIntervalMs(), 2000);
    tone.setDuration(QStringLiteral("5"));
    tone.setCycling(true);
    clock.advance(5000);
    EXPECT_EQ(tone.selectedOutput(), 0) << "a stopped tone does not step";
    tone.selectOutput(2); // the last entry
    prompter.answers = { PromptAnswer::Yes };
    tone.activate();
    clock.advance(4999);
    EXPECT_EQ(tone.selectedOutput(), 2) << "a start waits one full step";
    clock.advance(1);
    EXPECT_EQ(tone.selectedOutput(), 0) << "from the last entry to the first";
    EXPECT_EQ(tone.outputIndex, 1);
    clock.advance(5000);
    EXPECT_EQ(tone.selectedOutput(), 1);
    tone.slate();
    clock.advance(5000);
    EXPECT_EQ(tone.selectedOutput(), 1) << "SLATE holds the cycle";
    tone.setCycling(false);
    tone.slate();
    clock.advance(20000);
    EXPECT_EQ(tone.selectedOutput(), 1);
    // The audio set-up's restart: stopped and listed again.
    tone.updateDevices();
    EXPECT_EQ(tone.toneRunning, 0);
    EXPECT_EQ(tone.selectedOutput(), 0);
    tone.unload();
}

TEST_F(PlayerFixture, NoAudioNoWindowAndNoOutputNoTone)
{
    ToneGenerator tone(engine, &clock);
    EXPECT_FALSE(tone.load());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("No audio stream available!"));
    engine.audioEngineRunning = -1; // running, but the show has no bus
    ASSERT_TRUE(tone.load());
    EXPECT_EQ(tone.selectedOutput(), -1);
    prompter.answers = { PromptAnswer::Yes };
    tone.activate();
    EXPECT_EQ(tone.toneRunning, 0);
}

} // namespace
} // namespace kvx::test
