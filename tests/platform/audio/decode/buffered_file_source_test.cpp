#include "audio_files.h"

#include "platform/audio/decode/buffered_file_source.h"
#include "platform/audio/decode/open_workers.h"
#include "platform/audio/decode/ring_pool.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace kvx::audio;
using namespace kvx::test;

namespace {

constexpr int kWait = 10000; // ms; only reached when the feeder is stuck
constexpr int64_t kBlock = 256;

std::vector<float> directDecode(const QString &path)
{
    auto d = openDecoder(path);
    return d ? decodeAll(*d) : std::vector<float>();
}

// Plays like a render callback: fixed blocks; when the ring runs dry it lets the
// feeder catch up (time passing) instead of inserting silence into the result.
std::vector<float> playToEnd(BufferedFileSource &s)
{
    const int ch = s.channels();
    std::vector<float> out, block(size_t(kBlock * ch));
    while (!s.atEnd()) {
        const int64_t n = s.read(block.data(), kBlock);
        out.insert(out.end(), block.begin(), block.begin() + n * ch);
        if (n < kBlock && !s.atEnd() && !s.waitUntilReady(kWait))
            break;
    }
    return out;
}

// Holds every opening thread it reaches until release(), or its end (a failed assertion must
// not leave the threads held for the tests after it). The gate is shared, as threads it did
// not wake run its last items after the test.
class HeldOpeningThreads
{
public:
    HeldOpeningThreads()
    {
        OpenWorkers::instance().post(size_t(OpenWorkers::threadCount()), [gate = m_gate](size_t) {
            ++gate->held;
            while (!gate->release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        for (int i = 0; i < 2000 && m_gate->held.load() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the others it woke
    }
    ~HeldOpeningThreads() { release(); }
    HeldOpeningThreads(const HeldOpeningThreads &) = delete;
    HeldOpeningThreads &operator=(const HeldOpeningThreads &) = delete;

    void release() { m_gate->release.store(true); }

private:
    struct Gate
    {
        std::atomic<int> held { 0 };
        std::atomic<bool> release { false };
    };
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

float maxDiff(const float *a, const float *b, size_t count)
{
    float worst = 0;
    for (size_t i = 0; i < count; ++i)
        worst = std::max(worst, std::fabs(a[i] - b[i]));
    return worst;
}

class BufferedFileSourceTest : public ::testing::Test
{
protected:
    // The files are made once: ffmpeg is slow to start.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        wav = soxTone(*s_dir, QStringLiteral("t.wav"), 48000, 2, { "-b", "16" }, 2.0);
        flac = soxTone(*s_dir, QStringLiteral("t.flac"), 44100, 1, { "-b", "24" }, 2.0);
        m4a = ffmpegTone(*s_dir, QStringLiteral("t.m4a"), 48000, 2, { "-c:a", "aac" }, 2.0);
    }
    static void TearDownTestSuite() { delete s_dir; }
    void SetUp() override { ASSERT_FALSE(wav.isEmpty() || flac.isEmpty() || m4a.isEmpty()); }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline QString wav, flac, m4a;
    QTemporaryDir dir;
};

} // namespace

TEST_F(BufferedFileSourceTest, PlaysToTheEndWithTheDecodersSamples)
{
    // A small ring, so it wraps many times; all sources share the one feeder.
    const BufferedSourceOptions small { 100, 0 };
    std::vector<std::unique_ptr<BufferedFileSource>> sources;
    for (const QString &p : { wav, flac, m4a }) {
        sources.push_back(BufferedFileSource::open(p, small));
        ASSERT_TRUE(sources.back());
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        BufferedFileSource &s = *sources[i];
        SCOPED_TRACE(s.fileInfo().container.toStdString());
        const std::vector<float> ref = directDecode(s.fileInfo().isWav() ? wav
                                                        : i == 1         ? flac
                                                                         : m4a);
        const std::vector<float> got = playToEnd(s);
        ASSERT_EQ(got.size(), ref.size());
        EXPECT_EQ(maxDiff(got.data(), ref.data(), ref.size()), 0.0f);
        EXPECT_EQ(s.position(), s.lengthFrames());
        float z[8];
        EXPECT_EQ(s.read(z, 4), 0);
        EXPECT_TRUE(s.atEnd());
    }
}

TEST_F(BufferedFileSourceTest, SeeksInsideTheBufferAnswerAtOnceOthersRefill)
{
    auto s = BufferedFileSource::open(wav, { 1000, 0 });
    ASSERT_TRUE(s);
    const std::vector<float> ref = directDecode(wav);
    ASSERT_TRUE(s->waitUntilReady(kWait));
    std::vector<float> block(size_t(kBlock * 2));

    // Forward inside what is buffered: no request to the feeder, data at once.
    ASSERT_TRUE(s->seek(5001));
    EXPECT_EQ(s->position(), 5001);
    EXPECT_GT(s->bufferedFrames(), 0);
    ASSERT_EQ(s->read(block.data(), kBlock), kBlock);
    EXPECT_EQ(maxDiff(block.data(), ref.data() + 5001 * 2, block.size()), 0.0f);
    EXPECT_EQ(s->position(), 5001 + kBlock);

    // Far away: silence (position held) until the refill arrives, then the right frames.
    ASSERT_TRUE(s->seek(80000));
    int64_t n = s->read(block.data(), kBlock);
    if (n == 0) {
        EXPECT_EQ(s->position(), 80000);
        EXPECT_FALSE(s->atEnd());
        ASSERT_TRUE(s->waitUntilReady(kWait));
        n = s->read(block.data(), kBlock);
    }
    ASSERT_EQ(n, kBlock);
    EXPECT_EQ(maxDiff(block.data(), ref.data() + 80000 * 2, block.size()), 0.0f);
    EXPECT_EQ(s->underruns(), 0u);

    // Out of range is refused; the very end is allowed and ends at once.
    EXPECT_FALSE(s->seek(-1));
    EXPECT_FALSE(s->seek(s->lengthFrames() + 1));
    ASSERT_TRUE(s->seek(s->lengthFrames()));
    ASSERT_TRUE(s->waitUntilReady(kWait));
    EXPECT_EQ(s->read(block.data(), kBlock), 0);
    EXPECT_TRUE(s->atEnd());
    ASSERT_TRUE(s->seek(0)); // and playback can start over
    EXPECT_FALSE(s->atEnd());
}

TEST_F(BufferedFileSourceTest, LoopWrapsWithoutAGap)
{
    struct Case
    {
        const char *label;
        int64_t loopStart, loopEnd; // the section is longer or shorter than the kept part
    };
    const Case cases[] = { { "long loop", 20000, 70001 }, { "short loop", 33333, 36000 } };
    const std::vector<float> ref = directDecode(wav);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        auto s = BufferedFileSource::open(wav, { 100, 0 });
        ASSERT_TRUE(s);
        s->setLoopStart(c.loopStart);
        ASSERT_TRUE(s->waitUntilReady(kWait));

        std::vector<float> out, block(size_t(kBlock * 2));
        for (int pass = 0; pass < 3; ++pass) {
            while (s->position() < c.loopEnd) {
                const int64_t want = std::min(kBlock, c.loopEnd - s->position());
                const int64_t n = s->read(block.data(), want);
                out.insert(out.end(), block.begin(), block.begin() + n * 2);
                if (n < want) {
                    ASSERT_TRUE(s->waitUntilReady(kWait));
                }
            }
            // The wrap, as a sync does it on the render thread: the next block must be
            // there at once.
            ASSERT_TRUE(s->seek(c.loopStart));
            const int64_t n = s->read(block.data(), kBlock);
            ASSERT_EQ(n, kBlock) << "gap after wrap " << pass;
            out.insert(out.end(), block.begin(), block.end());
            ASSERT_TRUE(s->waitUntilReady(kWait)); // time passes
        }
        // Expected: up to the loop end, then three passes from the loop start.
        std::vector<float> expected(ref.begin(), ref.begin() + c.loopEnd * 2);
        for (int pass = 0; pass < 3; ++pass) {
            const int64_t upTo = pass < 2 ? c.loopEnd : c.loopStart + kBlock;
            expected.insert(expected.end(), ref.begin() + c.loopStart * 2, ref.begin() + upTo * 2);
        }
        ASSERT_EQ(out.size(), expected.size());
        EXPECT_EQ(maxDiff(out.data(), expected.data(), out.size()), 0.0f);
    }
}

TEST_F(BufferedFileSourceTest, ALoopThatFitsItsMemoryPlaysFromItWithoutTheFeeder)
{
    // Three times the read-ahead: held whole once ready, every pass is there at once,
    // with no time given to the feeder between reads.
    constexpr int64_t kStart = 20000, kEnd = 70001;
    const std::vector<float> ref = directDecode(wav);
    auto s = BufferedFileSource::open(wav, { 100, 0 });
    ASSERT_TRUE(s);
    s->setLoopSection(0, kStart, kEnd);
    ASSERT_TRUE(s->waitUntilReady(kWait));
    std::vector<float> block(size_t(kBlock * 2));
    for (int pass = 0; pass < 5; ++pass) {
        ASSERT_TRUE(s->seek(kStart));
        for (int64_t at = kStart; at < kEnd;) {
            const int64_t want = std::min(kBlock, kEnd - at);
            ASSERT_EQ(s->read(block.data(), want), want) << "pass " << pass << " at " << at;
            ASSERT_EQ(maxDiff(block.data(), ref.data() + at * 2, size_t(want * 2)), 0.0f)
                << "pass " << pass << " at " << at;
            at += want;
        }
    }
    EXPECT_EQ(s->underruns(), 0u);
}

// The loop memory is a setting: a loop it cannot hold keeps the read-ahead's length and
// still plays every pass, refilling behind it; what a loop held whole took is given back.
TEST_F(BufferedFileSourceTest, ALoopBeyondTheLoopMemoryKeepsTheReadAheadsLengthAndPlaysOn)
{
    constexpr int64_t kStart = 20000, kEnd = 70001;
    const std::vector<float> ref = directDecode(wav);
    struct Case
    {
        int64_t memory;
        bool held;
    };
    struct Restore // the default for the tests after this one, whatever happens here
    {
        ~Restore()
        {
            BufferedFileSource::setLoopMemory(BufferedFileSource::kDefaultLoopMemoryBytes);
        }
    } restore;
    for (const Case c : { Case { 0, false }, Case { 8 << 20, true } }) {
        SCOPED_TRACE(c.memory);
        BufferedFileSource::setLoopMemory(c.memory);
        {
            auto s = BufferedFileSource::open(wav, { 100, 0 });
            ASSERT_TRUE(s);
            s->setLoopSection(0, kStart, kEnd);
            ASSERT_TRUE(s->waitUntilReady(kWait));
            EXPECT_EQ(BufferedFileSource::loopMemoryInUse() > 0, c.held);
            std::vector<float> block(size_t(kBlock * 2));
            for (int pass = 0; pass < 3; ++pass) {
                ASSERT_TRUE(s->seek(kStart));
                for (int64_t at = kStart; at < kEnd;) {
                    const int64_t want = std::min(kBlock, kEnd - at);
                    const int64_t n = s->read(block.data(), want);
                    ASSERT_EQ(maxDiff(block.data(), ref.data() + at * 2, size_t(n * 2)), 0.0f)
                        << "pass " << pass << " at " << at;
                    at += n;
                    if (n < want)
                        ASSERT_TRUE(s->waitUntilReady(kWait));
                }
            }
        }
        EXPECT_EQ(BufferedFileSource::loopMemoryInUse(), 0);
    }
}

TEST_F(BufferedFileSourceTest, ResamplesToTheOutputRateKeepingFilePositions)
{
    auto s = BufferedFileSource::open(flac, { 500, 48000 });
    ASSERT_TRUE(s);
    EXPECT_EQ(s->sampleRate(), 48000);
    EXPECT_EQ(s->lengthFrames(), 88200); // file frames
    const std::vector<float> out = playToEnd(*s);
    EXPECT_NEAR(double(out.size()), 96000.0, 2.0);
    EXPECT_NEAR(toneFrequency(out, 1, 0, 48000), 1000.0, 0.5);
    EXPECT_EQ(s->position(), 88200);

    // A seek in file frames lands on the same moment of the tone.
    ASSERT_TRUE(s->seek(44100));
    std::vector<float> block(kBlock);
    int64_t n = s->read(block.data(), kBlock);
    if (n == 0) {
        ASSERT_TRUE(s->waitUntilReady(kWait));
        n = s->read(block.data(), kBlock);
    }
    ASSERT_EQ(n, kBlock);
    EXPECT_NEAR(block[10], out[size_t(48000 + 10)], 0.02f);
}

TEST_F(BufferedFileSourceTest, OpenFailuresAreReported)
{
    DecodeError err = DecodeError::None;
    EXPECT_FALSE(BufferedFileSource::open(dir.filePath(QStringLiteral("gone.wav")), {}, &err));
    EXPECT_EQ(err, DecodeError::FileOpen);
}

TEST_F(BufferedFileSourceTest, SourcesComeAndGoWhileTheFeederWorks)
{
    // Opening and closing beside a busy feeder must neither crash nor race (TSan).
    std::vector<std::unique_ptr<BufferedFileSource>> sources;
    std::vector<float> block(size_t(kBlock * 2));
    for (int round = 0; round < 40; ++round) {
        sources.push_back(BufferedFileSource::open(round % 2 ? wav : m4a, { 100, 0 }));
        ASSERT_TRUE(sources.back());
        sources.back()->setLoopStart(1000 * round);
        for (auto &s : sources) {
            s->read(block.data(), kBlock);
            if (round % 3 == 0)
                s->seek(40 * round);
        }
        if (round % 4 == 3)
            sources.erase(sources.begin() + round % int(sources.size()));
    }
    sources.clear();
}

TEST_F(BufferedFileSourceTest, RingsAreMadeAheadAndReusedWithTheNewFilesSamples)
{
    // An odd rate of its own, so that no other source shares these rings.
    const int rate = 47000;
    const size_t floats = size_t(rate) * 2; // a second of stereo
    RingPool &pool = RingPool::instance();
    // The feeder makes them when it has nothing else to do: on a busy machine (or under a
    // sanitizer) that can take seconds.
    const auto waitForSpares = [&pool](size_t size) {
        for (int i = 0; i < 3000 && pool.kept(size) < RingPool::kSpares; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    BufferedFileSource::expectSources(rate);
    waitForSpares(floats);
    ASSERT_EQ(pool.kept(floats), RingPool::kSpares); // made by the feeder, not at open

    const BufferedSourceOptions at { 1000, rate };
    const size_t made = pool.madeOnTake();
    auto first = BufferedFileSource::open(wav, at);
    ASSERT_TRUE(first);
    EXPECT_EQ(pool.madeOnTake(), made);
    playToEnd(*first);
    first.reset();
    // The ring that held the first file now plays the second, without its leftovers.
    auto second = BufferedFileSource::open(m4a, at);
    ASSERT_TRUE(second);
    auto reference = BufferedFileSource::open(m4a, { 1000, rate });
    ASSERT_TRUE(reference);
    const std::vector<float> got = playToEnd(*second);
    const std::vector<float> ref = playToEnd(*reference);
    ASSERT_EQ(got.size(), ref.size());
    EXPECT_EQ(maxDiff(got.data(), ref.data(), ref.size()), 0.0f);

    // The device restarts at another rate: the old rings are let go for the new size.
    second.reset();
    reference.reset();
    BufferedFileSource::expectSources(rate + 1000);
    EXPECT_EQ(pool.kept(floats), 0u);
    const size_t newFloats = size_t(rate + 1000) * 2;
    waitForSpares(newFloats);
    EXPECT_EQ(pool.kept(newFloats), RingPool::kSpares);
}

// Files read ahead are taken over by open(): ready at once, with the file's own samples. A
// path wanted twice is held twice, a new set lets go of the old one, and a file changed
// since it was read ahead is opened afresh.
TEST_F(BufferedFileSourceTest, FilesReadAheadAreTakenOverByOpenUnlessTheyChanged)
{
    const BufferedSourceOptions options { 1000, 0 };
    const QString changing = soxTone(dir, QStringLiteral("c.wav"), 48000, 2, { "-b", "16" }, 1.0);
    ASSERT_FALSE(changing.isEmpty());
    BufferedFileSource::readAhead({ wav, wav, flac, changing }, options);
    ASSERT_TRUE(BufferedFileSource::waitForReadAhead(kWait));
    EXPECT_EQ(BufferedFileSource::filesReadAhead(), 4u);

    // Another rate or buffer is not the same stream: nothing is taken.
    EXPECT_TRUE(BufferedFileSource::open(wav, { 500, 0 }));
    EXPECT_TRUE(BufferedFileSource::open(wav, { 1000, 44100 }));
    EXPECT_EQ(BufferedFileSource::filesReadAhead(), 4u);

    for (const QString &p : { wav, wav, flac }) {
        auto s = BufferedFileSource::open(p, options);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->startable()) << p.toStdString();
        const std::vector<float> heard = playToEnd(*s);
        const std::vector<float> expected = directDecode(p);
        ASSERT_EQ(heard.size(), expected.size());
        EXPECT_EQ(maxDiff(heard.data(), expected.data(), heard.size()), 0.f);
    }
    EXPECT_EQ(BufferedFileSource::filesReadAhead(), 1u);

    // Written over with another tone: the new samples are heard, not the read-ahead's.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(soxTone(dir, QStringLiteral("c.wav"), 48000, 2, { "-b", "16" }, 0.5, 440), changing);
    auto s = BufferedFileSource::open(changing, options);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->lengthFrames(), 24000);
    EXPECT_EQ(BufferedFileSource::filesReadAhead(), 0u);

    BufferedFileSource::readAhead({ wav }, options);
    ASSERT_TRUE(BufferedFileSource::waitForReadAhead(kWait));
    BufferedFileSource::readAhead({ flac }, options);
    ASSERT_TRUE(BufferedFileSource::waitForReadAhead(kWait));
    EXPECT_EQ(BufferedFileSource::filesReadAhead(), 1u);
    BufferedFileSource::readAhead({}, options);
    ASSERT_TRUE(BufferedFileSource::waitForReadAhead(kWait));
    EXPECT_EQ(BufferedFileSource::filesReadAhead(), 0u);
}

// The files of a GO opened together: once the threads are done, open() takes each over
// with the file's own samples, a path asked for twice is held twice, files read ahead are
// taken over as they were, and a file that cannot be opened so is opened by open() itself,
// which says why.
TEST_F(BufferedFileSourceTest, FilesOpenedTogetherAreTakenOverByOpen)
{
    const BufferedSourceOptions options { 1000, 0 };
    const QString gone = dir.filePath(QStringLiteral("gone.wav"));
    BufferedFileSource::readAhead({ flac }, options);
    ASSERT_TRUE(BufferedFileSource::waitForReadAhead(kWait));
    BufferedFileSource::openTogether({ wav, wav, flac, m4a, gone }, options);
    EXPECT_EQ(BufferedFileSource::filesReadAhead(), 0u);
    ASSERT_TRUE(BufferedFileSource::waitForOpenedTogether(kWait));
    const size_t held = BufferedFileSource::filesOpenedTogether();
    EXPECT_GE(held, 3u); // the m4a may be left to open()
    EXPECT_LE(held, 4u);

    // Another rate is not the same stream.
    EXPECT_TRUE(BufferedFileSource::open(wav, { 1000, 44100 }));
    EXPECT_EQ(BufferedFileSource::filesOpenedTogether(), held);
    for (const QString &p : { wav, wav, flac, m4a }) {
        auto s = BufferedFileSource::open(p, options);
        ASSERT_TRUE(s) << p.toStdString();
        const std::vector<float> heard = playToEnd(*s);
        const std::vector<float> expected = directDecode(p);
        ASSERT_EQ(heard.size(), expected.size()) << p.toStdString();
        EXPECT_EQ(maxDiff(heard.data(), expected.data(), heard.size()), 0.f) << p.toStdString();
    }
    EXPECT_EQ(BufferedFileSource::filesOpenedTogether(), 0u);
    DecodeError err = DecodeError::None;
    EXPECT_FALSE(BufferedFileSource::open(gone, options, &err));
    EXPECT_EQ(err, DecodeError::FileOpen);

    // Those no open() took are let go by the next call.
    BufferedFileSource::openTogether({ wav, flac }, options);
    ASSERT_TRUE(BufferedFileSource::waitForOpenedTogether(kWait));
    EXPECT_EQ(BufferedFileSource::filesOpenedTogether(), 2u);
    BufferedFileSource::openTogether({}, options);
    EXPECT_EQ(BufferedFileSource::filesOpenedTogether(), 0u);
}

// A GO takes its files over at once, without waiting for the threads that open them:
// whether a thread has opened a file by then, is opening it, or has not come to it (open()
// then opens it on the spot), each source is filled without being read, plays the very
// frames of a plain open, a path asked for twice gives two sources, and a file that does
// not open is opened by open() itself, which says why.
TEST_F(BufferedFileSourceTest, FilesOpenedTogetherAreTakenOverAtOnceWhileStillBeingOpened)
{
    const QString gone = dir.filePath(QStringLiteral("gone.wav"));
    const std::vector<QString> paths { wav, flac, wav, m4a, gone, flac, wav, wav, flac, wav };
    const BufferedSourceOptions cases[] = { { 1000, 0 }, { 1000, 48000 } };
    for (const BufferedSourceOptions &options : cases) {
        SCOPED_TRACE(options.outputRate);
        BufferedFileSource::openTogether(paths, options);
        std::vector<std::unique_ptr<BufferedFileSource>> sources;
        for (const QString &p : paths) {
            DecodeError err = DecodeError::None;
            sources.push_back(BufferedFileSource::open(p, options, &err));
            EXPECT_EQ(sources.back() == nullptr, p == gone) << p.toStdString();
            EXPECT_EQ(err, p == gone ? DecodeError::FileOpen : DecodeError::None);
        }
        EXPECT_EQ(BufferedFileSource::filesOpenedTogether(), 0u);
        for (size_t i = 0; i < paths.size(); ++i) {
            if (!sources[i])
                continue;
            SCOPED_TRACE(paths[i].toStdString());
            ASSERT_TRUE(sources[i]->waitUntilReady(kWait));
            auto alone = BufferedFileSource::open(paths[i], options);
            ASSERT_TRUE(alone);
            const std::vector<float> heard = playToEnd(*sources[i]);
            const std::vector<float> expected = playToEnd(*alone);
            ASSERT_EQ(heard.size(), expected.size());
            EXPECT_GT(heard.size(), 0u);
            EXPECT_EQ(maxDiff(heard.data(), expected.data(), heard.size()), 0.f);
        }
        BufferedFileSource::openTogether({}, options);
    }
}

// A GO whose files open() took before any opening thread came to them, and the next GO
// posted before one did: the threads still give the first GO's files their fills.
TEST_F(BufferedFileSourceTest, FilesTakenBeforeTheOpeningThreadsCameAreFilledWhenTheNextGoIsFirst)
{
    const BufferedSourceOptions options { 1000, 0 };
    HeldOpeningThreads held;
    BufferedFileSource::openTogether({ wav, flac }, options);
    auto first = BufferedFileSource::open(wav, options);
    auto second = BufferedFileSource::open(flac, options);
    BufferedFileSource::openTogether({ wav }, options);
    held.release();
    ASSERT_TRUE(first && second);
    for (BufferedFileSource *s : { first.get(), second.get() }) {
        ASSERT_TRUE(s->waitUntilReady(kWait));
        EXPECT_EQ(playToEnd(*s).size(), size_t(s->lengthFrames() * s->channels()));
    }
    ASSERT_TRUE(BufferedFileSource::waitForOpenedTogether(kWait));
    BufferedFileSource::openTogether({}, options);
}

// A GO whose opening threads are all held up: the files it opened itself are given their
// first fills when it is done opening (the empty list), so its start need not wait for a
// thread or the feeder to wake.
TEST_F(BufferedFileSourceTest, FilesNoThreadReachedAreFilledWhenTheGoIsDoneOpening)
{
    const BufferedSourceOptions options { 1000, 48000 };
    const std::vector<QString> paths { wav, flac, wav }; // the FLAC resampled
    HeldOpeningThreads held;
    BufferedFileSource::openTogether(paths, options);
    std::vector<std::unique_ptr<BufferedFileSource>> sources;
    for (const QString &p : paths)
        sources.push_back(BufferedFileSource::open(p, options));
    BufferedFileSource::openTogether({}, options);
    for (const auto &s : sources) {
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->startable());
    }
    held.release();
    for (size_t i = 0; i < sources.size(); ++i) {
        auto alone = BufferedFileSource::open(paths[i], options);
        ASSERT_TRUE(alone);
        const std::vector<float> heard = playToEnd(*sources[i]);
        const std::vector<float> expected = playToEnd(*alone);
        ASSERT_EQ(heard.size(), expected.size());
        EXPECT_EQ(maxDiff(heard.data(), expected.data(), heard.size()), 0.f);
    }
}

// A GO's checks of a file opened together for it use the look its opening took: the file as
// it was opened, even when it changed since; once taken, or never opened so, a file is looked
// at afresh.
TEST_F(BufferedFileSourceTest, AFileOpenedTogetherIsLookedAtAsItWasWhenOpened)
{
    const BufferedSourceOptions options { 1000, 0 };
    const QString path = soxTone(dir, QStringLiteral("s.wav"), 48000, 2, { "-b", "16" }, 0.5);
    ASSERT_FALSE(path.isEmpty());
    const kvx::FileStamp opened = kvx::FileStamp::of(path);
    BufferedFileSource::openTogether({ path }, options);
    ASSERT_TRUE(BufferedFileSource::waitForOpenedTogether(kWait));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFile::FileModificationTime));
    file.close();
    const kvx::FileStamp now = kvx::FileStamp::of(path);
    ASSERT_NE(now, opened);

    EXPECT_EQ(BufferedFileSource::stampOfFileToOpen(path), opened);
    EXPECT_TRUE(BufferedFileSource::open(path, options));
    EXPECT_EQ(BufferedFileSource::stampOfFileToOpen(path), now);
    BufferedFileSource::openTogether({}, options);
    EXPECT_EQ(BufferedFileSource::stampOfFileToOpen(path), now);
}

// The threads that open a GO's files together also fill them: once they are done, open()
// takes each over ready to start, and it plays the very frames of a file opened alone (whose first
// fill is the feeder's), at the file's own rate and resampled.
TEST_F(BufferedFileSourceTest, FilesOpenedTogetherCanStartAtOnceWithTheFramesOfAPlainOpen)
{
    const BufferedSourceOptions cases[] = { { 1000, 0 }, { 1000, 48000 }, { 100, 44100 } };
    for (const BufferedSourceOptions &options : cases) {
        SCOPED_TRACE(options.outputRate);
        BufferedFileSource::openTogether({ wav, flac, wav }, options);
        ASSERT_TRUE(BufferedFileSource::waitForOpenedTogether(kWait));
        ASSERT_EQ(BufferedFileSource::filesOpenedTogether(), 3u);
        std::vector<std::unique_ptr<BufferedFileSource>> together;
        for (const QString &p : { wav, flac, wav }) {
            together.push_back(BufferedFileSource::open(p, options));
            ASSERT_TRUE(together.back()) << p.toStdString();
            EXPECT_TRUE(together.back()->startable()) << p.toStdString();
        }
        EXPECT_EQ(BufferedFileSource::filesOpenedTogether(), 0u);
        for (size_t i = 0; i < together.size(); ++i) {
            const QString &p = i == 1 ? flac : wav;
            SCOPED_TRACE(p.toStdString());
            auto alone = BufferedFileSource::open(p, options);
            ASSERT_TRUE(alone);
            const std::vector<float> heard = playToEnd(*together[i]);
            const std::vector<float> expected = playToEnd(*alone);
            ASSERT_EQ(heard.size(), expected.size());
            EXPECT_GT(heard.size(), 0u);
            EXPECT_EQ(maxDiff(heard.data(), expected.data(), heard.size()), 0.f);
            EXPECT_EQ(together[i]->position(), together[i]->lengthFrames());
        }
    }
}

// Frames handed out in place are mixed after the call: the feeder, topping the ring up
// meanwhile, keeps off them until the next read.
TEST_F(BufferedFileSourceTest, FramesReadInPlaceStayWhileTheFeederTopsUpTheRing)
{
    constexpr int64_t kRing = 16384; // the smallest ring
    const std::vector<float> ref = directDecode(wav);
    auto s = BufferedFileSource::open(wav, { 100, 0 });
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->waitUntilReady(kWait));
    const float *data = nullptr;
    ASSERT_EQ(s->readInPlace(&data, kBlock), kBlock);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
    while (s->bufferedFrames() < kRing - BufferedFileSource::kInPlaceFrames
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A feeder that filled the whole ring would write the next frames over these.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(s->bufferedFrames(), kRing - BufferedFileSource::kInPlaceFrames);
    EXPECT_EQ(maxDiff(data, ref.data(), size_t(kBlock * 2)), 0.f);
}

// A loop section read to its end in place stays claimed until the next read: a feeder that
// took it back for another section would write over the frames being mixed.
TEST_F(BufferedFileSourceTest, ALoopSectionReadToItsEndInPlaceIsKeptUntilTheNextRead)
{
    constexpr int64_t kStart = 20000, kSection = 16384; // the read-ahead's length
    const std::vector<float> ref = directDecode(wav);
    auto s = BufferedFileSource::open(wav, { 100, 0 });
    ASSERT_TRUE(s);
    s->setLoopStart(kStart);
    ASSERT_TRUE(s->waitUntilReady(kWait));
    ASSERT_TRUE(s->seek(kStart));
    const float *data = nullptr;
    int64_t n = 0;
    while (s->position() < kStart + kSection)
        ASSERT_GT(n = s->readInPlace(&data, kBlock), 0);
    // Two new starts: the first goes to the section's other slot, the second would take
    // this one.
    s->setLoopStart(40000);
    ASSERT_TRUE(s->waitUntilReady(kWait));
    s->setLoopStart(60000);
    EXPECT_FALSE(s->waitUntilReady(100));
    EXPECT_EQ(maxDiff(data, ref.data() + (kStart + kSection - n) * 2, size_t(n * 2)), 0.f);
    // Let go of by the next read.
    const float *next = nullptr;
    EXPECT_GT(s->readInPlace(&next, kBlock), 0);
    EXPECT_TRUE(s->waitUntilReady(kWait));
}
