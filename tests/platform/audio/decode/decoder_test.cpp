/*
 * Makes short sine files at test time, opens each with openDecoder and checks the reported
 * figures, the decoded samples, seeking and the error codes. A table of formats drives the first
 * two tests, which share one set of files made once per suite and only read them. The error tests
 * use a temporary folder of their own, because they write broken files or damage good ones in
 * place. Reference samples come from one full decodeAll on the same decoder, so what a seek
 * delivers is compared with what straight playback gave.
 */
#include "audio_files.h"

#include "platform/audio/decode/decoder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <memory>

using namespace kvx::audio;
using namespace kvx::test;

namespace {

// One row is both the recipe for a test file and the figures the decoder must report for it. Rows
// are matched to the made files by index.
struct Format
{
    const char *name; // file name, also the trace label
    bool viaFfmpeg; // made by ffmpeg rather than sox
    QStringList args; // sox format arguments or ffmpeg codec arguments
    int rate;
    int channels;
    // Part of the expectation: a file that decodes correctly through another backend still fails
    // the test.
    DecoderBackend backend;
    const char *container;
    int bits;
    bool isFloat;
    int64_t lengthSlack; // frames the codec may add or drop (0: exact)
    // Largest sample difference after a seek. AAC's noise substitution draws from a
    // generator whose state depends on every frame decoded before, so a seek cannot
    // reproduce it bit for bit.
    float seekTolerance;
};

// clang-format off
const Format kFormats[] = {
    {"pcm16.wav", false, {"-b", "16"}, 48000, 2, DecoderBackend::Sndfile, "WAV", 16, false, 0, 0},
    {"pcm24.wav", false, {"-b", "24"}, 44100, 1, DecoderBackend::Sndfile, "WAV", 24, false, 0, 0},
    {"float.wav", false, {"-e", "floating-point", "-b", "32"}, 48000, 2, DecoderBackend::Sndfile,
     "WAV", 32, true, 0, 0},
    {"pcm16.aiff", false, {"-b", "16"}, 44100, 2, DecoderBackend::Sndfile, "AIFF", 16, false, 0, 0},
    {"pcm24.flac", false, {"-b", "24"}, 96000, 2, DecoderBackend::Sndfile, "FLAC", 24, false, 0, 0},
    {"vorbis.ogg", false, {}, 44100, 2, DecoderBackend::Ffmpeg, "OGG", 0, false, 0, 1e-4f},
    // LAME adds encoder delay and padding; gapless info removes most of it.
    {"layer3.mp3", false, {}, 44100, 2, DecoderBackend::Sndfile, "MP3", 0, false, 2 * 1152, 1e-4f},
    {"aac.m4a", true, {"-c:a", "aac", "-b:a", "128k"}, 48000, 2, DecoderBackend::Ffmpeg, "MP4", 0,
     false, 2048, 2e-3f},
    {"alac.m4a", true, {"-c:a", "alac", "-sample_fmt", "s16p"}, 44100, 2, DecoderBackend::Ffmpeg,
     "MP4", 16, false, 0, 0},
    {"aac.aac", true, {"-c:a", "aac", "-b:a", "128k"}, 44100, 1, DecoderBackend::Ffmpeg, "AAC", 0,
     false, 2048, 2e-3f},
    {"wma2.wma", true, {"-c:a", "wmav2", "-b:a", "128k"}, 44100, 2, DecoderBackend::Ffmpeg, "ASF",
     0, false, 4096, 1e-4f},
};
// clang-format on

constexpr double kSeconds = 2.0;

// The files are made once for the suite, since each one costs a run of an outside program. Tests
// here must leave them unchanged, as the next test opens the same paths.
class DecoderFormats : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_paths = new QStringList;
        // A file that could not be made still adds its empty path, so entry i of the list stays
        // the file of kFormats[i]. The failure is reported by the test that uses it, under that
        // format's name.
        for (const Format &f : kFormats) {
            const QString name = QString::fromLatin1(f.name);
            *s_paths << (f.viaFfmpeg
                             ? ffmpegTone(*s_dir, name, f.rate, f.channels, f.args, kSeconds)
                             : soxTone(*s_dir, name, f.rate, f.channels, f.args, kSeconds));
        }
    }
    static void TearDownTestSuite()
    {
        delete s_paths;
        delete s_dir;
    }
    static QString path(size_t i) { return s_paths->at(qsizetype(i)); }

    static QTemporaryDir *s_dir;
    static QStringList *s_paths;
};

QTemporaryDir *DecoderFormats::s_dir = nullptr;
QStringList *DecoderFormats::s_paths = nullptr;

} // namespace

TEST_F(DecoderFormats, EachFormatDecodesWithItsFiguresAndTone)
{
    for (size_t i = 0; i < std::size(kFormats); ++i) {
        const Format &f = kFormats[i];
        SCOPED_TRACE(f.name);
        ASSERT_FALSE(path(i).isEmpty()) << "could not make the test file";
        // Starts as an error, so the check for None below proves that a successful open writes the
        // code as well.
        DecodeError err = DecodeError::Damaged;
        auto d = openDecoder(path(i), &err);
        ASSERT_TRUE(d) << decodeErrorText(err).toStdString();
        EXPECT_EQ(err, DecodeError::None);
        const DecoderInfo &info = d->info();
        EXPECT_EQ(info.backend, f.backend);
        EXPECT_EQ(info.sampleRate, f.rate);
        EXPECT_EQ(info.channels, f.channels);
        EXPECT_EQ(info.bits, f.bits);
        EXPECT_EQ(info.isFloat, f.isFloat);
        EXPECT_EQ(info.container.toStdString(), f.container);
        EXPECT_EQ(info.isWav(), std::string(f.container) == "WAV");

        // For a 44100 Hz row this is 88200 frames. The MP3 row, with a slack of 2304, therefore
        // accepts 85896 to 90504, while a slack of 0 demands the exact count.
        const int64_t expected = int64_t(kSeconds * f.rate);
        EXPECT_NEAR(double(info.lengthFrames), double(expected), double(f.lengthSlack));
        const std::vector<float> all = decodeAll(*d);
        // Whatever the container claims, exactly that many frames come out.
        EXPECT_EQ(int64_t(all.size()) / f.channels, info.lengthFrames);
        EXPECT_EQ(d->position(), info.lengthFrames);
        EXPECT_EQ(d->damagedBlocks(), 0);
        for (int ch = 0; ch < f.channels; ++ch)
            EXPECT_NEAR(toneFrequency(all, f.channels, ch, f.rate), 1000.0, 1.0) << "ch " << ch;
        // Both tone makers have to give a sine of about half scale; 0.45 to 0.55 passes, which
        // leaves room for lossy codecs.
        EXPECT_NEAR(peak(all), 0.5f, 0.05f);
    }
}

// One decoder serves all targets in turn, so each seek starts from wherever the previous read
// stopped.
TEST_F(DecoderFormats, SeekLandsOnTheExactFrame)
{
    for (size_t i = 0; i < std::size(kFormats); ++i) {
        const Format &f = kFormats[i];
        SCOPED_TRACE(f.name);
        auto d = openDecoder(path(i));
        ASSERT_TRUE(d);
        const int ch = f.channels;
        const std::vector<float> all = decodeAll(*d);
        const int64_t len = d->info().lengthFrames;
        // Forward and backward, near the start, odd frames, short hops, the last frames.
        const int64_t targets[]
            = { len / 2, 1, 12345, 12346, 12346 + 3000, 4799, 0, len - 100, 30001, len };
        std::vector<float> got(size_t(2000 * ch));
        // Order matters: after 2000 frames from 12345 the decoder stands at 14345, so 12346 is a
        // step back of 1999 frames, and 15346 is then a hop of 1000 past the end of that read.
        // Near the end, len - 100 must give just 100 frames and len itself none.
        for (int64_t t : targets) {
            SCOPED_TRACE(t);
            ASSERT_TRUE(d->seek(t));
            EXPECT_EQ(d->position(), t);
            const int64_t n = d->read(got.data(), 2000);
            // Fatal on a mismatch, as the loop below uses n to index the reference samples.
            ASSERT_EQ(n, std::min<int64_t>(2000, len - t));
            float worst = 0;
            for (int64_t k = 0; k < n * ch; ++k)
                worst = std::max(worst, std::fabs(got[size_t(k)] - all[size_t(t * ch + k)]));
            EXPECT_LE(worst, f.seekTolerance);
        }
        // The end was accepted as a target above; one frame beyond it is refused.
        EXPECT_FALSE(d->seek(len + 1));
        EXPECT_FALSE(d->seek(-1));
    }
}

TEST(DecoderErrors, BadFilesGiveClearErrors)
{
    QTemporaryDir dir;
    const QString good = soxTone(dir, QStringLiteral("good.wav"), 48000, 2, { "-b", "16" }, 1.0);
    ASSERT_FALSE(good.isEmpty());
    const QByteArray bytes = [&] {
        QFile f(good);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The local QFile closes as the lambda returns, so the data is on disk before the path reaches
    // openDecoder.
    auto write = [&](const char *name, const QByteArray &data) {
        const QString p = dir.filePath(QString::fromLatin1(name));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return p;
    };

    struct Case
    {
        const char *label;
        QString path;
        DecodeError error;
    };
    // In a plain WAV the format tag sits at byte 20, after the 12-byte RIFF header and the 8-byte
    // head of the fmt chunk. Keeping 30 bytes thus cuts the file inside that chunk.
    const Case cases[] = {
        { "empty path", QString(), DecodeError::FileOpen },
        { "missing", dir.filePath(QStringLiteral("nope.wav")), DecodeError::FileOpen },
        { "folder", dir.path(), DecodeError::FileOpen },
        // Refused at once: opening it for reading must not wait for a writer.
        { "named pipe",
          [&] {
              const QString p = dir.filePath(QStringLiteral("pipe.wav"));
              return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0 ? p : QString();
          }(),
          DecodeError::FileOpen },
        { "empty file", write("empty.wav", QByteArray()), DecodeError::UnknownFormat },
        { "text renamed", write("text.wav", QByteArray("This is not audio at all.\n").repeated(40)),
          DecodeError::UnknownFormat },
        { "header cut short", write("header.wav", bytes.left(30)), DecodeError::Damaged },
        // A well-formed WAV whose format tag names a codec nobody here decodes.
        { "unknown codec", write("codec.wav", QByteArray(bytes).replace(20, 2, "\x34\x12")),
          DecodeError::Codec },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        DecodeError err = DecodeError::None;
        EXPECT_FALSE(openDecoder(c.path, &err));
        EXPECT_EQ(err, c.error) << decodeErrorText(err).toStdString();
    }
}

TEST(DecoderErrors, TruncatedDataPlaysWhatIsThere)
{
    QTemporaryDir dir;
    const QString good = soxTone(dir, QStringLiteral("good.wav"), 48000, 2, { "-b", "16" }, 1.0);
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A frame is 4 bytes (two channels of 16 bits), so one second takes 192000 bytes and the rest
    // is header.
    const qint64 header = f.size() - 48000 * 4;
    ASSERT_TRUE(f.resize(header + 1000 * 4 + 2)); // ends inside a frame
    f.close();

    auto d = openDecoder(good);
    ASSERT_TRUE(d);
    // The header still announces 48000 frames, but the length has to follow the data present. The
    // 2 spare bytes are half a frame and are dropped, leaving 1000 frames or 2000 floats.
    EXPECT_EQ(d->info().lengthFrames, 1000);
    EXPECT_EQ(decodeAll(*d).size(), 2000u);
    EXPECT_TRUE(d->seek(1000));
    EXPECT_FALSE(d->seek(1001));
}

TEST(DecoderErrors, CorruptDataInsideAFileDecodesWithoutCrashing)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        QStringList args;
    };
    const Case cases[] = { { "c.flac", { "-b", "16" } }, { "c.mp3", {} } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = soxTone(dir, QString::fromLatin1(c.name), 44100, 2, c.args, 2.0);
        ASSERT_FALSE(path.isEmpty());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        // Scribble over a stretch in the middle of the audio data.
        ASSERT_TRUE(f.seek(size / 2));
        QByteArray junk(int(size / 10), '\0');
        // A fixed pattern keeps each run the same: the bytes go 0, 239, 222 and so on, and as the
        // factor is odd all 256 values appear before it repeats.
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 7919) & 0xff);
        f.write(junk);
        f.close();

        auto d = openDecoder(path);
        // The damage starts halfway through the file, so the headers are intact and opening must
        // still succeed.
        ASSERT_TRUE(d);
        const std::vector<float> all = decodeAll(*d);
        // However the damage is handled, positions stay honest.
        if (d->info().lengthFrames >= 0) {
            // A negative length offers no count to compare with, so this check is left out then.
            EXPECT_EQ(int64_t(all.size()) / 2, d->info().lengthFrames);
        }
        // Having decoded through the damage, the decoder must still be able to return to the
        // start.
        EXPECT_TRUE(d->seek(0));
    }
}
