// Loops on file streams through the handle API: the loop section is kept ready in the
// read-ahead, so every wrap made by a sync plays on at once, on WAV and FLAC files made
// by sox, on the stream itself and through a split of it.
#include "../audio_test_util.h"
#include "sox_files.h"

#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"
#include "platform/audio/sync_context.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>

using namespace kvx::audio;

namespace {

constexpr int kRate = 48000;
constexpr int64_t kLoopStart = 24000; // a 1 s loop from 0.5 s
constexpr int64_t kLoopEnd = 72000;
constexpr int kPlays = 3;

std::vector<float> decodeWithSndfile(const QString &path)
{
    SF_INFO info {};
    SNDFILE *f = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (!f)
        return {};
    std::vector<float> v(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(f, v.data(), info.frames);
    sf_close(f);
    return v;
}

struct Loop
{
    std::atomic<int> wraps { 0 };
};

void wrap(SyncContext &c, uint64_t user)
{
    auto *loop = reinterpret_cast<Loop *>(user);
    c.setPosition(kLoopStart);
    if (loop->wraps.fetch_add(1) + 2 >= kPlays)
        c.removeSelf();
}

struct LoopCase
{
    const char *file;
    bool viaSplit;
};

} // namespace

TEST(FileLoops, LoopSectionsMakeEveryWrapSeamless)
{
    if (test::soxMade("loop.wav").isEmpty())
        GTEST_SKIP() << "sox not installed";
    // 3 s sweeps at 48 kHz, 16 and 24 bits.
    const LoopCase cases[] = {
        { "loop.wav", false },
        { "loop.flac", false },
        { "split.flac", true },
    };
    for (const LoopCase &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = test::soxMade(c.file);
        ASSERT_FALSE(path.isEmpty());
        const std::vector<float> ref = decodeWithSndfile(path);
        ASSERT_EQ(ref.size(), size_t(3 * kRate * 2));

        AudioLibrary lib;
        DeviceId dev = 0;
        ASSERT_EQ(lib.openOfflineDevice(kRate, 2, dev), AudioError::Ok);
        OfflineDevice *off = lib.offlineDevice(dev);
        off->start();
        Handle stream = 0, player = 0;
        ASSERT_EQ(lib.createFileStream(path, c.viaSplit ? kNoSoundDevice : dev, stream),
                  AudioError::Ok);
        player = stream;
        if (c.viaSplit) {
            ASSERT_EQ(lib.createSplit(stream, dev, player), AudioError::Ok);
        }
        // Set through the handle that plays; a split hands it to its decode stream.
        ASSERT_EQ(lib.setLoopSection(player, 1, kLoopStart), AudioError::Ok);
        Loop loop;
        SyncHandle sync = 0;
        ASSERT_EQ(lib.setSync(stream, SyncType::Position, kLoopEnd, SyncFlag::MixTime, wrap,
                              reinterpret_cast<uint64_t>(&loop), sync),
                  AudioError::Ok);
        ASSERT_TRUE(lib.prepare(player, 5000));
        ASSERT_EQ(lib.play(player), AudioError::Ok);

        const int64_t total = 3 * kRate + (kPlays - 1) * (kLoopEnd - kLoopStart);
        std::vector<float> out(size_t(total + kRate / 10) * 2);
        for (int64_t done = 0; done < int64_t(out.size() / 2); done += 256) {
            off->render(std::min<int64_t>(256, int64_t(out.size() / 2) - done),
                        out.data() + done * 2);
            // The feeder keeps up with real time; offline we give it that time.
            lib.prepare(player, 1000);
        }
        EXPECT_EQ(loop.wraps.load(), kPlays - 1);

        std::vector<float> expected(ref.begin(), ref.begin() + kLoopEnd * 2);
        for (int p = 1; p < kPlays; ++p)
            expected.insert(expected.end(), ref.begin() + kLoopStart * 2,
                            ref.begin() + kLoopEnd * 2);
        expected.insert(expected.end(), ref.begin() + kLoopEnd * 2, ref.end());
        ASSERT_EQ(int64_t(expected.size()), total * 2);
        int64_t firstDiff = -1;
        for (int64_t i = 0; i < total * 2 && firstDiff < 0; ++i) {
            if (out[size_t(i)] != expected[size_t(i)])
                firstDiff = i / 2;
        }
        EXPECT_EQ(firstDiff, -1) << "output departs from the file at frame " << firstDiff;
        EXPECT_EQ(test::peak(out, 2, 0, int(total), int(out.size() / 2)), 0.f)
            << "played past the expected length";
        EXPECT_EQ(lib.state(player), ActiveState::Stopped);
        StreamInfo info;
        lib.info(stream, info);
        EXPECT_EQ(info.underruns, 0u);
    }
}
