// Matrix routing as a show does it: every player split once per bus, each split in a bus
// mixer bound to the device with its own gains. The device mixes such splits player by
// player; these tests hold it to what each split would do on its own.
#include "audio_test_util.h"
#include "offline_fixture.h"

#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"
#include "platform/audio/sync_context.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kvx::audio;
using kvx::audio::test::constSource;

namespace {

constexpr int kBuses = 2;
constexpr int kPlayers = 2;
// Player values per side, and split gains per player and bus: powers of two, so every
// sum is exact.
constexpr float kValue[kPlayers][2] = { { 0.5f, 0.25f }, { 0.125f, 1.f } };
constexpr float kGain[kPlayers][kBuses][2]
    = { { { 1.f, 0.5f }, { 0.25f, 2.f } }, { { 0.5f, 0.5f }, { 1.f, 0.125f } } };

class MatrixRoute : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(lib.openOfflineDevice(48000, 2 * kBuses, dev), AudioError::Ok);
        off = lib.offlineDevice(dev);
        off->start();
        for (int b = 0; b < kBuses; ++b) {
            ASSERT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, buses[b]),
                      AudioError::Ok);
            ASSERT_EQ(lib.bindOutput(dev, 2 * b, buses[b]), AudioError::Ok);
        }
        for (int p = 0; p < kPlayers; ++p) {
            ASSERT_EQ(lib.createStream(constSource(48000 * 10, { kValue[p][0], kValue[p][1] }),
                                       kNoSoundDevice, players[p]),
                      AudioError::Ok);
            for (int b = 0; b < kBuses; ++b) {
                Handle &s = splits[p][b];
                ASSERT_EQ(lib.createSplit(players[p], kNoSoundDevice, s), AudioError::Ok);
                ASSERT_EQ(
                    lib.mixerAdd(buses[b], s, MixFlag::Matrix | MixFlag::Paused | MixFlag::Buffer),
                    AudioError::Ok);
                ASSERT_EQ(lib.setMatrix(s, { kGain[p][b][0], 0.f, 0.f, kGain[p][b][1] }),
                          AudioError::Ok);
            }
        }
    }
    void setPaused(int p, int b, bool paused)
    {
        ASSERT_EQ(lib.mixerSetFlags(splits[p][b], paused ? MixFlag::Paused : 0u, MixFlag::Paused),
                  AudioError::Ok);
    }
    // Renders a block and checks every output against the splits that sound, each scaled
    // by `volume` (per player and bus).
    void expectOutputs(const bool sounding[kPlayers][kBuses], const float volume[kPlayers][kBuses])
    {
        std::vector<float> out(size_t(512) * 2 * kBuses);
        off->render(512, out.data());
        for (int b = 0; b < kBuses; ++b) {
            for (int side = 0; side < 2; ++side) {
                float want = 0.f;
                for (int p = 0; p < kPlayers; ++p)
                    if (sounding[p][b])
                        want += kValue[p][side] * kGain[p][b][side] * volume[p][b];
                const int c = 2 * b + side;
                EXPECT_EQ(out[size_t(c)], want) << "bus " << b << " side " << side;
                EXPECT_EQ(out[size_t(511 * 2 * kBuses + c)], want)
                    << "bus " << b << " side " << side;
            }
        }
    }

    AudioLibrary lib;
    DeviceId dev = 0;
    OfflineDevice *off = nullptr;
    Handle buses[kBuses] = {};
    Handle players[kPlayers] = {};
    Handle splits[kPlayers][kBuses] = {};
};

} // namespace

TEST_F(MatrixRoute, EachSplitKeepsItsGainsPauseVolumeLevelAndPosition)
{
    const float unity[kPlayers][kBuses] = { { 1.f, 1.f }, { 1.f, 1.f } };
    bool sounding[kPlayers][kBuses] = {};
    expectOutputs(sounding, unity); // added paused, as a show prepares them
    for (int p = 0; p < kPlayers; ++p)
        for (int b = 0; b < kBuses; ++b) {
            setPaused(p, b, false);
            sounding[p][b] = true;
        }
    expectOutputs(sounding, unity);

    // One split paused in its bus: only its share goes, and its level reads 0.
    setPaused(0, 1, true);
    sounding[0][1] = false;
    expectOutputs(sounding, unity);
    float left = -1.f, right = -1.f;
    ASSERT_EQ(lib.level(splits[0][1], 0.01f, left, right), AudioError::Ok);
    EXPECT_EQ(left, 0.f);
    EXPECT_EQ(right, 0.f);
    // Another split's volume: its share and its level follow (the level before the matrix).
    ASSERT_EQ(lib.setAttribute(splits[0][0], Attribute::Volume, 0.5f), AudioError::Ok);
    const float halfOne[kPlayers][kBuses] = { { 0.5f, 1.f }, { 1.f, 1.f } };
    expectOutputs(sounding, halfOne);
    ASSERT_EQ(lib.level(splits[0][0], 0.01f, left, right), AudioError::Ok);
    EXPECT_FLOAT_EQ(left, 0.25f);
    EXPECT_FLOAT_EQ(right, 0.125f);
    ASSERT_EQ(lib.level(splits[1][1], 0.01f, left, right), AudioError::Ok);
    EXPECT_FLOAT_EQ(left, 0.125f);
    EXPECT_FLOAT_EQ(right, 1.f);

    // Resumed, the paused split plays on from where it stopped: two blocks behind.
    setPaused(0, 1, false);
    sounding[0][1] = true;
    expectOutputs(sounding, halfOne);
    int64_t lagging = 0, leading = 0;
    lib.position(splits[0][1], lagging);
    lib.position(splits[0][0], leading);
    EXPECT_EQ(leading - lagging, 1024);
    expectOutputs(sounding, halfOne);
    lib.position(splits[0][1], lagging);
    lib.position(splits[0][0], leading);
    EXPECT_EQ(leading - lagging, 1024);
}

// Blocks in which nothing changed repeat the one before; a change made since still lands
// on the first frame after it. The changes go to a split that follows its player's first.
TEST_F(MatrixRoute, ChangesAfterSteadyBlocksLandOnTheNextFrame)
{
    bool sounding[kPlayers][kBuses] = {};
    float volume[kPlayers][kBuses] = { { 1.f, 1.f }, { 1.f, 1.f } };
    for (int p = 0; p < kPlayers; ++p)
        for (int b = 0; b < kBuses; ++b) {
            setPaused(p, b, false);
            sounding[p][b] = true;
        }
    expectOutputs(sounding, volume);
    expectOutputs(sounding, volume);
    const Handle s = splits[0][1];
    ASSERT_EQ(lib.setMatrix(s, { kGain[0][1][0] * 0.5f, 0.f, 0.f, kGain[0][1][1] * 0.5f }),
              AudioError::Ok);
    volume[0][1] = 0.5f;
    expectOutputs(sounding, volume);
    ASSERT_EQ(lib.setAttribute(s, Attribute::Volume, 0.5f), AudioError::Ok);
    volume[0][1] = 0.25f;
    expectOutputs(sounding, volume);

    int64_t at = 0;
    ASSERT_EQ(lib.position(s, at), AudioError::Ok);
    SyncHandle sync = 0;
    ASSERT_EQ(lib.setSync(s, SyncType::Position, at + 100, 0, test::postFrame, 0, sync),
              AudioError::Ok);
    expectOutputs(sounding, volume);
    std::vector<uint64_t> fired;
    lib.processEvents([&](const UiEvent &e) { fired.push_back(e.value); });
    EXPECT_EQ(fired, std::vector<uint64_t> { uint64_t(at + 100) });

    ASSERT_EQ(lib.stop(s), AudioError::Ok);
    sounding[0][1] = false;
    expectOutputs(sounding, volume);
}

// A player looped by a mix-time sync inside a block (the fixture's players stay paused):
// every split plays on from the loop point, reports the positions it plays and fires its
// own syncs there again.
TEST_F(MatrixRoute, SplitsFollowALoopJumpInsideABlock)
{
    constexpr int kLength = 4096;
    std::vector<float> ramp(size_t(kLength) * 2);
    for (int i = 0; i < kLength; ++i)
        ramp[size_t(2 * i)] = ramp[size_t(2 * i + 1)] = float(i) / kLength;
    Handle player = 0;
    ASSERT_EQ(
        lib.createStream(std::make_unique<MemorySource>(ramp, 2, 48000), kNoSoundDevice, player),
        AudioError::Ok);
    Handle split[kBuses] = {};
    for (int b = 0; b < kBuses; ++b) {
        ASSERT_EQ(lib.createSplit(player, kNoSoundDevice, split[b]), AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(buses[b], split[b], MixFlag::Matrix), AudioError::Ok);
    }
    constexpr int kFrom = 1007, kTo = 207;
    SyncHandle sync = 0;
    ASSERT_EQ(lib.setSync(
                  player, SyncType::Position, kFrom, SyncFlag::MixTime,
                  [](SyncContext &c, uint64_t) {
                      c.setPosition(kTo);
                      c.removeSelf();
                  },
                  0, sync),
              AudioError::Ok);
    // Just after the loop point: the frames the jump left in its block.
    constexpr int kSync = kTo + 3;
    ASSERT_EQ(lib.setSync(split[1], SyncType::Position, kSync, 0, test::postFrame, 0, sync),
              AudioError::Ok);

    // Into the block of the jump, then on.
    std::vector<float> out;
    for (const int frames : { kFrom + 3, 270 }) {
        std::vector<float> part(size_t(frames) * 2 * kBuses);
        off->render(frames, part.data());
        out.insert(out.end(), part.begin(), part.end());
        const int played = int(out.size()) / (2 * kBuses);
        for (Handle s : split) {
            int64_t at = 0;
            ASSERT_EQ(lib.position(s, at), AudioError::Ok);
            EXPECT_EQ(at, played - (kFrom - kTo));
        }
    }
    for (int i = 0; i < int(out.size()) / (2 * kBuses); ++i) {
        const float want = float(i < kFrom ? i : i - (kFrom - kTo)) / kLength;
        for (int c = 0; c < 2 * kBuses; ++c)
            ASSERT_EQ(out[size_t(i * 2 * kBuses + c)], want) << "frame " << i << " channel " << c;
    }
    std::vector<uint64_t> fired;
    lib.processEvents([&](const UiEvent &e) { fired.push_back(e.value); });
    EXPECT_EQ(fired, (std::vector<uint64_t> { kSync, kSync }));
}

TEST_F(MatrixRoute, SplitSyncsFireAndEndsAutoFreeAndFreedBusesLeaveTheRestPlaying)
{
    for (int p = 0; p < kPlayers; ++p)
        for (int b = 0; b < kBuses; ++b)
            setPaused(p, b, false);
    // A sync on one split (not the first of its player) fires when that split consumes its
    // frame.
    SyncHandle sync = 0;
    ASSERT_EQ(lib.setSync(splits[1][1], SyncType::Position, 700, 0, test::postFrame, 0, sync),
              AudioError::Ok);
    std::vector<float> out(size_t(1024) * 2 * kBuses);
    off->render(1024, out.data());
    std::vector<uint64_t> fired;
    lib.processEvents([&](const UiEvent &e) { fired.push_back(e.value); });
    EXPECT_EQ(fired, std::vector<uint64_t> { 700 });

    // A short player whose splits free themselves once it ends.
    Handle brief = 0;
    ASSERT_EQ(lib.createStream(constSource(300, { 1.f, 1.f }), kNoSoundDevice, brief),
              AudioError::Ok);
    Handle briefSplits[kBuses] = {};
    for (int b = 0; b < kBuses; ++b) {
        ASSERT_EQ(lib.createSplit(brief, kNoSoundDevice, briefSplits[b]), AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(buses[b], briefSplits[b], MixFlag::AutoFree), AudioError::Ok);
    }
    off->render(1024, out.data());
    EXPECT_EQ(out[0], kValue[0][0] * kGain[0][0][0] + kValue[1][0] * kGain[1][0][0] + 1.f);
    lib.processEvents();
    for (Handle s : briefSplits)
        EXPECT_FALSE(lib.valid(s));

    // Freeing a bus lets go of its splits; the other bus plays on. Freeing a player frees
    // its splits, links to them included.
    ASSERT_EQ(lib.setLink(splits[1][0], splits[0][0]), AudioError::Ok);
    ASSERT_EQ(lib.freeStream(buses[1]), AudioError::Ok);
    EXPECT_EQ(lib.mixerOf(splits[0][1]), 0u);
    off->render(256, out.data());
    EXPECT_EQ(out[0], kValue[0][0] * kGain[0][0][0] + kValue[1][0] * kGain[1][0][0]);
    EXPECT_EQ(out[2], 0.f);
    ASSERT_EQ(lib.freeStream(players[0]), AudioError::Ok);
    EXPECT_FALSE(lib.valid(splits[0][0]));
    EXPECT_EQ(lib.removeLink(splits[1][0], splits[0][0]), AudioError::Handle);
    off->render(256, out.data());
    EXPECT_EQ(out[0], kValue[1][0] * kGain[1][0][0]);
    lib.processEvents();
}

TEST(MatrixRouteSteps, SplitsStartedBlocksApartEachPlayTheirOwnFrames)
{
    // Six splits of one player into one bus, unpaused one block after another: each plays
    // the player from its own start (a few share pulls, the rest pull alone).
    constexpr int kSplits = 6;
    constexpr int kLength = 48000;
    std::vector<float> ramp(size_t(kLength) * 2);
    for (int i = 0; i < kLength; ++i)
        ramp[size_t(2 * i)] = ramp[size_t(2 * i + 1)] = float(i + 1) / float(kLength);
    AudioLibrary lib;
    DeviceId dev = 0;
    ASSERT_EQ(lib.openOfflineDevice(48000, 2, dev), AudioError::Ok);
    OfflineDevice *off = lib.offlineDevice(dev);
    off->start();
    Handle bus = 0, player = 0;
    ASSERT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, bus), AudioError::Ok);
    ASSERT_EQ(lib.bindOutput(dev, 0, bus), AudioError::Ok);
    ASSERT_EQ(
        lib.createStream(std::make_unique<MemorySource>(ramp, 2, 48000), kNoSoundDevice, player),
        AudioError::Ok);
    Handle splits[kSplits] = {};
    for (Handle &s : splits) {
        ASSERT_EQ(lib.createSplit(player, kNoSoundDevice, s), AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(bus, s, MixFlag::Matrix | MixFlag::Paused), AudioError::Ok);
        ASSERT_EQ(lib.setMatrix(s, { 0.125f, 0.f, 0.f, 0.125f }), AudioError::Ok);
    }
    std::vector<float> out(256 * 2);
    for (int block = 0; block < kSplits + 2; ++block) {
        if (block < kSplits)
            lib.mixerSetFlags(splits[block], 0, MixFlag::Paused);
        off->render(256, out.data());
        for (int i = 0; i < 256; i += 51) {
            double want = 0.0;
            for (int k = 0; k <= std::min(block, kSplits - 1); ++k)
                want += 0.125 * ramp[size_t(2 * ((block - k) * 256 + i))];
            EXPECT_NEAR(out[size_t(2 * i)], want, 1e-6) << "block " << block << " frame " << i;
        }
    }
    int64_t first = 0, last = 0;
    lib.position(splits[0], first);
    lib.position(splits[kSplits - 1], last);
    EXPECT_EQ(first - last, (kSplits - 1) * 256);
}

namespace {

// A volume slide, a pan slide and a matrix slide at once, as a fade of a routed player
// does. Every gain moves from its value at one block's start to its value at the next
// (or where its slide ends inside the block) in a straight line, then holds.
struct SlideCase
{
    const char *name;
    bool split; // through a split in a bound bus (else the player itself in the bus)
    float volume; // from 1, over volumeMs
    int volumeMs;
    float pan; // from 0, over panMs
    int panMs;
    float matrix[4]; // from side to side at unity, over matrixSeconds
    float matrixSeconds;
};

constexpr SlideCase kSlideCases[] = {
    { "volume ending inside a block", false, 0.25f, 10, 0.f, 0, { 1.f, 0.f, 0.f, 1.f }, 0.f },
    { "side to side matrix", false, 1.f, 0, 0.f, 0, { 0.5f, 0.f, 0.f, 2.f }, 0.01f },
    { "cross-fed matrix, volume and pan",
      false,
      0.5f,
      16,
      -0.5f,
      5,
      { 0.25f, 0.75f, 0.5f, 0.f },
      0.016f },
    { "split: volume ending inside a block", true, 0.25f, 10, 0.f, 0, { 1.f, 0.f, 0.f, 1.f }, 0.f },
    { "split: side to side matrix", true, 1.f, 0, 0.5f, 10, { 0.5f, 0.f, 0.f, 2.f }, 0.01f },
    { "split: cross-fed matrix, volume and pan",
      true,
      0.5f,
      16,
      -0.5f,
      5,
      { 0.25f, 0.75f, 0.5f, 0.f },
      0.016f },
};

// The value of a linear slide from `a` to `b` over `length` frames, at frame `f`.
double slideAt(double a, double b, int length, int f)
{
    return length <= 0 || f >= length ? b : a + (b - a) * double(f) / double(length);
}

} // namespace

TEST(MatrixRouteSlides, GainsRampStraightWithinEachBlockOnEveryPath)
{
    constexpr int kFrames = 1024;
    constexpr int kBlock = 256;
    // Ramp-encoded sides, so a frame taken from the wrong place shows.
    std::vector<float> src(size_t(4096) * 2);
    for (int i = 0; i < 4096; ++i) {
        src[size_t(2 * i)] = float(i + 1) / 2048.f;
        src[size_t(2 * i + 1)] = -float(i + 1) / 4096.f;
    }
    for (const SlideCase &c : kSlideCases) {
        SCOPED_TRACE(c.name);
        AudioLibrary lib;
        DeviceId dev = 0;
        ASSERT_EQ(lib.openOfflineDevice(48000, 4, dev), AudioError::Ok);
        OfflineDevice *off = lib.offlineDevice(dev);
        off->start();
        Handle buses[2] = {}, player = 0;
        for (int b = 0; b < 2; ++b) {
            ASSERT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, buses[b]),
                      AudioError::Ok);
            ASSERT_EQ(lib.bindOutput(dev, 2 * b, buses[b]), AudioError::Ok);
        }
        ASSERT_EQ(
            lib.createStream(std::make_unique<MemorySource>(src, 2, 48000), kNoSoundDevice, player),
            AudioError::Ok);
        // Splits: one holding at unity in bus 0 leads the pulls, the sliding one in bus 1
        // follows it.
        Handle sliding = player;
        if (c.split) {
            Handle held = 0;
            ASSERT_EQ(lib.createSplit(player, kNoSoundDevice, held), AudioError::Ok);
            ASSERT_EQ(lib.mixerAdd(buses[0], held, MixFlag::Matrix), AudioError::Ok);
            ASSERT_EQ(lib.createSplit(player, kNoSoundDevice, sliding), AudioError::Ok);
        }
        ASSERT_EQ(lib.mixerAdd(buses[1], sliding, MixFlag::Matrix), AudioError::Ok);
        ASSERT_EQ(lib.slideAttribute(sliding, Attribute::Volume, c.volume, c.volumeMs),
                  AudioError::Ok);
        ASSERT_EQ(lib.slideAttribute(sliding, Attribute::Pan, c.pan, c.panMs), AudioError::Ok);
        ASSERT_EQ(lib.setMatrix(sliding, { c.matrix, c.matrix + 4 }, c.matrixSeconds),
                  AudioError::Ok);
        std::vector<float> out(size_t(kFrames) * 4);
        off->render(kFrames, out.data());

        const int volumeLength = c.volumeMs * 48;
        const int panLength = c.panMs * 48;
        const int matrixLength = int(c.matrixSeconds * 48000.f + 0.5f);
        const int slideEnd = std::max({ volumeLength, panLength, matrixLength });
        // Gain from input side i to output side o at frame f (pan: linear, per input side).
        auto gain = [&](int o, int i, int f) {
            const double p = slideAt(0.0, c.pan, panLength, f);
            const double side = i == 0 ? std::min(1.0, 1.0 - p) : std::min(1.0, 1.0 + p);
            const double m = slideAt(o == i ? 1.0 : 0.0, c.matrix[2 * o + i], matrixLength, f);
            return m * slideAt(1.0, c.volume, volumeLength, f) * side;
        };
        for (int f = 0; f < kFrames; ++f) {
            const int start = f / kBlock * kBlock;
            const int ramp = std::clamp(slideEnd - start, 0, kBlock);
            const int at = f - start;
            for (int o = 0; o < 2; ++o) {
                double want = 0.0;
                for (int i = 0; i < 2; ++i) {
                    const double g0 = gain(o, i, start);
                    const double g1 = gain(o, i, start + ramp);
                    const double g = at < ramp ? g0 + (g1 - g0) * at / ramp : g1;
                    want += g * src[size_t(2 * f + i)];
                }
                ASSERT_NEAR(out[size_t(4 * f + 2 + o)], want, 1e-6)
                    << "frame " << f << " side " << o;
                if (c.split)
                    ASSERT_EQ(out[size_t(4 * f + o)], src[size_t(2 * f + o)]) << "frame " << f;
            }
        }
    }
}

// A fade on matrix routes: the device carries the splits' sliding gains on by itself while
// nothing changes, and must give, to the bit, what it gives when every block is worked out
// afresh (here forced by an unrelated change after each block). Slides that end on a block's
// edge, inside one, go on for long and start again midway; the feed's ring wraps.
TEST(MatrixRouteSlides, CarriedFadesSoundAsBlocksWorkedOutAfresh)
{
    constexpr int kPlayers = 3;
    constexpr int kBuses = 3;
    constexpr int kBlocks = 80; // 20480 frames: past the feed's ring of 16384
    constexpr int kLength = kBlocks * kBlockFrames;
    const auto run = [&](bool afresh) {
        AudioLibrary lib;
        DeviceId dev = 0;
        EXPECT_EQ(lib.openOfflineDevice(48000, 2 * kBuses, dev), AudioError::Ok);
        OfflineDevice *off = lib.offlineDevice(dev);
        off->start();
        Handle buses[kBuses] = {}, splits[kPlayers][kBuses] = {};
        for (int b = 0; b < kBuses; ++b) {
            lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, buses[b]);
            lib.bindOutput(dev, 2 * b, buses[b]);
        }
        for (int p = 0; p < kPlayers; ++p) {
            std::vector<float> src(size_t(kLength) * 2);
            for (int i = 0; i < kLength; ++i) {
                src[size_t(2 * i)] = float((i * (p + 3)) % 1000 + 1) / 1024.f;
                src[size_t(2 * i + 1)] = -float((i * (p + 5)) % 999 + 1) / 2048.f;
            }
            Handle player = 0;
            lib.createStream(std::make_unique<MemorySource>(src, 2, 48000), kNoSoundDevice, player);
            for (int b = 0; b < kBuses; ++b) {
                lib.createSplit(player, kNoSoundDevice, splits[p][b]);
                lib.mixerAdd(buses[b], splits[p][b], MixFlag::Matrix);
                lib.setMatrix(splits[p][b], { 0.3f + 0.1f * float(b), 0.f, 0.f, 0.9f });
            }
        }
        // Elsewhere, unheard: a change of its matrix is a change to the device all the same.
        Handle other = 0, otherBus = 0, otherSplit = 0;
        lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, otherBus);
        lib.createStream(constSource(1000, { 0.5f, 0.5f }), kNoSoundDevice, other);
        lib.createSplit(other, kNoSoundDevice, otherSplit);
        lib.mixerAdd(otherBus, otherSplit, MixFlag::Matrix);
        const auto fade = [&](int p, int b, float l, float r, int frames) {
            EXPECT_EQ(lib.setMatrix(splits[p][b], { l, 0.f, 0.f, r }, float(frames) / 48000.f),
                      AudioError::Ok);
        };
        std::vector<float> out;
        std::vector<float> block(size_t(kBlockFrames) * 2 * kBuses);
        for (int k = 0; k < kBlocks; ++k) {
            if (k == 2) {
                fade(0, 0, 0.f, 0.f, 4 * kBlockFrames); // ends on a block's edge
                fade(1, 1, 1.f, 0.25f, 1000); // inside a block
                fade(2, 2, 0.05f, 1.5f, 60 * kBlockFrames + 17);
                fade(0, 2, 0.7f, 0.7f, 30 * kBlockFrames);
            }
            if (k == 40)
                fade(1, 1, 0.f, 1.f, 7 * kBlockFrames + 100); // again, from where it got
            off->render(kBlockFrames, block.data());
            out.insert(out.end(), block.begin(), block.end());
            if (afresh)
                lib.setMatrix(otherSplit, { 1.f, 0.f, 0.f, float(k % 2) });
        }
        return out;
    };
    const std::vector<float> afresh = run(true);
    const std::vector<float> carried = run(false);
    ASSERT_EQ(afresh.size(), carried.size());
    for (size_t i = 0; i < afresh.size(); ++i) {
        ASSERT_EQ(carried[i], afresh[i])
            << "frame " << i / (2 * kBuses) << " channel " << i % (2 * kBuses);
    }
}
