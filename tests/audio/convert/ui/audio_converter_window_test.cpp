// The progress window during a real conversion: status lines, the bar at its end, the
// bar moving while the pull runs, and its Cancel button leaving no file.
#include "audio/setup/ui/audio_converter_window.h"
#include "support/screenshot.h"

#include "../convert_fixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace kvx::test {
namespace {

// Swaps in a view factory that builds the real window, then runs one conversion to its end and
// cancels a second from inside the progress callback. The factory has to be set before
// initAudioConverter() creates the window, so SetUp installs it and the test body does the init.
// Both conversions share the window and the media folder, so the checks after the second also
// cover what the first left there.
class ConverterWindow : public ConvertFixture
{
public:
    void SetUp() override
    {
        converter.makeWindow = [](AudioConverter &c) -> std::unique_ptr<AudioConverterView> {
            return std::make_unique<AudioConverterWindow>(c);
        };
    }
    AudioConverterWindow *window() const
    {
        // The downcast holds because makeWindow above builds only this type, and it stays null
        // while the converter has no window.
        return static_cast<AudioConverterWindow *>(converter.window());
    }
};

TEST_F(ConverterWindow, TheWindowShowsProgressAndCancelLeavesNoFile)
{
    const QString shortFile = sox("short.wav", { "-r", "44100" }, { "0.5", "sine", "1000" });
    converter.initAudioConverter();
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window()->isVisible()); // loaded hidden
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Import/Convert Audio File..."));

    EXPECT_EQ(converter.importConvertFile(shortFile, media(), 48000, 0, false, true),
              media() + QStringLiteral("/short.wav"));
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->label1()->text(), QStringLiteral("Converting: ") + shortFile);
    EXPECT_EQ(window()->label2()->text(), QStringLiteral("Please Wait..."));
    QProgressBar *bar = window()->progressBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // Five minutes of FLAC take long enough that the 100 ms timer ticks during the pull.
    const QString longFile
        = sox("long.flac", { "-r", "44100", "-c", "2" }, { "300", "sine", "1000", "vol", "0.5" });
    int ticks = 0;
    int valueAtTick = -1;
    // This runs inside the importConvertFile call below, so the click lands in mid-conversion.
    // Later ticks return at once, which keeps the first bar reading and prevents a second click.
    converter.onProgressTick = [&] {
        if (++ticks > 1)
            return;
        valueAtTick = bar->value();
        saveScreenshot(*window(), QStringLiteral("audio_converter.png"));
        QTest::mouseClick(window()->cancelButton(), Qt::LeftButton);
    };
    // Cancelling ends like a failure: an empty path, the bar back at 0 and a single message.
    EXPECT_EQ(converter.importConvertFile(longFile, media(), 48000, 3, false, true), QString());
    EXPECT_GE(ticks, 1);
    EXPECT_GT(valueAtTick, 0);
    EXPECT_LT(valueAtTick, bar->maximum());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(converter.isRunning());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Import and conversion of audio file failed. Verify this is a valid "
                             "media file and that the destination directory is not write "
                             "protected."));
    EXPECT_EQ(mediaEntries(), QStringList({ "short.wav" })); // no partial long.wav

    converter.uninitAudioConverter();
    EXPECT_EQ(converter.window(), nullptr);
}

} // namespace
} // namespace kvx::test
