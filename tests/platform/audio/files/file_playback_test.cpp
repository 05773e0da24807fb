// Playback of files made by sox on the offline device: resampled files keep file
// positions, a file plays to its end, and a stream played before its read-ahead is
// filled starts from its first frame. (A program of its own: it forks sox, which
// ThreadSanitizer cannot follow, so it stays out of the TSan runs.)
#include "../audio_test_util.h"
#include "../offline_fixture.h"
#include "sox_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace kvx::audio;
using kvx::audio::test::OfflinePlayback;
using kvx::audio::test::peak;
using kvx::audio::test::postFrame;

TEST_F(OfflinePlayback, FileAtAnotherRateIsResampledAndKeepsFilePositions)
{
    const QString wav = kvx::audio::test::soxMade("t44.wav");
    if (wav.isEmpty())
        GTEST_SKIP() << "sox not installed";
    Handle h = 0;
    ASSERT_EQ(lib.createFileStream(wav, dev, h, 0, true, 2000), AudioError::Ok);
    StreamInfo info;
    lib.info(h, info);
    EXPECT_EQ(info.sampleRate, 48000);
    EXPECT_EQ(info.lengthFrames, 44100);
    // A sync in file frames fires where that part of the file plays.
    SyncHandle s = 0;
    ASSERT_EQ(lib.setSync(h, SyncType::Position, 22050, SyncFlag::MixTime, postFrame, 0, s),
              AudioError::Ok);
    lib.play(h);
    int64_t firedAt = -1;
    for (int64_t start = 0; start < 60000; start += 256) {
        off->render(256);
        lib.processEvents([&](const UiEvent &) { firedAt = start; });
    }
    EXPECT_NEAR(double(firedAt), 24000.0, 256.0);
    int64_t pos = 0;
    lib.position(h, pos);
    EXPECT_EQ(pos, 44100);
    EXPECT_EQ(lib.state(h), ActiveState::Stopped);
}

TEST_F(OfflinePlayback, SoxFilePlaysToItsEndAndStops)
{
    const QString wav = kvx::audio::test::soxMade("t48.wav");
    if (wav.isEmpty())
        GTEST_SKIP() << "sox not installed";
    // The whole file fits the read-ahead, so the feeder has seen its end before play.
    Handle h = 0;
    ASSERT_EQ(lib.createFileStream(wav, dev, h, 0, true, 2000), AudioError::Ok);
    int64_t len = 0;
    lib.length(h, len);
    ASSERT_EQ(len, 48000);
    SyncHandle endSync = 0;
    ASSERT_EQ(lib.setSync(h, SyncType::End, 0, 0, postFrame, 0, endSync), AudioError::Ok);
    ASSERT_EQ(lib.play(h), AudioError::Ok);

    const auto out = render(60000);
    int last = -1;
    for (int i = 0; i < 60000; ++i)
        if (out[size_t(2 * i)] != 0.f || out[size_t(2 * i + 1)] != 0.f)
            last = i;
    EXPECT_EQ(last, 47999);
    EXPECT_GT(peak(out, 2, 0, 0, 48000), 0.5f);
    EXPECT_EQ(lib.state(h), ActiveState::Stopped);
    int ends = 0;
    lib.processEvents([&](const UiEvent &e) { ends += e.kind == kFirstUserEvent; });
    EXPECT_EQ(ends, 1);
}

TEST_F(OfflinePlayback, AnUnpreparedFileStartsFromItsFirstFrameOnceItsDataIsThere)
{
    // A constant level: the first frame that sounds must carry the file's first sample.
    const QString wav = kvx::audio::test::soxMade("dc.wav");
    if (wav.isEmpty())
        GTEST_SKIP() << "sox not installed";
    Handle h = 0;
    // As GO does it: no waiting for the read-ahead.
    ASSERT_EQ(lib.createFileStream(wav, dev, h, 0, false), AudioError::Ok);
    ASSERT_EQ(lib.play(h), AudioError::Ok);
    std::vector<float> block(2 * 256);
    int silentBlocks = 0;
    for (; silentBlocks < 5000; ++silentBlocks) {
        off->render(256, block.data());
        if (block[0] != 0.f)
            break;
        ASSERT_EQ(peak(block, 2, 0, 0, 256), 0.f) << "sound began inside a block";
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // real time passing
    }
    ASSERT_LT(silentBlocks, 5000) << "never started";
    int64_t pos = 0;
    lib.position(h, pos);
    EXPECT_EQ(pos, 256); // nothing of the file was skipped while waiting
    int64_t played = 256;
    for (int i = 0; i < 400 && lib.state(h) == ActiveState::Playing; ++i) {
        off->render(256, block.data());
        lib.prepare(h, 1000);
        for (int f = 0; f < 256; ++f)
            played += block[size_t(2 * f)] != 0.f;
    }
    EXPECT_EQ(played, 48000);
}
