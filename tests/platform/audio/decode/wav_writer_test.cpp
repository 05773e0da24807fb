/*
 * Writes WAV files with WavWriter and reads them back through libsndfile itself, so header and
 * samples are judged by a separate reader. A file is opened, written in one or more blocks and
 * closed before it is read; discard takes the place of close when the file should not remain.
 * Clipping and refused opens are covered as well.
 */
#include "platform/audio/decode/wav_writer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <vector>

using namespace kvx::audio;

namespace {

struct ReadBack
{
    // Must be zeroed: libsndfile wants the format field to be 0 when it opens an ordinary file for
    // reading.
    SF_INFO info{};
    std::vector<float> data;
};

ReadBack readBack(const QString &path)
{
    ReadBack r;
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &r.info);
    // A file that cannot be opened comes back with no data, and the callers' size checks then
    // fail.
    if (!f)
        return r;
    r.data.resize(size_t(r.info.frames * r.info.channels));
    sf_readf_float(f, r.data.data(), r.info.frames);
    sf_close(f);
    return r;
}

// Really a sine, peaking at 0.9 so that no format clips it. Each channel is shifted by one radian,
// which makes swapped channels show up.
std::vector<float> ramp(int frames, int channels)
{
    std::vector<float> v(size_t(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            v[size_t(i * channels + c)] = 0.9f * std::sin(0.01f * float(i) + float(c));
    return v;
}

} // namespace

TEST(WavWriter, WritesEachFormatAndReadsBackTheSameSamples)
{
    struct Case
    {
        WavSampleFormat format;
        int subtype;
        // The largest error allowed per sample: one step of the format for 16 and 24 bits, a small
        // rounding margin for 32-bit integers, and none for float, which must come back exactly.
        float tolerance;
    };
    const Case cases[] = {
        {WavSampleFormat::Pcm16, SF_FORMAT_PCM_16, 1.0f / 32768},
        {WavSampleFormat::Pcm24, SF_FORMAT_PCM_24, 1.0f / 8388608},
        {WavSampleFormat::Pcm32, SF_FORMAT_PCM_32, 1e-6f},
        {WavSampleFormat::Float32, SF_FORMAT_FLOAT, 0.0f},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.subtype);
        const QString path = dir.filePath(QStringLiteral("out%1.wav").arg(c.subtype));
        const auto frames = ramp(1000, 2);
        WavWriter w;
        ASSERT_TRUE(w.open(path, 48000, 2, c.format));
        // Several blocks, as a renderer delivers them.
        ASSERT_TRUE(w.write(frames.data(), 300));
        // The offset counts samples while the length counts frames: 300 stereo frames are 600
        // floats, and 300 + 700 makes the 1000 expected below.
        ASSERT_TRUE(w.write(frames.data() + 600, 700));
        EXPECT_EQ(w.framesWritten(), 1000);
        ASSERT_TRUE(w.close());

        const ReadBack r = readBack(path);
        EXPECT_EQ(r.info.format, SF_FORMAT_WAV | c.subtype);
        EXPECT_EQ(r.info.samplerate, 48000);
        EXPECT_EQ(r.info.channels, 2);
        // Stops the test here on a wrong length, since the loop below indexes the read data by the
        // size of the input.
        ASSERT_EQ(r.info.frames, 1000);
        for (size_t i = 0; i < frames.size(); ++i)
            ASSERT_NEAR(r.data[i], frames[i], c.tolerance) << i;
    }
}

TEST(WavWriter, PcmClipsOverloadInsteadOfWrapping)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.wav"));
    WavWriter w;
    ASSERT_TRUE(w.open(path, 44100, 1, WavSampleFormat::Pcm16));
    // Wrapped into 16 bits, 1.5 would come out near -0.5, so the checks on sign and size tell
    // clipping from wrapping.
    const float loud[] = {1.5f, -1.5f, 0.5f};
    ASSERT_TRUE(w.write(loud, 3));
    ASSERT_TRUE(w.close());
    const ReadBack r = readBack(path);
    ASSERT_EQ(r.data.size(), 3u);
    EXPECT_GT(r.data[0], 0.999f);
    EXPECT_LT(r.data[1], -0.999f);
    EXPECT_NEAR(r.data[2], 0.5f, 1e-4f);
}

TEST(WavWriter, FailuresAreReportedNotIgnored)
{
    QTemporaryDir dir;
    WavWriter w;
    EXPECT_FALSE(w.open(dir.filePath(QStringLiteral("no/such/folder/x.wav")), 48000, 2,
                        WavSampleFormat::Pcm16));
    EXPECT_FALSE(w.errorString().isEmpty());
    EXPECT_FALSE(w.write(nullptr, 1));
    // The folder exists this time, so it is the sample rate of 0 that is refused. The same writer
    // then opens a good file, so failed opens must leave it usable.
    EXPECT_FALSE(w.open(dir.filePath(QStringLiteral("x.wav")), 0, 2, WavSampleFormat::Pcm16));

    // A discarded file is gone (a cancelled conversion leaves nothing behind).
    const QString path = dir.filePath(QStringLiteral("cancel.wav"));
    ASSERT_TRUE(w.open(path, 48000, 2, WavSampleFormat::Float32));
    const float z[4] = {};
    ASSERT_TRUE(w.write(z, 2));
    w.discard();
    EXPECT_FALSE(QFile::exists(path));
}
