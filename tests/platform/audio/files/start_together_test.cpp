// Sources started together by playTogether on the offline device: streams opened without
// waiting for their read-ahead, straight into a bus or through a split, begin on one
// output frame with the first frame of their file, whatever the frame the start was
// posted at; so do the files of a GO made into streams while they are still being opened;
// a source paused or freed before its start is left out; one positioned before it joins
// its bus starts from there in the first cycle of the start, as one at its first frame.
// A start announced by a GO is waited for until the GO ends without posting one, and so is
// one whose key has signalled it and whose announcement has not come yet.
#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"
#include "platform/rt/go_signal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

using namespace kvx::audio;

namespace {

constexpr int kTogetherRate = 48000;
constexpr int kBuses = 4;

// A stereo file whose frame i holds (i + 1) / 2^20: a sample tells its file frame. Float
// WAV, or 24-bit FLAC (exact too), whose decoding keeps the feeder a while.
QString writeRamp(const QTemporaryDir &dir, int frames, bool flac = false, QString name = {})
{
    if (name.isEmpty())
        name = flac ? QStringLiteral("ramp.flac") : QStringLiteral("ramp.wav");
    const QString path = dir.filePath(name);
    SF_INFO info {};
    info.samplerate = kTogetherRate;
    info.channels = 2;
    info.format = flac ? SF_FORMAT_FLAC | SF_FORMAT_PCM_24 : SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE *f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!f)
        return {};
    if (flac) {
        // Full-scale 32-bit integers, of which the file keeps the top 24 bits.
        std::vector<int> v(size_t(frames) * 2);
        for (int i = 0; i < frames; ++i)
            v[size_t(2 * i)] = v[size_t(2 * i + 1)] = (i + 1) << 11;
        sf_writef_int(f, v.data(), frames);
    } else {
        std::vector<float> v(size_t(frames) * 2);
        for (int i = 0; i < frames; ++i)
            v[size_t(2 * i)] = v[size_t(2 * i + 1)] = float(i + 1) / float(1 << 20);
        sf_writef_float(f, v.data(), frames);
    }
    sf_close(f);
    return path;
}

int64_t rampFrame(float v)
{
    return std::llround(double(v) * (1 << 20)) - 1;
}

struct StartTogether : ::testing::Test
{
    QTemporaryDir dir;
    QString ramp;
    AudioLibrary lib;
    DeviceId dev = 0;
    OfflineDevice *off = nullptr;
    Handle buses[kBuses] = {};
    std::vector<float> out; // every frame rendered since the last clear, interleaved

    void SetUp() override
    {
        ramp = writeRamp(dir, 2 * kTogetherRate);
        ASSERT_FALSE(ramp.isEmpty());
        ASSERT_EQ(lib.openOfflineDevice(kTogetherRate, 2 * kBuses, dev), AudioError::Ok);
        off = lib.offlineDevice(dev);
        off->start();
        for (int b = 0; b < kBuses; ++b) {
            ASSERT_EQ(
                lib.createMixer(kTogetherRate, 2, MixerFlag::NonStop, kNoSoundDevice, buses[b]),
                AudioError::Ok);
            ASSERT_EQ(lib.bindOutput(dev, 2 * b, buses[b]), AudioError::Ok);
        }
    }
    // Whether a cycle of the device beginning at `at` would wait for an announced start.
    bool waitsAt(std::chrono::steady_clock::time_point at) const
    {
        return off->starts().announcedAt(at);
    }
    // A player on bus `b`: its decode stream in the bus, or a split of it (fanned out by
    // the device). Opened without waiting for the read-ahead, as a GO does.
    Handle player(int b, bool split, Handle &decode)
    {
        EXPECT_EQ(lib.createFileStream(ramp, kNoSoundDevice, decode, kTogetherRate, false),
                  AudioError::Ok);
        Handle source = decode;
        if (split) {
            EXPECT_EQ(lib.createSplit(decode, kNoSoundDevice, source), AudioError::Ok);
        }
        EXPECT_EQ(lib.mixerAdd(buses[b], source, (split ? MixFlag::Matrix : 0u) | MixFlag::Paused),
                  AudioError::Ok);
        return source;
    }
    // Renders `frames` in blocks of at most `block`, giving the feeder a little time
    // between them as real time would.
    void render(int64_t frames, int block = 256, int sleepUs = 500)
    {
        std::vector<float> buf;
        while (frames > 0) {
            const int n = int(std::min<int64_t>(frames, block));
            buf.assign(size_t(n) * 2 * kBuses, 0.f);
            off->render(n, buf.data());
            out.insert(out.end(), buf.begin(), buf.end());
            frames -= n;
            lib.processEvents();
            if (sleepUs)
                std::this_thread::sleep_for(std::chrono::microseconds(sleepUs));
        }
    }
    float sample(int64_t frame, int channel) const
    {
        return out[size_t(frame * 2 * kBuses + channel)];
    }
    int64_t frames() const { return int64_t(out.size()) / (2 * kBuses); }
    int64_t firstSounding(int channel) const
    {
        for (int64_t i = 0; i < frames(); ++i)
            if (sample(i, channel) != 0.f)
                return i;
        return -1;
    }
    // Waits (without rendering) until every stream can start: at most ten seconds.
    bool waitStartable(const std::vector<Handle> &streams)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (std::all_of(streams.begin(), streams.end(),
                            [this](Handle h) { return lib.startable(h); }))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Renders until bus `b` sounds (at most two seconds of output).
    void renderUntilSounding(int b)
    {
        for (int i = 0; i < 400 && firstSounding(2 * b) < 0; ++i)
            render(256);
    }
    // Bus `b` plays the file from its frame `file` (the first unless given) on, without a
    // gap, from output frame `from` for `n` frames.
    void expectRampFrom(int b, int64_t from, int64_t n, int64_t file = 0) const
    {
        ASSERT_LE(from + n, frames());
        for (int64_t i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                if (rampFrame(sample(from + i, 2 * b + c)) != file + i) {
                    ADD_FAILURE() << "bus " << b << " channel " << c << ": output frame "
                                  << from + i << " played file frame "
                                  << rampFrame(sample(from + i, 2 * b + c)) << ", not " << file + i;
                    return;
                }
    }
};

} // namespace

TEST_F(StartTogether, SourcesBeginOnOneFrameWithTheirFirstFileFrameAtAnyOffset)
{
    // Starts posted at every offset of the device's block, with two, three and four
    // players, direct and split, opened just before.
    for (int offset = 0; offset < 256; offset += 3) {
        SCOPED_TRACE(offset);
        const int count = 2 + offset % 3;
        out.clear();
        render(offset, 256, 0);
        std::vector<Handle> decodes(static_cast<size_t>(count));
        std::vector<Handle> sources;
        for (int b = 0; b < count; ++b)
            sources.push_back(player(b, (b + offset) % 2 == 1, decodes[size_t(b)]));
        ASSERT_EQ(lib.playTogether(sources), AudioError::Ok);
        renderUntilSounding(0);
        render(1024);
        const int64_t first = firstSounding(0);
        ASSERT_GE(first, offset);
        for (int b = 0; b < count; ++b) {
            EXPECT_EQ(firstSounding(2 * b), first) << "bus " << b;
            expectRampFrom(b, first, frames() - first);
        }
        for (Handle d : decodes)
            lib.freeStream(d);
        lib.processEvents();
    }
}

TEST_F(StartTogether, ASourcePausedOrFreedBeforeItsStartIsLeftOut)
{
    Handle d[3] = {};
    const Handle a = player(0, false, d[0]);
    const Handle b = player(1, true, d[1]);
    const Handle c = player(2, false, d[2]);
    ASSERT_EQ(lib.playTogether({ a, b, c }), AudioError::Ok);
    // Before the device's next cycle: b is paused again, c's stream goes.
    ASSERT_EQ(lib.mixerSetFlags(b, MixFlag::Paused, MixFlag::Paused), AudioError::Ok);
    ASSERT_EQ(lib.freeStream(d[2]), AudioError::Ok);
    renderUntilSounding(0);
    render(2048);
    const int64_t first = firstSounding(0);
    ASSERT_GE(first, 0);
    expectRampFrom(0, first, frames() - first);
    EXPECT_EQ(firstSounding(2), -1);
    EXPECT_EQ(firstSounding(4), -1);
    uint32_t flags = 0;
    ASSERT_EQ(lib.mixerSetFlags(b, 0, 0, &flags), AudioError::Ok);
    EXPECT_EQ(flags & MixFlag::Paused, MixFlag::Paused);

    // Played on its own later, it starts from its first frame.
    ASSERT_EQ(lib.mixerSetFlags(b, 0, MixFlag::Paused), AudioError::Ok);
    const int64_t resumed = frames();
    render(2048);
    const int64_t heard = firstSounding(2);
    ASSERT_GE(heard, resumed);
    expectRampFrom(1, heard, frames() - heard);
}

TEST_F(StartTogether, ASourcePositionedBeforeItJoinsItsBusStartsThereInTheFirstCycle)
{
    // As the engine prepares a player: positioned, then given time to fill (a preload), then
    // routed; started beside one from its first frame. 1.5 s in lies past the read-ahead
    // of the file's start; the file is one the feeder takes a while to refill from there.
    const QString flac = writeRamp(dir, 2 * kTogetherRate, true);
    ASSERT_FALSE(flac.isEmpty());
    const struct
    {
        int64_t frame;
        bool split;
    } cases[] = { { 1000, false }, { 72000, false }, { 72000, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << (c.split ? ", split" : ""));
        out.clear();
        Handle plain = 0;
        const Handle first = player(0, false, plain);
        Handle decode = 0;
        ASSERT_EQ(lib.createFileStream(flac, kNoSoundDevice, decode, kTogetherRate, false),
                  AudioError::Ok);
        ASSERT_EQ(lib.setPosition(decode, c.frame), AudioError::Ok);
        ASSERT_TRUE(lib.prepare(decode, 5000));
        ASSERT_TRUE(lib.prepare(plain, 5000));
        Handle source = decode;
        if (c.split)
            ASSERT_EQ(lib.createSplit(decode, kNoSoundDevice, source), AudioError::Ok);
        ASSERT_EQ(
            lib.mixerAdd(buses[1], source, (c.split ? MixFlag::Matrix : 0u) | MixFlag::Paused),
            AudioError::Ok);
        render(512);
        ASSERT_EQ(lib.playTogether({ first, source }), AudioError::Ok);
        const int64_t at = frames();
        render(256, 256, 0);
        expectRampFrom(0, at, 256);
        expectRampFrom(1, at, 256, c.frame);
        lib.freeStream(plain);
        lib.freeStream(decode);
        lib.processEvents();
    }
}

TEST_F(StartTogether, FilesStillBeingOpenedStartOnOneFrameOnceTheirFillsAreThere)
{
    // As a GO of a cue not read ahead: its files opened together, each made into a stream at
    // once (whether a thread has opened it yet or not) and the start posted. Six players a
    // bus: a bus plays six times the ramp only while all six play the same file frame.
    constexpr int kPerBus = 6;
    std::vector<QString> paths;
    for (int i = 0; i < kBuses * kPerBus; ++i) {
        paths.push_back(writeRamp(dir, kTogetherRate, false, QStringLiteral("r%1.wav").arg(i)));
        ASSERT_FALSE(paths.back().isEmpty());
    }
    QFile junk(dir.filePath(QStringLiteral("junk.wav")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not audio");
    junk.close();
    const QString missing = dir.filePath(QStringLiteral("missing.wav"));
    paths.insert(paths.begin() + 5, junk.fileName());
    paths.insert(paths.begin() + 11, missing);

    lib.openFilesTogether(paths, kTogetherRate);
    std::vector<Handle> sources;
    for (const QString &p : paths) {
        SCOPED_TRACE(p.toStdString());
        Handle d = 0;
        const AudioError e = lib.createFileStream(p, kNoSoundDevice, d, kTogetherRate, false);
        if (p == junk.fileName() || p == missing) {
            EXPECT_EQ(e, p == missing ? AudioError::FileOpen : AudioError::FileForm);
            continue;
        }
        ASSERT_EQ(e, AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(buses[sources.size() % kBuses], d, MixFlag::Paused), AudioError::Ok);
        sources.push_back(d);
    }
    lib.openFilesTogether({}, kTogetherRate);
    ASSERT_EQ(lib.playTogether(sources), AudioError::Ok);
    // A cycle while the first fills may still be coming in, then the rest once all are there.
    render(256, 256, 0);
    ASSERT_TRUE(waitStartable(sources));
    renderUntilSounding(0);
    render(1024);
    const int64_t first = firstSounding(0);
    ASSERT_GE(first, 0);
    for (int b = 0; b < kBuses; ++b) {
        EXPECT_EQ(firstSounding(2 * b), first) << "bus " << b;
        for (int64_t i : { int64_t(0), int64_t(1), int64_t(255), int64_t(256), int64_t(1000) })
            EXPECT_EQ(std::llround(double(sample(first + i, 2 * b)) * (1 << 20)), kPerBus * (i + 1))
                << "bus " << b << ", frame " << i;
    }
    for (Handle d : sources)
        lib.freeStream(d);
    lib.processEvents();
}

TEST_F(StartTogether, AnAnnouncedStartIsWaitedForUntilItsGoEndsWithoutOne)
{
    using Clock = std::chrono::steady_clock;
    // The end of an announcement made at `t` or later, however long the calls between took.
    const auto lastMoment = [](Clock::time_point t) {
        return t + AudioLibrary::kStartAnnounced - std::chrono::nanoseconds(1);
    };
    // A GO that posts nothing (a cue without players): no cycle waits once it is over.
    Clock::time_point t = Clock::now();
    lib.announceStart();
    EXPECT_TRUE(waitsAt(lastMoment(t)));
    lib.withdrawStart();
    EXPECT_FALSE(waitsAt(Clock::now()));

    // One that posted its start: still waited for, its first fills may be on their way.
    Handle decode = 0;
    const Handle source = player(0, false, decode);
    t = Clock::now();
    lib.announceStart();
    ASSERT_EQ(lib.playTogether({ source }), AudioError::Ok);
    lib.withdrawStart();
    EXPECT_TRUE(waitsAt(lastMoment(t)));
    lib.freeStream(decode);
    lib.processEvents();
}

TEST_F(StartTogether, AKeysGoIsWaitedForUntilItsOwnAnnouncementComes)
{
    using Clock = std::chrono::steady_clock;
    // An earlier GO's start, posted and over: it does not end the wait for the next key's.
    Handle decode = 0;
    const Handle source = player(0, false, decode);
    lib.announceStart();
    ASSERT_EQ(lib.playTogether({ source }), AudioError::Ok);
    lib.withdrawStart();
    lib.openFilesTogether({}, kTogetherRate); // its wait ends a millisecond from now
    const Clock::time_point soon = Clock::now() + std::chrono::milliseconds(2);
    ASSERT_FALSE(waitsAt(soon));

    const Clock::time_point key = Clock::now();
    kvx::rt::signalGo();
    EXPECT_TRUE(waitsAt(soon));
    EXPECT_FALSE(waitsAt(key + kvx::rt::kGoSignalFor + std::chrono::milliseconds(1)));
    // A cycle in between spins its whole budget rather than take the earlier start for it.
    constexpr auto budget = std::chrono::milliseconds(1);
    const Clock::time_point spun = Clock::now();
    off->starts().awaitAnnounced(budget);
    EXPECT_GE(Clock::now() - spun, budget);
    // Announced and over without a start, the key still down: no cycle waits.
    lib.announceStart();
    lib.withdrawStart();
    EXPECT_FALSE(waitsAt(Clock::now()));
    kvx::rt::clearGoSignal();
    EXPECT_FALSE(waitsAt(Clock::now()));
    lib.freeStream(decode);
    lib.processEvents();
}
