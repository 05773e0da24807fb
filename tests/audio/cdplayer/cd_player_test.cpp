// The CD player over libcdio against a three-track BIN/CUE disc image made from sox tones
// (440, 880 and 1320 Hz, 2 s each), played on the offline output of our audio library:
// the read-outs, track navigation, "Continuous" into the next track, and a missing disc.
#include "audio/cdplayer/cd_player.h"
#include "audio/cdplayer/cd_track_choice.h"
#include "audio/cdplayer/libcdio_cd_device.h"
#include "audio/engine/audio_file_check.h"
#include "audio/setup/audio_converter.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/decode/decoder.h"
#include "platform/audio/offline_device.h"
#include "platform/ui/prompter.h"
#include "support/cd_image.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace kvx::test {
namespace {

constexpr int kRate = 48000;

class CdPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(lib.openOfflineDevice(kRate, 2, dev), audio::AudioError::Ok);
        lib.offlineDevice(dev)->start();
        makeImage();
    }

    // Three 2 s tracks of CD audio in one BIN.
    void makeImage()
    {
        ASSERT_EQ(writeCdImage(dir.path(), { "440", "880", "1320" }, 2), cuePath());
    }
    QString cuePath() const { return dir.filePath(QStringLiteral("disc.cue")); }

    std::unique_ptr<CdPlayer> makePlayer(const QString &source)
    {
        auto output = [this] {
            return LibcdioCdDevice::Output { &lib, dev };
        };
        auto p = std::make_unique<CdPlayer>(std::make_unique<LibcdioCdDevice>(source, output));
        p->formLoad();
        return p;
    }

    // Renders `ms` in 50 ms steps with a display tick every 200 ms of sound, as the
    // window's timer would; returns the last step's frames.
    std::vector<float> play(CdPlayer &p, int ms)
    {
        std::vector<float> out(std::size_t(kRate / 20) * 2);
        for (int done = 0; done < ms; done += 50) {
            // Time for the reader to keep ahead, also in a slow sanitized build: a step it
            // misses plays silence and leaves the track behind the rendered time.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            lib.offlineDevice(dev)->render(kRate / 20, out.data());
            if ((m_rendered += 50) % 200 == 0)
                p.displtimerTimer();
        }
        return out;
    }
    // As play, then on in steps while the last one is silent (up to a second more): on a
    // loaded machine the reader may still be catching up at `ms`.
    std::vector<float> playUntilSounding(CdPlayer &p, int ms)
    {
        std::vector<float> out = play(p, ms);
        for (int extra = 0; extra < 1000 && frequency(out) == 0.0; extra += 50)
            out = play(p, 50);
        return out;
    }
    int m_rendered = 0;
    // The tone's frequency from the left channel's rising zero crossings over the frames
    // that sound (a drive that is late plays silence, which says nothing of the tone).
    static double frequency(const std::vector<float> &frames)
    {
        int rising = 0;
        int64_t sounding = 0;
        for (std::size_t i = 2; i < frames.size(); i += 2) {
            rising += frames[i - 2] < 0.f && frames[i] >= 0.f;
            sounding += frames[i] != 0.f;
        }
        return sounding > 0 ? rising * double(kRate) / double(sounding) : 0.0;
    }

    QTemporaryDir dir;
    audio::AudioLibrary lib;
    audio::DeviceId dev = 0;
};

TEST_F(CdPlayerTest, ADiscShowsItsTracksAndNextStopsAtTheLast)
{
    auto p = makePlayer(cuePath());
    EXPECT_EQ(p->display().total, QStringLiteral("03"));
    EXPECT_EQ(p->display().tracknum, QStringLiteral("01"));
    EXPECT_EQ(p->display().time, QStringLiteral("00:00"));
    EXPECT_NEAR(p->device().trackLength(2), 2000.0, 1.0);

    p->next1Click(); // stopped: only the counters move
    p->timeClick();
    EXPECT_EQ(p->display().tracknum, QStringLiteral("02"));
    EXPECT_EQ(p->display().time, QStringLiteral("00:02")); // remaining: the whole track
    p->timeClick();
    p->next1Click();
    p->next1Click();
    EXPECT_EQ(p->display().tracknum, QStringLiteral("03"));
    EXPECT_EQ(p->currentTrack(), 3);
    p->play1Click();
    EXPECT_NEAR(frequency(playUntilSounding(*p, 300)), 1320.0, 40.0);
}

TEST_F(CdPlayerTest, PreviousRestartsTheTrackAndAgainWithinTheWindowGoesBack)
{
    auto p = makePlayer(cuePath());
    p->next1Click();
    p->play1Click();
    play(*p, 500);
    p->prev1Click(); // restarts track 2
    EXPECT_EQ(p->currentTrack(), 2);
    EXPECT_LT(p->device().position() - p->device().trackStart(2), 100.0);
    p->prevtimerTimer();
    p->prev1Click(); // within 2.5 s: track 1
    EXPECT_EQ(p->currentTrack(), 1);
    EXPECT_EQ(p->display().tracknum, QStringLiteral("01"));
    EXPECT_NEAR(frequency(play(*p, 300)), 440.0, 40.0);

    for (int i = 0; i < 5; ++i) // the window closes after five ticks
        p->prevtimerTimer();
    p->next1Click();
    p->prev1Click(); // a restart again
    EXPECT_EQ(p->currentTrack(), 2);
    p->prev1Click();
    p->prev1Click(); // track 1 stays track 1
    EXPECT_EQ(p->currentTrack(), 1);
}

TEST_F(CdPlayerTest, ContinuousRunsOnIntoTheNextTrackAndWithoutItStops)
{
    auto p = makePlayer(cuePath());
    p->play1Click();
    EXPECT_TRUE(p->display().playLit);
    EXPECT_NEAR(frequency(play(*p, 1000)), 440.0, 40.0);
    const std::vector<float> later = play(*p, 1300);
    EXPECT_EQ(p->display().tracknum, QStringLiteral("02"));
    EXPECT_TRUE(p->playing());
    EXPECT_NEAR(frequency(later), 880.0, 40.0);

    p->continuous = false;
    play(*p, 2000);
    EXPECT_EQ(p->display().tracknum, QStringLiteral("03"));
    EXPECT_FALSE(p->playing());
    const std::vector<float> silent = play(*p, 100);
    EXPECT_EQ(*std::max_element(silent.begin(), silent.end()), 0.f);
}

TEST_F(CdPlayerTest, NoDiscShowsDashesUntilOneIsThereAndATakenDiscShowsThemAgain)
{
    const QString later = dir.filePath(QStringLiteral("later.cue"));
    auto p = makePlayer(later);
    EXPECT_EQ(p->display().total, QStringLiteral("00"));
    EXPECT_EQ(p->display().tracknum, QStringLiteral(" --"));
    EXPECT_EQ(p->display().time, QStringLiteral("--:--"));
    p->play1Click();
    p->displtimerTimer();
    EXPECT_EQ(p->display().time, QStringLiteral("--:--"));

    // The disc goes in (libcdio finds an image's data beside its cue, under the same name).
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("disc.bin")),
                            dir.filePath(QStringLiteral("later.bin"))));
    ASSERT_TRUE(QFile::copy(cuePath(), later));
    p->displtimerTimer(); // opens it
    p->displtimerTimer(); // reads it
    EXPECT_EQ(p->display().total, QStringLiteral("03"));
    EXPECT_EQ(p->display().tracknum, QStringLiteral("01"));
    EXPECT_EQ(p->display().time, QStringLiteral("00:00"));

    p->play1Click();
    play(*p, 200);
    ASSERT_TRUE(QFile::remove(later)); // and out again while playing
    p->displtimerTimer();
    EXPECT_EQ(p->display().tracknum, QStringLiteral(" --"));
    EXPECT_EQ(p->display().time, QStringLiteral("--:--"));
    EXPECT_FALSE(p->display().playLit);
    EXPECT_FALSE(p->playing());
}

TEST_F(CdPlayerTest, ACdTrackConvertsToAWavOfThatTrack)
{
    RecordingPrompter prompts;
    AudioConverter converter;
    const QString media = dir.filePath(QStringLiteral("media"));
    const QString chosen = dir.filePath(QStringLiteral("second.wav"));
    prompts.paths = { chosen }; // the answer to where the track goes
    const QString made = converter.importConvertFile(cuePath() + QStringLiteral("/Track02.cda"),
                                                     media, kRate, 0, false, false);
    ASSERT_EQ(made, chosen) << (prompts.messages.empty() ? std::string()
                                                         : prompts.messages[0].text.toStdString());
    auto wav = audio::openDecoder(made);
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->info().sampleRate, kRate);
    EXPECT_EQ(wav->info().lengthFrames, 2 * kRate);
    std::vector<float> frames(std::size_t(kRate / 10) * 2);
    wav->seek(kRate);
    ASSERT_EQ(wav->read(frames.data(), kRate / 10), kRate / 10);
    EXPECT_NEAR(frequency(frames), 880.0, 30.0);

    prompts.paths = { dir.filePath(QStringLiteral("none.wav")) };
    EXPECT_TRUE(converter
                    .importConvertFile(cuePath() + QStringLiteral("/Track07.cda"), media, kRate, 0,
                                       false, false)
                    .isEmpty()); // the disc has three
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.wav"))));
}

// A track of the image is an audio file to the file check: length, rate and channels from
// the track, no WAV, used only converted. Picking the image offers its tracks by name.
TEST_F(CdPlayerTest, ATrackOfTheImageIsCheckedAndChosenAsAnAudioFile)
{
    const AudioFileInfo info = AudioFileCheck::verifyAudioFile(cuePath() + "/Track02.cda");
    EXPECT_EQ(info.result, AudioFileResult::Playable);
    EXPECT_EQ(info.isWav, 0);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.lengthFrames, 2 * 44100);
    EXPECT_EQ(info.lengthSeconds, 2);
    EXPECT_FALSE(AudioFileCheck::playsUnconverted(info));
    for (const QString &none : { cuePath() + "/Track07.cda", dir.filePath("gone.cue/Track01.cda") })
        EXPECT_EQ(AudioFileCheck::verifyAudioFile(none).result, AudioFileResult::CannotOpen)
            << none.toStdString();

    RecordingPrompter prompts;
    prompts.texts = { QStringLiteral("Track03.cda   00:02"), std::nullopt };
    EXPECT_EQ(chooseCdTrack(cuePath()), cuePath() + "/Track03.cda");
    ASSERT_EQ(prompts.textInputs.size(), 1u);
    EXPECT_EQ(prompts.textInputs[0].items,
              QStringList({ "Track01.cda   00:02", "Track02.cda   00:02", "Track03.cda   00:02" }));
    EXPECT_TRUE(chooseCdTrack(cuePath()).isEmpty()); // cancelled
    const QString wav = dir.filePath(QStringLiteral("t.wav"));
    EXPECT_EQ(chooseCdTrack(wav), wav); // not a disc: as it is
    EXPECT_EQ(prompts.textInputs.size(), 2u);
}

} // namespace
} // namespace kvx::test
