// The media player's real devices on the offline output of our audio library: a sent
// cue's WAV sounds and stops at its end; a MIDI file written with mido sounds through
// FluidSynth; a missing sound font is reported.
#include "media_player_fixture.h"

#include "audio/mediaplayer/library_media_device.h"
#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"
#include "support/run_program.h"

#include <QTemporaryDir>

#include <cmath>

namespace kvx::test {
namespace {

// Replaces the fixture's player with one over two library devices that render into memory. A test
// pulls the sound itself through renderPeak(), piece after piece.
class MediaPlayerRenderTest : public MediaPlayerFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(lib.openOfflineDevice(48000, 2, dev), audio::AudioError::Ok);
        lib.offlineDevice(dev)->start();
        // Both lambdas capture this and read the members when they are called, so a test can
        // change soundFont after the player is built.
        auto output = [this] {
            return LibraryMediaDevice::Output { &lib, dev };
        };
        auto font = [this] {
            return soundFont;
        };
        // The old player goes here together with its fake devices, so devA and devB must not be
        // used in this class's tests. The new player needs its own hookUp() and formLoad(), since
        // the constructor ran them for the old one.
        player = std::make_unique<MediaPlayer>(show, cues,
                                               std::make_unique<LibraryMediaDevice>(output, font),
                                               std::make_unique<LibraryMediaDevice>(output, font));
        player->hookUp(cues.hooks());
        player->formLoad();
    }
    // The peak of the next `ms` rendered.
    float renderPeak(int ms)
    {
        // At 48000 Hz a millisecond has 48 frames of two samples each: 50 ms makes 2400 frames and
        // 4800 floats.
        std::vector<float> out(std::size_t(48 * ms) * 2);
        lib.offlineDevice(dev)->render(48 * ms, out.data());
        float peak = 0.f;
        for (float v : out)
            peak = std::max(peak, std::abs(v));
        return peak;
    }
    void attachFile(int cue, const QString &path)
    {
        select(cue);
        // Goes straight to processOpen(), so no file dialog has to be answered.
        player->processOpen(path, QFileInfo(path).fileName());
    }

    QTemporaryDir dir;
    audio::AudioLibrary lib;
    audio::DeviceId dev = 0;
    QString soundFont; // the default
};

TEST_F(MediaPlayerRenderTest, ASentWavSoundsAtOnceAndStopsAtItsEnd)
{
    const QString wav = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(runProgram("sox",
                           { "-n", "-r", "48000", "-c", "2", "-b", "16", wav, "synth", "0.5",
                             "sine", "1000", "gain", "-6" }));
    attachFile(1, wav);
    const MediaFileEvent &ev = show.mediaEvents[std::size_t(indexOf(1))];
    EXPECT_NEAR(ev.length, 500.0, 1.0);
    EXPECT_EQ(ev.autoplay, -1);
    EXPECT_EQ(renderPeak(50), 0.f); // attached, not played

    cues.cueadvance(); // GO does not fire it
    EXPECT_EQ(renderPeak(50), 0.f);
    cues.sendOnly(1);
    EXPECT_NEAR(renderPeak(200), 0.5f, 0.02f); // -6 dB
    // 200 of the tone's 500 ms have been played, so another 1000 ms runs well past the remaining
    // 300.
    renderPeak(1000);
    // The timer tick is called by hand; the player checks for the end of the file there.
    player->postimerTimer();
    EXPECT_FALSE(player->playflag1() || player->playflag2());
    EXPECT_EQ(player->display().fileplay, QStringLiteral("<No File Playing>"));
    EXPECT_EQ(renderPeak(50), 0.f);
}

TEST_F(MediaPlayerRenderTest, AMidiFileSoundsThroughTheSoundFontAndAMissingFontIsReported)
{
    const QString mid = dir.filePath(QStringLiteral("notes.mid"));
    // The note lasts 480 ticks, one beat at mido's default resolution. At MIDI's default of 120
    // beats a minute that is 500 ms, which the length read below has to exceed.
    const QString script
        = QStringLiteral("import mido,sys\n"
                         "f=mido.MidiFile(); t=mido.MidiTrack(); f.tracks.append(t)\n"
                         "t.append(mido.Message('program_change',program=0,time=0))\n"
                         "t.append(mido.Message('note_on',note=60,velocity=110,time=0))\n"
                         "t.append(mido.Message('note_off',note=60,velocity=0,time=480))\n"
                         "f.save(sys.argv[1])\n");
    // The system's Python, which the python3-mido package serves.
    ASSERT_TRUE(runProgram("/usr/bin/python3", { "-c", script, mid }));

    soundFont = dir.filePath(QStringLiteral("none.sf2"));
    attachFile(2, mid);
    // The failed attach stores nothing and uses up no index: the next attach gets 1.
    EXPECT_EQ(indexOf(2), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("sound font")));

    soundFont.clear();
    attachFile(2, mid);
    ASSERT_EQ(indexOf(2), 1);
    EXPECT_GT(show.mediaEvents[1].length, 500.0);
    cues.sendOnly(2);
    // A loose bound, since the level depends on the sound font; it only tells sound from silence.
    EXPECT_GT(renderPeak(400), 0.01f);
}

} // namespace
} // namespace kvx::test
