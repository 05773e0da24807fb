// A 44.1 kHz file dropped on the cue list of a 48 kHz show: the rate question, a real
// conversion into the media folder, and the cue's player plays the converted file.
#include "audio/setup/audio_converter.h"
#include "audio/setup/audio_converter_import.h"

#include "../../setup/drop_fixture.h"

namespace kvx::test {
namespace {

class DropConvert : public DropFixture
{
public:
    void SetUp() override
    {
        wireDrop(1);
        AudioSettings &audio = settings().audio;
        audio.sampleRate = audio.activeSampleRate = float(kRate);
        audio.wavCheckSampleRate = -1;
        attachAudioImport(adder, show, converter);
    }

    AudioConverter converter { &clock };
};

TEST_F(DropConvert, ADropped44kFileIsConvertedIntoTheMediaFolderAndPlays)
{
    const QString rain = sox("rain.wav", { "1", "sine", "1000", "vol", "0.5" }, 44100);
    const QString mediaFolder = dir.filePath(QStringLiteral("media"));
    ASSERT_TRUE(QDir().mkpath(mediaFolder));
    show.mediaLocation = mediaFolder;
    prompter.answers = { PromptAnswer::Yes }; // "Sample Rate Mismatch": re-sample

    ASSERT_TRUE(dropBelowLastRow({ rain }));

    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Sample Rate Mismatch"));
    EXPECT_EQ(show.showMediaSettings.resampleFiles, -1); // later files convert unasked
    const int cue = show.cueArray[0].nextCue;
    ASSERT_GT(cue, 0);
    const PlayerEntry &e = show.playerEntries.at(1, show.cueArray[size_t(cue)].playerColumn);
    const QString converted = mediaFolder + QStringLiteral("/rain.wav");
    EXPECT_EQ(e.filePath, converted);
    EXPECT_EQ(e.fileName, QStringLiteral("rain.wav"));
    EXPECT_EQ(e.sampleRate, kRate);
    EXPECT_EQ(e.endMarker, kRate); // one second at the system rate

    list.goCueByNumber(show.cueArray[size_t(cue)].cueNumber);
    ASSERT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(1).filePath, converted);
    render(kRate / 2);
    EXPECT_LT(firstSounding(0), 512);
    EXPECT_NEAR(peak(0), 0.5f, 0.05f);
}

} // namespace
} // namespace kvx::test
