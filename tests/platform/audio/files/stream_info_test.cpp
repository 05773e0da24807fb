// Stream info of files and memory sources: both rates, the stored format, and lengths
// that convert to seconds in the file's own frames whatever rate the stream plays at.
#include "../audio_test_util.h"
#include "sox_files.h"

#include "platform/audio/audio_library.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace kvx::audio;

namespace {

// Opens files and memory sources through AudioLibrary and checks what info() and the frame/second
// conversions report. The file test runs a table of cases, each on a 48 kHz offline device and
// again on no device, so that the playing rate and the file's rate differ in some passes and agree
// in others. Lengths and conversions are held to the file's rate in both.
struct FileCase
{
    const char *name;
    int fileRate;
    int bits;
    bool isFloat;
    const char *container;
};

} // namespace

TEST(StreamInfo, FilesReportTheirOwnRateFormatAndLengthInSeconds)
{
    // Only the first file decides on a skip; once it could be made, an empty path for a later one
    // fails the test.
    if (test::soxMade("info16.wav").isEmpty())
        GTEST_SKIP() << "sox not installed";
    const FileCase cases[] = {
        { "info16.wav", 44100, 16, false, "WAV" },
        { "info32f.wav", 48000, 32, true, "WAV" },
        { "info24.flac", 96000, 24, false, "FLAC" },
    };
    AudioLibrary lib;
    DeviceId dev = 0;
    ASSERT_EQ(lib.openOfflineDevice(48000, 2, dev), AudioError::Ok);
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = test::soxMade(c.name);
        ASSERT_FALSE(path.isEmpty());
        // On the 48 kHz device the stream is resampled; on device 0 it keeps its rate.
        for (DeviceId on : { dev, kNoSoundDevice }) {
            Handle h = 0;
            ASSERT_EQ(lib.createFileStream(path, on, h), AudioError::Ok);
            StreamInfo info;
            ASSERT_EQ(lib.info(h, info), AudioError::Ok);
            EXPECT_EQ(info.sampleRate, on == dev ? 48000 : c.fileRate);
            EXPECT_EQ(info.fileRate, c.fileRate);
            // Counted in file frames: the 44100 Hz file gives 88200 on the 48 kHz device too, not
            // 96000.
            EXPECT_EQ(info.lengthFrames, 2 * c.fileRate);
            EXPECT_DOUBLE_EQ(info.lengthSeconds, 2.0);
            EXPECT_EQ(info.bits, c.bits);
            EXPECT_EQ(info.isFloat, c.isFloat);
            EXPECT_EQ(info.container, c.container);
            double s = 0;
            ASSERT_EQ(lib.framesToSeconds(h, c.fileRate / 2, s), AudioError::Ok);
            EXPECT_DOUBLE_EQ(s, 0.5);
            int64_t f = 0;
            ASSERT_EQ(lib.secondsToFrames(h, 1.5, f), AudioError::Ok);
            // Multiplied before halving, so the integer result stays exact: 44100 * 3 / 2 = 66150.
            EXPECT_EQ(f, int64_t(c.fileRate) * 3 / 2);
            // A split reports what its source holds.
            if (on == kNoSoundDevice) {
                Handle split = 0;
                ASSERT_EQ(lib.createSplit(h, kNoSoundDevice, split), AudioError::Ok);
                StreamInfo si;
                ASSERT_EQ(lib.info(split, si), AudioError::Ok);
                EXPECT_EQ(si.fileRate, c.fileRate);
                EXPECT_DOUBLE_EQ(si.lengthSeconds, 2.0);
                EXPECT_EQ(si.container, c.container);
            }
            // Frees the split made from this stream as well, so its handle needs no call of its
            // own.
            lib.freeStream(h);
        }
    }
}

TEST(StreamInfo, MemorySourcesAndMixersAreFloatAtTheirRate)
{
    AudioLibrary lib;
    Handle h = 0, mixer = 0;
    ASSERT_EQ(lib.createStream(test::sineSource(22050, 2, 1000, 1.f, 44100), kNoSoundDevice, h),
              AudioError::Ok);
    ASSERT_EQ(lib.createMixer(44100, 2, 0, kNoSoundDevice, mixer), AudioError::Ok);
    StreamInfo info;
    ASSERT_EQ(lib.info(h, info), AudioError::Ok);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.fileRate, 44100);
    // 22050 frames at 44100 Hz.
    EXPECT_DOUBLE_EQ(info.lengthSeconds, 0.5);
    EXPECT_TRUE(info.isFloat);
    EXPECT_EQ(info.bits, 32);
    EXPECT_TRUE(info.container.empty());
    // The struct still holds the memory source's values, so the -1 lengths below must come from
    // this call.
    ASSERT_EQ(lib.info(mixer, info), AudioError::Ok);
    EXPECT_TRUE(info.isMixer);
    EXPECT_EQ(info.lengthFrames, -1);
    EXPECT_EQ(info.lengthSeconds, -1.0);
    double s = 0;
    // Handle 0 names no stream, so the conversion is refused with an error.
    EXPECT_EQ(lib.framesToSeconds(0, 1, s), AudioError::Handle);
}
