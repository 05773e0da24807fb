// File streams mixed straight out of their read-ahead, frame by frame on the offline device:
// ramp files whose samples name their frame, played across many wraps of a small ring,
// sought near and far, looped by syncs, starved by a held feeder, stopped mid-block, on the
// device itself, through a bus (two players mixed in one pass) and through a matrix split.
#include "offline_fixture.h"

#include "platform/audio/decode/file_feeder.h"
#include "platform/audio/decode/wav_writer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

using namespace kvx::audio;

namespace {

constexpr int kRate = 48000;
constexpr int kWait = 10000; // ms; only reached when the feeder is stuck
constexpr int kRingMs = 100; // the smallest ring: 16384 frames, so it wraps often
constexpr int64_t kRing = 16384;
constexpr int64_t kFrames = 5 * kRing + 1037; // ends mid-block

float rampSample(int64_t frame)
{
    return float(frame + 1) / float(1 << 20);
}
int64_t rampFrame(float v)
{
    return std::llround(double(v) * (1 << 20)) - 1; // -1: silence
}

// A ramp on the left, the right or both sides.
QString writeRamp(const QTemporaryDir &dir, const QString &name, bool left, bool right)
{
    std::vector<float> v(size_t(kFrames) * 2);
    for (int64_t i = 0; i < kFrames; ++i) {
        v[size_t(2 * i)] = left ? rampSample(i) : 0.f;
        v[size_t(2 * i + 1)] = right ? rampSample(i) : 0.f;
    }
    const QString path = dir.filePath(name);
    WavWriter w;
    if (!w.open(path, kRate, 2, WavSampleFormat::Float32) || !w.write(v.data(), kFrames)
        || !w.close())
        return {};
    return path;
}

// Holds the feeder thread until released: rings are read dry meanwhile.
struct FeederHold final : FeedTask
{
    std::atomic<bool> entered { false };
    std::atomic<bool> release { false };
    bool feedUrgent() override
    {
        if (release.load())
            return false;
        entered.store(true);
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
    }
    bool feed() override { return false; }
};

enum class Route {
    Device, // the stream plays on the device
    BusPair, // two streams in a bus bound to the device: one on each side, mixed in one pass
    Split, // a split of the stream in a bus, through its matrix
};

const char *routeName(Route r)
{
    return r == Route::Device ? "device" : r == Route::BusPair ? "bus pair" : "split";
}

class FileStreamsMixed : public test::OfflinePlayback
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_both = writeRamp(*s_dir, QStringLiteral("both.wav"), true, true);
        s_left = writeRamp(*s_dir, QStringLiteral("left.wav"), true, false);
        s_right = writeRamp(*s_dir, QStringLiteral("right.wav"), false, true);
    }
    static void TearDownTestSuite() { delete s_dir; }

    // The streams the scenario moves (their decode streams) and what plays them.
    void make(Route route)
    {
        m_route = route;
        if (route == Route::Device) {
            decodes.push_back(file(s_both, dev));
            played = decodes;
            return;
        }
        Handle bus = 0;
        ASSERT_EQ(lib.createMixer(kRate, 2, MixerFlag::NonStop, kNoSoundDevice, bus),
                  AudioError::Ok);
        ASSERT_EQ(lib.bindOutput(dev, 0, bus), AudioError::Ok);
        for (const QString &path :
             route == Route::BusPair ? std::vector { s_left, s_right } : std::vector { s_both }) {
            const Handle h = file(path, kNoSoundDevice);
            decodes.push_back(h);
            Handle heard = h;
            if (route == Route::Split) {
                ASSERT_EQ(lib.createSplit(h, kNoSoundDevice, heard), AudioError::Ok);
                ASSERT_EQ(lib.mixerAdd(bus, heard, MixFlag::Matrix), AudioError::Ok);
                ASSERT_EQ(lib.setMatrix(heard, { 1.f, 0.f, 0.f, 1.f }), AudioError::Ok);
            } else {
                ASSERT_EQ(lib.mixerAdd(bus, h, 0), AudioError::Ok);
            }
            played.push_back(heard);
        }
    }
    // Ready for the next case.
    void reset()
    {
        lib.freeAllStreams();
        decodes.clear();
        played.clear();
        out.clear();
        blocks.clear();
        m_underrunsBefore = lib.readAheadUnderruns();
    }
    uint64_t underruns() const { return lib.readAheadUnderruns() - m_underrunsBefore; }
    Handle file(const QString &path, DeviceId on)
    {
        Handle h = 0;
        EXPECT_EQ(lib.createFileStream(path, on, h, kRate, true, kRingMs), AudioError::Ok);
        return h;
    }
    void play()
    {
        for (Handle h : played) {
            ASSERT_TRUE(lib.prepare(h, kWait));
            if (m_route == Route::Device)
                ASSERT_EQ(lib.play(h), AudioError::Ok);
        }
    }
    // Renders `frames` in blocks of uneven sizes; after each the feeder is given the time it
    // has in real time, unless `starve`.
    void render(int64_t frames, bool starve = false)
    {
        static constexpr int64_t kSizes[] = { 256, 100, 37, 256, 211 };
        for (int64_t done = 0; done < frames;) {
            const int64_t n = std::min(kSizes[m_block++ % 5], frames - done);
            std::vector<float> v(size_t(n) * 2);
            off->render(n, v.data());
            blocks.push_back(int64_t(out.size() / 2));
            out.insert(out.end(), v.begin(), v.end());
            done += n;
            if (!starve)
                for (Handle h : played)
                    lib.prepare(h, kWait);
        }
    }
    // The file frames heard on side `c` (-1 for silence), one per output frame.
    std::vector<int64_t> heard(int c) const
    {
        std::vector<int64_t> f(out.size() / 2);
        for (size_t i = 0; i < f.size(); ++i)
            f[i] = rampFrame(out[2 * i + size_t(c)]);
        return f;
    }
    // Checks both sides: every output frame is `expected` (silence allowed where `gaps`).
    void expectHeard(const std::vector<int64_t> &expected, bool gaps = false) const
    {
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(c ? "right" : "left");
            std::vector<int64_t> got = heard(c);
            if (gaps)
                got.erase(std::remove(got.begin(), got.end(), -1), got.end());
            while (!got.empty() && got.back() == -1)
                got.pop_back();
            ASSERT_EQ(got.size(), expected.size());
            for (size_t i = 0; i < got.size(); ++i)
                ASSERT_EQ(got[i], expected[i]) << "at output frame " << i;
        }
    }
    // Blocks with silence on side `c` before its last frame heard.
    int64_t blocksWithGaps(int c) const
    {
        const std::vector<int64_t> side = heard(c);
        const auto last
            = std::find_if(side.rbegin(), side.rend(), [](int64_t f) { return f >= 0; });
        const int64_t end = int64_t(side.rend() - last);
        int64_t n = 0;
        for (size_t b = 0; b < blocks.size() && blocks[b] < end; ++b) {
            const int64_t to = b + 1 < blocks.size() ? std::min(blocks[b + 1], end) : end;
            n += std::count(side.begin() + long(blocks[b]), side.begin() + long(to), -1) > 0;
        }
        return n;
    }
    static std::vector<int64_t> frames(int64_t from, int64_t to)
    {
        std::vector<int64_t> v;
        for (int64_t f = from; f < to; ++f)
            v.push_back(f);
        return v;
    }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline QString s_both, s_left, s_right;
    Route m_route = Route::Device;
    std::vector<Handle> decodes, played;
    std::vector<float> out;
    std::vector<int64_t> blocks; // the output frame each block began at
    int m_block = 0;
    uint64_t m_underrunsBefore = 0;
};

constexpr Route kRoutes[] = { Route::Device, Route::BusPair, Route::Split };

void stopHere(SyncContext &c, uint64_t)
{
    c.stop();
}

struct Wrap
{
    int64_t to = 0;
    std::atomic<int> left { 0 };
};
void wrapBack(SyncContext &c, uint64_t user)
{
    auto *w = reinterpret_cast<Wrap *>(user);
    c.setPosition(w->to);
    if (w->left.fetch_sub(1) <= 1)
        c.removeSelf();
}

} // namespace

TEST_F(FileStreamsMixed, PlaysEveryFrameAcrossTheRingsWrapsToAnEndMidBlock)
{
    for (Route route : kRoutes) {
        SCOPED_TRACE(routeName(route));
        make(route);
        play();
        render(kFrames + 3000);
        expectHeard(frames(0, kFrames));
        EXPECT_EQ(underruns(), 0u);
        reset();
    }
}

// Near: inside what the ring holds, at once. Far: a refill, silence until it is there.
TEST_F(FileStreamsMixed, SeeksNearAndFarGoOnFromTheirFrames)
{
    for (Route route : kRoutes) {
        SCOPED_TRACE(routeName(route));
        make(route);
        play();
        render(5000);
        for (Handle h : decodes)
            lib.setPosition(h, 9000);
        render(3001);
        for (Handle h : decodes)
            lib.setPosition(h, 3 * kRing + 5);
        render(kFrames);
        std::vector<int64_t> expected = frames(0, 5000);
        for (int64_t f : frames(9000, 12001))
            expected.push_back(f);
        for (int64_t f : frames(3 * kRing + 5, kFrames))
            expected.push_back(f);
        expectHeard(expected, true);
        EXPECT_EQ(heard(0)[5000], 9000) << "a seek inside the ring is heard at once";
        reset();
    }
}

// Loops made by a mix-time sync at their end: the section held whole in memory, or only its
// first part (longer than the ring: the rest comes from the ring behind it). No gap.
TEST_F(FileStreamsMixed, LoopsWrapSeamlesslyFromTheirSections)
{
    struct Case
    {
        const char *label;
        int64_t start, end;
        bool whole;
    };
    const Case cases[] = {
        { "held whole", 7001, 7001 + 3 * kRing + 77, true },
        { "its first part", 10003, 10003 + 2 * kRing + 501, false },
        { "shorter than a block", 20000, 20100, true },
    };
    constexpr int kPasses = 3;
    for (const Case &c : cases) {
        for (Route route : kRoutes) {
            SCOPED_TRACE(std::string(c.label) + ", " + routeName(route));
            make(route);
            std::vector<std::unique_ptr<Wrap>> wraps;
            for (Handle h : decodes) {
                ASSERT_EQ(lib.setLoopSection(h, 0, c.start, c.whole ? c.end : -1), AudioError::Ok);
                wraps.push_back(std::make_unique<Wrap>());
                wraps.back()->to = c.start;
                wraps.back()->left = kPasses - 1;
                SyncHandle s = 0;
                ASSERT_EQ(lib.setSync(h, SyncType::Position, c.end, SyncFlag::MixTime, wrapBack,
                                      reinterpret_cast<uint64_t>(wraps.back().get()), s),
                          AudioError::Ok);
            }
            play();
            render(kFrames + (kPasses - 1) * (c.end - c.start) + 1000);
            std::vector<int64_t> expected = frames(0, c.end);
            for (int p = 1; p < kPasses; ++p)
                for (int64_t f : frames(c.start, c.end))
                    expected.push_back(f);
            for (int64_t f : frames(c.end, kFrames))
                expected.push_back(f);
            expectHeard(expected);
            EXPECT_EQ(underruns(), 0u);
            reset();
        }
    }
}

// The feeder held up: the rings run dry, each block without frames is silent and counted
// once, and once it is back the streams go on from the very frame they stopped at.
TEST_F(FileStreamsMixed, ARingReadDryFallsSilentAndGoesOnFromWhereItStopped)
{
    for (Route route : kRoutes) {
        SCOPED_TRACE(routeName(route));
        make(route);
        play();
        render(3000);
        auto hold = std::make_shared<FeederHold>();
        FileFeeder::instance().add(hold);
        while (!hold->entered.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        render(kRing + 2000, true);
        hold->release.store(true);
        FileFeeder::instance().remove(hold.get());
        render(kFrames);
        expectHeard(frames(0, kFrames), true);
        // Counted once for each block a stream found nothing in (the bus pair's two streams
        // each count their own; a split's feed may look again within a block).
        const int64_t gaps
            = route == Route::BusPair ? blocksWithGaps(0) + blocksWithGaps(1) : blocksWithGaps(0);
        EXPECT_GT(gaps, 0);
        if (route == Route::Split)
            EXPECT_GE(int64_t(underruns()), gaps);
        else
            EXPECT_EQ(int64_t(underruns()), gaps);
        reset();
    }
}

// An end marker: a mix-time sync that stops the stream in the middle of a block, on a frame
// of the ring or of a loop section.
TEST_F(FileStreamsMixed, AStopMidBlockEndsOnItsFrame)
{
    struct Case
    {
        const char *label;
        int64_t loopStart; // -1: none
        int64_t stopAt;
    };
    const Case cases[] = {
        { "in the ring", -1, 2 * kRing + 123 },
        { "in a loop section", 30001, 30001 + 333 },
    };
    for (const Case &c : cases) {
        for (Route route : kRoutes) {
            SCOPED_TRACE(std::string(c.label) + ", " + routeName(route));
            make(route);
            for (size_t k = 0; k < decodes.size(); ++k) {
                SyncHandle s = 0;
                if (c.loopStart >= 0) {
                    ASSERT_EQ(lib.setLoopSection(decodes[k], 0, c.loopStart, -1), AudioError::Ok);
                    lib.setPosition(decodes[k], c.loopStart);
                }
                ASSERT_EQ(lib.setSync(decodes[k], SyncType::Position, c.stopAt, SyncFlag::MixTime,
                                      stopHere, 0, s),
                          AudioError::Ok);
            }
            play();
            render(kFrames);
            expectHeard(frames(std::max<int64_t>(c.loopStart, 0), c.stopAt));
            reset();
        }
    }
}
