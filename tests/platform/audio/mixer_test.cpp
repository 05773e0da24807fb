// Mixers, split streams, matrices, flags, channel mix and the error codes of misuse.
#include "audio_test_util.h"

#include "platform/audio/audio_device.h"

#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"
#include "platform/audio/sync_context.h"

#include <gtest/gtest.h>

using namespace kvx::audio;
using kvx::audio::test::constSource;

namespace {

// GoogleTest builds a new fixture for each test, so streams, devices and library settings do not
// carry over from one to the next.
class Mixing : public ::testing::Test
{
protected:
    // Makes a stream without a sound device: it advances when it is read or mixed, and play()
    // refuses it with DecodeOnly. A failed creation is recorded but does not stop the test.
    Handle decode(std::unique_ptr<FrameSource> src)
    {
        Handle h = 0;
        EXPECT_EQ(lib.createStream(std::move(src), kNoSoundDevice, h), AudioError::Ok);
        return h;
    }
    // The rate is fixed at 48000, and sources have to match it: adding one of 44100 is refused
    // with Frequency.
    Handle mixer(uint32_t flags = MixerFlag::NonStop, int channels = 2)
    {
        Handle h = 0;
        EXPECT_EQ(lib.createMixer(48000, channels, flags, kNoSoundDevice, h), AudioError::Ok);
        return h;
    }
    std::vector<float> pull(Handle h, int frames, int channels = 2)
    {
        // The -9 lies outside what these tests mix, so a sample counted as read but never written
        // stands out. The vector is then cut to the frames delivered, and a negative count becomes
        // an empty vector.
        std::vector<float> v(size_t(frames) * size_t(channels), -9.f);
        const int64_t n = lib.read(h, v.data(), frames);
        v.resize(size_t(std::max<int64_t>(n, 0)) * size_t(channels));
        return v;
    }
    AudioLibrary lib;
};

} // namespace

TEST_F(Mixing, MatrixRoutesAndSlidesPerSource)
{
    const Handle m = mixer();
    const Handle mono = decode(constSource(48000, { 1.f }));
    ASSERT_EQ(lib.mixerAdd(m, mono, MixFlag::Matrix), AudioError::Ok);
    auto v = pull(m, 256);
    EXPECT_EQ(v[0], 1.f); // a mono source feeds both sides until a matrix is set
    EXPECT_EQ(v[1], 1.f);
    // A mono source in a stereo mixer takes two gains, left then right. Without a slide time they
    // apply from the next block pulled.
    ASSERT_EQ(lib.setMatrix(mono, { 0.f, 0.5f }), AudioError::Ok);
    v = pull(m, 256);
    EXPECT_EQ(v[0], 0.f);
    EXPECT_EQ(v[1], 0.5f);
    // 480 frames = 10 ms: the slide ends inside the second block and holds after.
    ASSERT_EQ(lib.setMatrix(mono, { 1.f, 0.f }, 0.01f), AudioError::Ok);
    // Samples are interleaved, so frame 240 starts at index 480. It is halfway through the slide:
    // left from 0 to 1 is at 0.5, right from 0.5 to 0 at 0.25. The tolerance spans a few frames'
    // steps, while the end values must be exact.
    v = pull(m, 512);
    EXPECT_NEAR(v[2 * 240], 0.5f, 0.01f);
    EXPECT_NEAR(v[2 * 240 + 1], 0.25f, 0.01f);
    EXPECT_EQ(v[2 * 480], 1.f);
    EXPECT_EQ(v[2 * 480 + 1], 0.f);
    std::vector<float> rows;
    lib.matrix(mono, rows);
    EXPECT_EQ(rows, (std::vector<float> { 1.f, 0.f }));
}

TEST_F(Mixing, SourcesComeAndGoWhileTheMixerRunsAndPausedOnesAreSkipped)
{
    const Handle m = mixer();
    const Handle a = decode(constSource(48000, { 0.25f, 0.25f }));
    const Handle b = decode(constSource(48000, { 0.5f, 0.5f }));
    lib.mixerAdd(m, a, 0);
    EXPECT_EQ(pull(m, 100)[0], 0.25f);
    lib.mixerAdd(m, b, MixFlag::Paused);
    EXPECT_EQ(pull(m, 100)[0], 0.25f);
    uint32_t old = 0;
    // The last two flag arguments are new values and a mask: 0 under the Paused mask clears that
    // flag alone. The old flags come back through the pointer.
    ASSERT_EQ(lib.mixerSetFlags(b, 0, MixFlag::Paused, &old), AudioError::Ok);
    EXPECT_EQ(old, MixFlag::Paused);
    EXPECT_EQ(pull(m, 100)[0], 0.75f);
    float l = 0, r = 0;
    lib.level(b, 0.05f, l, r);
    EXPECT_EQ(l, 0.5f);
    // Paused in its mixer, or its mixer paused: it reads silent at once, not its last level.
    lib.mixerSetFlags(b, MixFlag::Paused, MixFlag::Paused);
    lib.level(b, 0.05f, l, r);
    EXPECT_EQ(l, 0.f);
    lib.mixerSetFlags(b, 0, MixFlag::Paused);
    EXPECT_EQ(pull(m, 100)[0], 0.75f);
    // Here the source itself is not paused, only its mixer, and its level must still read zero.
    lib.stop(m);
    lib.level(b, 0.05f, l, r);
    EXPECT_EQ(l, 0.f);
    lib.play(m);
    lib.mixerSetFlags(b, MixFlag::Paused, MixFlag::Paused);
    EXPECT_EQ(pull(m, 100)[0], 0.25f);
    lib.mixerSetFlags(b, 0, MixFlag::Paused);
    lib.mixerRemove(a);
    EXPECT_EQ(pull(m, 100)[0], 0.5f);
    int64_t pos = 0;
    lib.position(b, pos);
    // The source was running for three of the six pulls, 100 frames each.
    EXPECT_EQ(pos, 300); // a paused source does not advance
    EXPECT_EQ(lib.mixerOf(a), 0u);
    EXPECT_EQ(lib.mixerOf(b), m);
}

TEST_F(Mixing, EndingMixerEndsWithItsSourcesAndAutoFreeReleasesThem)
{
    const Handle m = mixer(MixerFlag::End);
    const Handle a = decode(constSource(300, { 0.1f, 0.1f }));
    ASSERT_EQ(lib.mixerAdd(m, a, MixFlag::AutoFree), AudioError::Ok);
    std::vector<float> v(2 * 1024);
    int64_t total = 0;
    // The bound keeps a mixer that never ends from hanging the test; it would reach 2048 frames
    // and fail the check on the total. The 300 source frames take two reads of 256, the second
    // with 44 frames of sound.
    for (int i = 0; i < 8; ++i) {
        const int64_t n = lib.read(m, v.data(), 256);
        if (n <= 0)
            break;
        total += n;
    }
    EXPECT_EQ(total, 512); // the mixer renders whole blocks until it sees the end
    // The end travels as an event record, and the source is released when that record is handled
    // here, so validity is checked only afterwards.
    lib.processEvents();
    EXPECT_FALSE(lib.valid(a));
    AudioError e = AudioError::Ok;
    // A count of 0 alone does not say why nothing came; the error tells an ended mixer from a
    // failed read.
    EXPECT_EQ(lib.read(m, v.data(), 256, &e), 0);
    EXPECT_EQ(e, AudioError::Ended);
}

TEST_F(Mixing, AnEndLostToAFullQueueIsPostedAgainAndTheSourceFreed)
{
    DeviceId dev = 0;
    ASSERT_EQ(lib.openOfflineDevice(48000, 2, dev), AudioError::Ok);
    OfflineDevice *off = lib.offlineDevice(dev);
    off->start();
    const Handle m = mixer();
    ASSERT_EQ(lib.bindOutput(dev, 0, m), AudioError::Ok);
    const Handle chatty = decode(constSource(48000, { 0.f, 0.f }));
    const Handle a = decode(constSource(300, { 0.1f, 0.1f }));
    ASSERT_EQ(lib.mixerAdd(m, chatty, 0), AudioError::Ok);
    ASSERT_EQ(lib.mixerAdd(m, a, MixFlag::AutoFree), AudioError::Ok);
    // Fills the render thread's queue just before `a` ends.
    SyncHandle s = 0;
    // Position 200 comes before the 300 frames of `a` run out, and both fall within the 512 frames
    // rendered below. MixTime runs the callback during rendering, so its posts are queued ahead of
    // the end record.
    ASSERT_EQ(lib.setSync(
                  chatty, SyncType::Position, 200, SyncFlag::MixTime,
                  [](SyncContext &c, uint64_t) {
                      for (int i = 0; i < 5000; ++i)
                          c.post(kFirstUserEvent, uint64_t(i));
                  },
                  0, s),
              AudioError::Ok);
    off->render(512);
    // Shows that the queue really overflowed; otherwise the rest would pass without testing the
    // retry.
    EXPECT_GT(lib.device(dev)->counts().droppedEvents, 0u);
    int records = 0;
    // Draining the queue makes the room that the end record needs when the next render posts it
    // again.
    lib.processEvents([&](const UiEvent &) { ++records; });
    EXPECT_GT(records, 0);
    EXPECT_TRUE(lib.valid(a)); // its end record did not fit
    off->render(256);
    lib.processEvents();
    EXPECT_FALSE(lib.valid(a));
}

TEST_F(Mixing, SplitsShareOneDecodeAndKeepTheirOwnAttributes)
{
    DeviceId dev = 0;
    ASSERT_EQ(lib.openOfflineDevice(48000, 2, dev), AudioError::Ok);
    OfflineDevice *off = lib.offlineDevice(dev);
    off->start();
    // Full scale on both sides, so each output sample below directly shows the gain of the split
    // that feeds it.
    const Handle src = decode(constSource(48000, { 1.f, 1.f }));
    Handle s1 = 0, s2 = 0;
    ASSERT_EQ(lib.createSplit(src, dev, s1), AudioError::Ok);
    ASSERT_EQ(lib.createSplit(src, dev, s2), AudioError::Ok);
    lib.setAttribute(s1, Attribute::Volume, 0.25f);
    // Hard left for this split and hard right for the other: out[0] then comes from s1 alone at
    // 0.25 and out[1] from s2 alone at 0.5.
    lib.setAttribute(s1, Attribute::Pan, -1.f);
    lib.setAttribute(s2, Attribute::Volume, 0.5f);
    lib.setAttribute(s2, Attribute::Pan, 1.f);
    // Only s1 is played below; the link starts s2 with it.
    lib.setLink(s1, s2);
    // A sync on a split fires when that split consumes the frame.
    SyncHandle sy = 0;
    ASSERT_EQ(lib.setSync(
                  s1, SyncType::Position, 1000, 0,
                  [](SyncContext &c, uint64_t) { c.post(kFirstUserEvent, c.frame()); }, 0, sy),
              AudioError::Ok);
    lib.play(s1);
    std::vector<float> out(2 * 2048);
    off->render(2048, out.data());
    EXPECT_EQ(out[0], 0.25f);
    EXPECT_EQ(out[1], 0.5f);
    int64_t p1 = 0, p2 = 0, pd = 0;
    lib.position(s1, p1);
    lib.position(s2, p2);
    lib.position(src, pd);
    EXPECT_EQ(p1, 2048);
    EXPECT_EQ(p2, 2048);
    // The decode stream may run ahead of its splits but cannot be behind what they have consumed.
    EXPECT_GE(pd, 2048);
    int fired = 0;
    // Counts only records carrying frame 1000, so other events in the queue do not matter, and a
    // sync firing late or twice would fail.
    lib.processEvents([&](const UiEvent &e) { fired += e.value == 1000; });
    EXPECT_EQ(fired, 1);
    // Freeing the decode stream frees what was split from it.
    ASSERT_EQ(lib.freeStream(src), AudioError::Ok);
    EXPECT_FALSE(lib.valid(s1));
    EXPECT_FALSE(lib.valid(s2));
    // The device goes on rendering after its sources are gone, and must give silence.
    off->render(256, out.data());
    EXPECT_EQ(out[0], 0.f);
}

TEST_F(Mixing, ChannelMixFoldsAStereoSourceToMono)
{
    const Handle m = mixer();
    const Handle a = decode(constSource(4800, { 1.f, 0.f }));
    lib.mixerAdd(m, a, 0);
    // One entry per output channel names the source channel to take, and -1 takes the mean of them
    // all: (1 + 0) / 2 = 0.5 on both sides.
    ASSERT_EQ(lib.setChannelMix(a, { -1, -1 }), AudioError::Ok);
    auto v = pull(m, 64);
    EXPECT_EQ(v[0], 0.5f);
    EXPECT_EQ(v[1], 0.5f);
    ASSERT_EQ(lib.setChannelMix(a, { 1, 0 }), AudioError::Ok); // swap sides
    v = pull(m, 64);
    EXPECT_EQ(v[0], 0.f);
    EXPECT_EQ(v[1], 1.f);
}

TEST_F(Mixing, MisuseIsRefusedWithItsErrorCode)
{
    const Handle m = mixer();
    const Handle a = decode(constSource(100, { 1.f, 1.f }));
    const Handle other = decode(constSource(100, { 1.f }, 44100));
    const Handle freed = decode(constSource(100, { 1.f }));
    lib.freeStream(freed);
    std::vector<float> buf(200);
    AudioError readError = AudioError::Ok;
    Handle dummy = 0;
    lib.mixerAdd(m, a, 0);

    // The calls run in order while the array is built, after `a` has joined the mixer, so they
    // share one library state and a new case must not disturb those after it. Two gains do not fit
    // the stereo `a`, though they would a mono source, and position 101 lies past its 100 frames.
    struct Case
    {
        const char *what;
        AudioError got;
        AudioError want;
    } cases[] = {
        { "rate differs", lib.mixerAdd(m, other, 0), AudioError::Frequency },
        { "already in a mixer", lib.mixerAdd(m, a, 0), AudioError::Already },
        { "play a decoding stream", lib.play(other), AudioError::DecodeOnly },
        { "freed handle", lib.setAttribute(freed, Attribute::Volume, 1.f), AudioError::Handle },
        { "zero handle", lib.stop(0), AudioError::Handle },
        { "matrix shape", lib.setMatrix(a, { 1.f, 0.f }), AudioError::Format },
        { "matrix outside a mixer", lib.setMatrix(other, { 1.f, 1.f }), AudioError::NotAvailable },
        { "seek past the end", lib.setPosition(a, 101), AudioError::Position },
        { "pull a mixer's source", (lib.read(a, buf.data(), 10, &readError), readError),
          AudioError::NotAvailable },
        { "no such device", lib.createMixer(48000, 2, 0, 7, dummy), AudioError::Device },
        { "too many channels", lib.createMixer(48000, 65, 0, 0, dummy), AudioError::Format },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want) << c.what << ": " << errorName(c.got);
}

TEST_F(Mixing, TwoSourcesOfOneMixerSumAsEachAloneWouldGiveIt)
{
    // Two stereo sources from memory in one mixer, as most buses' players are (mixed
    // together in one pass), against each alone in a mixer of its own: the same frames to
    // the bit and the same levels, while one slides and loops mid-block and the other holds.
    auto noise = [](int frames, uint32_t seed, bool loop) {
        std::vector<float> v(size_t(frames) * 2);
        for (float &s : v) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            s = float(int32_t(seed)) * (0.5f / 2147483648.f);
        }
        return std::make_unique<MemorySource>(std::move(v), 2, 48000, loop);
    };
    lib.setVolumeCurve(Curve::Logarithmic);
    const Handle both = mixer(), aloneA = mixer(), aloneB = mixer();
    // Index 0 is the copy in the shared mixer, index 1 the copy alone in its own.
    Handle a[2], b[2];
    for (int k = 0; k < 2; ++k) {
        // The first wrap falls in the fourth block, at its frame 232 (768 + 232 = 1000). The other
        // source is longer than the 10240 frames pulled, so it neither loops nor ends.
        a[k] = decode(noise(1000, 1, true)); // loops every 1000 frames: inside blocks
        b[k] = decode(noise(48000, 2, false));
        ASSERT_EQ(lib.mixerAdd(k == 0 ? both : aloneA, a[k], 0), AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(k == 0 ? both : aloneB, b[k], 0), AudioError::Ok);
        lib.setAttribute(b[k], Attribute::Volume, 0.9f);
        lib.slideAttribute(a[k], Attribute::Volume, 0.6f, 300);
    }
    for (int block = 0; block < 40; ++block) {
        // All three mixers advance by one block per turn, which keeps slides and loop points
        // aligned between the copies.
        const auto mixed = pull(both, 256), wantA = pull(aloneA, 256), wantB = pull(aloneB, 256);
        ASSERT_EQ(mixed.size(), 512u);
        for (size_t i = 0; i < mixed.size(); ++i)
            ASSERT_EQ(mixed[i], wantA[i] + wantB[i]) << "block " << block << " sample " << i;
        // From here the index picks the source, 0 for `a` and 1 for `b`, no longer the mixer: l
        // and r hold levels from the shared mixer, wl and wr those from the lone ones.
        float l[2], r[2], wl[2], wr[2];
        lib.level(a[0], 0.001f, l[0], r[0]);
        lib.level(a[1], 0.001f, wl[0], wr[0]);
        lib.level(b[0], 0.001f, l[1], r[1]);
        lib.level(b[1], 0.001f, wl[1], wr[1]);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(l[k], wl[k]) << "block " << block;
            EXPECT_EQ(r[k], wr[k]) << "block " << block;
        }
    }
}
