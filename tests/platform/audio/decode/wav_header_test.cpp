// The WAV header read that spares the media check a decoder per file: on every layout it
// answers for, it says what the decoder says; anything else it leaves to the decoder.
#include "platform/audio/decode/decoder.h"
#include "platform/audio/decode/wav_header.h"

#include "audio_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace kvx::test {
namespace {

// Writes the lowest byte first, as RIFF fields are stored: le(4000, 2) gives A0 0F. Bits above the
// requested bytes are dropped.
QByteArray le(uint32_t v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// A nonzero claimed size goes into the header in place of the real one, which lets a case lie
// about its length; 0 means the body's own size. No pad byte follows an odd body, so a caller that
// wants one appends it. The id must have four characters, hence the space in "fmt ".
QByteArray chunk(const char *id, const QByteArray &body, uint32_t claimed = 0)
{
    return QByteArray(id, 4) + le(claimed ? claimed : uint32_t(body.size()), 4) + body;
}

// Derives the block align and byte rate from the other fields: 2 channels of 16 bits give 4 bytes
// a frame and 192000 bytes a second at 48000. Anything past the 16 basic bytes is zeros, so an
// extensible header made here carries no real sub-format.
QByteArray fmt(int tag, int channels, int rate, int bits, int fmtBytes = 16)
{
    const int block = channels * bits / 8;
    QByteArray b = le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * block, 4) + le(block, 2)
        + le(bits, 2);
    b.append(QByteArray(fmtBytes - 16, '\0'));
    return chunk("fmt ", b);
}

// The RIFF size counts "WAVE" and the chunks but not the 8 bytes before them, hence the 4.
QByteArray riff(const QByteArray &chunks)
{
    return "RIFF" + le(uint32_t(4 + chunks.size()), 4) + "WAVE" + chunks;
}

// The bytes repeat only every 251, a prime, so the pattern does not line up with the frame sizes
// used here.
QByteArray frames(int count, int blockAlign)
{
    QByteArray b;
    for (int i = 0; i < count * blockAlign; ++i)
        b.append(char(i * 37 % 251)); // not silence, so no reader takes a shortcut
    return b;
}

TEST(WavHeader, AnswersAsTheDecoderDoesOrNotAtAll)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *what;
        QByteArray file;
        // When false, the case checks only that no facts are given; the decoder is not opened for
        // that file.
        bool answers; // the header read gives the facts itself
    };
    const QByteArray data16 = chunk("data", frames(1000, 4));
    // The sizes decide several cases. "Data not a whole frame" has 42 bytes at 4 a frame: 10
    // frames and 2 bytes over. "Data longer than the file" claims 4000 bytes but holds 400. The
    // long chunk puts fmt at byte 1220, far from the start. The odd chunk has 3 bytes and the pad
    // byte RIFF asks for; an odd length is declined there, before the data, yet the 999 data bytes
    // of the 8-bit case are answered.
    const Case cases[] = {
        { "16-bit stereo", riff(fmt(1, 2, 48000, 16) + data16), true },
        { "8-bit mono", riff(fmt(1, 1, 22050, 8) + chunk("data", frames(999, 1))), true },
        { "24-bit mono", riff(fmt(1, 1, 44100, 24) + chunk("data", frames(500, 3))), true },
        { "32-bit integer", riff(fmt(1, 2, 96000, 32) + chunk("data", frames(300, 8))), true },
        { "float", riff(fmt(3, 2, 48000, 32) + chunk("data", frames(300, 8))), true },
        { "double", riff(fmt(3, 1, 48000, 64) + chunk("data", frames(300, 8))), true },
        { "fmt of 18 bytes", riff(fmt(1, 2, 48000, 16, 18) + data16), true },
        { "a LIST chunk first",
          riff(fmt(1, 2, 48000, 16) + chunk("LIST", QByteArray(26, 'i')) + data16), true },
        { "a long chunk first (a second read)",
          riff(chunk("bext", QByteArray(1200, 'b')) + fmt(1, 2, 48000, 16) + data16), true },
        { "a chunk after the data", riff(fmt(1, 2, 48000, 16) + data16 + chunk("LIST", "abcd")),
          true },
        { "data not a whole frame",
          riff(fmt(1, 2, 48000, 16) + chunk("data", frames(10, 4) + "xy")), true },
        { "data longer than the file",
          riff(fmt(1, 2, 48000, 16) + chunk("data", frames(100, 4), 4000)), false },
        { "empty data", riff(fmt(1, 2, 48000, 16) + chunk("data", {})), false },
        { "an odd chunk first",
          riff(fmt(1, 2, 48000, 16) + chunk("junk", "abc") + QByteArray(1, '\0') + data16), false },
        { "extensible", riff(fmt(0xFFFE, 2, 48000, 16, 40) + data16), false },
        { "three channels", riff(fmt(1, 3, 48000, 16) + chunk("data", frames(100, 6))), false },
        { "data before fmt", riff(data16 + fmt(1, 2, 48000, 16)), false },
        { "a-law", riff(fmt(6, 1, 8000, 8) + chunk("data", frames(800, 1))), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The label doubles as the file name, so labels must differ and contain no slash.
        const QString path = dir.filePath(QString::fromLatin1(c.what) + ".wav");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file);
        // QFile buffers its writes; without the close the look could find a shorter file.
        f.close();
        const audio::FileLook look = audio::lookAtAudioFile(path);
        EXPECT_TRUE(look.stamp.regular);
        EXPECT_EQ(look.stamp.size, c.file.size());
        EXPECT_EQ(look.wav.has_value(), c.answers);
        if (!look.wav)
            continue;
        audio::DecodeError error = audio::DecodeError::None;
        const auto decoder = audio::openDecoder(path, &error);
        ASSERT_TRUE(decoder) << int(error);
        const audio::DecoderInfo &d = decoder->info();
        EXPECT_EQ(look.wav->sampleRate, d.sampleRate);
        EXPECT_EQ(look.wav->channels, d.channels);
        EXPECT_EQ(look.wav->bits, d.bits);
        EXPECT_EQ(look.wav->isFloat, d.isFloat);
        EXPECT_EQ(look.wav->frames, d.lengthFrames);
    }
}

// What sox writes, and what is not a WAV at all.
TEST(WavHeader, FilesOfOtherMakers)
{
    QTemporaryDir dir;
    const QString tone = soxTone(dir, "tone.wav", 44100, 2, { "-b", "16" }, 0.25);
    const QString flac = soxTone(dir, "tone.flac", 44100, 2, { "-b", "16" }, 0.25);
    // An empty path means the tone could not be made, so the test is skipped rather than failed.
    if (tone.isEmpty() || flac.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    const audio::FileLook wav = audio::lookAtAudioFile(tone);
    ASSERT_TRUE(wav.wav);
    // A quarter of a second at 44100 is 11025 frames.
    EXPECT_EQ(wav.wav->frames, 11025);
    EXPECT_EQ(wav.wav->sampleRate, 44100);
    EXPECT_FALSE(audio::lookAtAudioFile(flac).wav);
    const audio::FileLook missing = audio::lookAtAudioFile(dir.filePath("none.wav"));
    EXPECT_FALSE(missing.stamp.exists);
    EXPECT_FALSE(missing.wav);
    const audio::FileLook folder = audio::lookAtAudioFile(dir.path());
    EXPECT_TRUE(folder.stamp.exists);
    // A folder exists without being a regular file, so a caller has to look at both flags.
    EXPECT_FALSE(folder.stamp.regular);
}

} // namespace
} // namespace kvx::test
