// The tone generator's window and "Audio Engine Info" driven with clicks, offscreen.
#include "audio/tools/audio_driver_info.h"
#include "audio/tools/tone_generator.h"
#include "audio/tools/ui/audio_driver_info_window.h"
#include "audio/tools/ui/tone_generator_window.h"

#include "../../engine/player_test_util.h"
#include "support/pixel_contrast.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace kvx::test {
namespace {

// The steps build on one another: the tone started by the activate click must still be sounding at
// the SLATE clicks, and it is the Mono Output click that stops it. After a click the test looks at
// the generator's state, the window's widgets or both, so a click that is not passed on and a
// display that is not refreshed each show up.
TEST_F(PlayerFixture, ToneWindowForwardsClicksAndShowsTheToneState)
{
    startBuses(2);
    ToneGenerator gen(engine, &clock);
    ASSERT_TRUE(gen.load());
    ToneGeneratorWindow w(gen);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Line-Up Tone Generator"));
    // Buttons are counted from 0 in order of frequency: 1 is 500 Hz here, and 3 gives the 5000
    // checked below.
    EXPECT_TRUE(w.frequencyButton(1)->isChecked()); // 500Hz
    EXPECT_TRUE(w.attenuationButton(2)->isChecked()); // -15dB
    EXPECT_EQ(w.durationList()->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.outputList()->count(), 2);

    QTest::mouseClick(w.frequencyButton(3), Qt::LeftButton);
    EXPECT_EQ(gen.toneFrequency, 5000);
    // Activating asks first, so the answer has to be queued before the click; a No would leave
    // toneRunning at 0.
    prompter.answers = { PromptAnswer::Yes };
    QTest::mouseClick(w.activateButton(), Qt::LeftButton);
    EXPECT_EQ(gen.toneRunning, -1);
    EXPECT_TRUE(w.activateButton()->styleSheet().contains(QStringLiteral("#80FF80")));

    // SLATE sends the tone to every mapped bus, so the list's selection has no effect until the
    // second click.
    QTest::mouseClick(w.slateButton(), Qt::LeftButton);
    EXPECT_EQ(gen.slateMode, -1);
    EXPECT_FALSE(w.outputList()->isEnabled());
    EXPECT_TRUE(w.slateButton()->styleSheet().contains(QStringLiteral("#FFFFC0")));
    QTest::mouseClick(w.slateButton(), Qt::LeftButton);
    EXPECT_TRUE(w.outputList()->isEnabled());

    QTest::mouseClick(w.monoOutputButton(), Qt::LeftButton);
    EXPECT_EQ(gen.displayByOutput, -1);
    // Two buses with a left and a right entry each make 2 x 2 = 4, where the list by bus had 2.
    EXPECT_EQ(w.outputList()->count(), 4);
    EXPECT_EQ(gen.toneRunning, 0);
    EXPECT_FALSE(w.activateButton()->styleSheet().contains(QStringLiteral("#80FF80")));

    // Pressed in, Cycle Output looks it while the tone cycles, and its caption still reads.
    const auto face = [&] {
        // The text is measured 4 pixels in from each edge, which keeps the button's outline out of
        // the contrast.
        const QImage picture = w.cycleButton()->grab().toImage();
        return std::pair(faceColourIn(picture, picture.rect()),
                         textContrastIn(picture, picture.rect().adjusted(4, 4, -4, -4)));
    };
    const auto [idle, idleText] = face();
    // The list switch above stopped the tone, so this also shows that cycling can be switched on
    // while nothing plays.
    QTest::mouseClick(w.cycleButton(), Qt::LeftButton);
    EXPECT_TRUE(gen.cycling());
    const auto [pressed, pressedText] = face();
    // Lightness and saturation differences are added, so either may carry the change: 40 and 25
    // make 65 and pass, 30 and 30 make 60 and fail.
    EXPECT_GT(std::abs(pressed.lightness() - idle.lightness())
                  + std::abs(pressed.hslSaturation() - idle.hslSaturation()),
              60)
        << idle.name().toStdString() << " " << pressed.name().toStdString();
    EXPECT_GE(idleText, 4.5);
    EXPECT_GE(pressedText, 4.5);
    QTest::mouseClick(w.cycleButton(), Qt::LeftButton);
    EXPECT_FALSE(gen.cycling());
    EXPECT_EQ(face().first, idle);
    // Cycling goes on once more so that closing the window is what has to leave the timer stopped.
    QTest::mouseClick(w.cycleButton(), Qt::LeftButton);
    w.close();
    EXPECT_FALSE(gen.cycleTimerRunning());
}

TEST_F(PlayerFixture, DriverInfoWindowUnderAlsaAndAFullMeter)
{
    startDevices(1);
    AudioDriverInfo info(engine);
    info.load();
    AudioDriverInfoWindow w(info, nullptr, &clock);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Audio Engine Info"));
    EXPECT_EQ(w.valueOf(QStringLiteral("Audio System:")), QStringLiteral("Windows Soundsystem"));
    EXPECT_EQ(w.valueOf(QStringLiteral("Device Name:")), QStringLiteral("ASIO Driver not in use"));
    EXPECT_EQ(w.valueOf(QStringLiteral("Driver File:")), QStringLiteral("ASIO Driver not in use"));
    EXPECT_EQ(w.valueOf(QStringLiteral("Sample Rate:")), QStringLiteral("0Hz"));
    EXPECT_EQ(w.valueOf(QStringLiteral("Output Latency:")), QStringLiteral("0ms"));
    EXPECT_EQ(w.valueOf(QStringLiteral("Xruns:")), QStringLiteral("0"));
    EXPECT_FALSE(w.controlPanelButton()->isEnabled());
    EXPECT_FALSE(w.asioFrame()->isEnabled());

    // A load of 150 is fed in directly, since the engine's own load cannot be counted on to reach
    // the top band.
    w.showMeter(AudioDriverInfo::engineMeter(150));
    EXPECT_EQ(w.meterBar()->value(), 100);
    EXPECT_EQ(w.meterLabel()->text(), QStringLiteral("100%"));
    // The comparison is case-sensitive, and the meter's colour is expected in lower case, unlike
    // those of the tone window.
    EXPECT_TRUE(w.meterBar()->styleSheet().contains(QStringLiteral("#c00000")));
    // The timer puts the engine's own load back.
    clock.advance(500);
    // The expected value is worked out from the load at this moment, so the check holds whatever
    // the engine reports.
    EXPECT_EQ(w.meterBar()->value(),
              AudioDriverInfo::engineMeter(engine.library().cpuLoad()).value);
}

} // namespace
} // namespace kvx::test
