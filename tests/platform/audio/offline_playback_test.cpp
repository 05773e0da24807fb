// Playback through the offline device: length, volume and pan curves, slides, syncs and
// seamless loops, checked sample by sample.
#include "audio_test_util.h"
#include "offline_fixture.h"

#include "platform/audio/audio_library.h"
#include "platform/audio/offline_device.h"
#include "platform/audio/sync_context.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace kvx::audio;
using kvx::audio::test::constSource;
using kvx::audio::test::OfflinePlayback;
using kvx::audio::test::peak;
using kvx::audio::test::postFrame;
using kvx::audio::test::sineSource;

// Renders known signals through a started 48 kHz stereo offline device and compares the output
// with values worked out beforehand or by formula. The fixture tests take their library and device
// from OfflinePlayback, while the bus level test opens its own for every row of its table.
// Playback advances as a test renders, so what is set between two render calls falls on a known
// frame. Output is interleaved: frame f has its left sample at 2 * f and its right one at 2 * f +
// 1. Sync callbacks report back through posted events or through a pointer carried in their user
// value.
struct GainCase
{
    Curve curve;
    float volume;
    float pan;
    float left;
    float right;
};

// GoogleTest builds a new fixture for every parameter, so curves and attributes set for one case
// can't leak into the next.
class OfflineGain : public OfflinePlayback, public ::testing::WithParamInterface<GainCase>
{
};

// Checks each gain twice: in the rendered samples and in what level() reports. The source holds
// 4800 frames and 2400 are rendered, so it can't run out before frame 1000 or inside the 0.05 s
// level window, which is 2400 frames.
TEST_P(OfflineGain, CurvesGiveTheirGains)
{
    const GainCase c = GetParam();
    lib.setVolumeCurve(c.curve);
    lib.setPanCurve(c.curve);
    const Handle h = stream(constSource(4800, { 1.f, 1.f }));
    lib.setAttribute(h, Attribute::Volume, c.volume);
    lib.setAttribute(h, Attribute::Pan, c.pan);
    lib.play(h);
    const auto out = render(2400);
    // The tolerance has a fixed part for gains of zero and a part that grows with the gain. For
    // the -90 dB case it is about 1e-6 against 3.16e-5, so that case still tells a faint signal
    // from silence.
    EXPECT_NEAR(out[2 * 1000], c.left, 1e-6f + c.left * 1e-5f);
    EXPECT_NEAR(out[2 * 1000 + 1], c.right, 1e-6f + c.right * 1e-5f);
    float l = 0, r = 0;
    ASSERT_EQ(lib.level(h, 0.05f, l, r), AudioError::Ok);
    EXPECT_NEAR(l, c.left, 1e-5f);
    EXPECT_NEAR(r, c.right, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, OfflineGain,
    ::testing::Values(GainCase { Curve::Linear, 0.1f, 0.f, 0.1f, 0.1f },
                      GainCase { Curve::Logarithmic, 0.8f, 0.f, 0.1f, 0.1f }, // -20 dB
                      GainCase { Curve::Logarithmic, 0.f, 0.f, 0.f, 0.f },
                      GainCase { Curve::Linear, 1.f, -1.f, 1.f, 0.f }, // right silent
                      GainCase { Curve::Linear, 1.f, 1.f, 0.f, 1.f },
                      GainCase { Curve::Linear, 1.f, -0.25f, 1.f, 0.75f },
                      GainCase { Curve::Logarithmic, 1.f, -0.9f, 1.f, 3.1622777e-5f }, // -90 dB
                      // Fully panned the far side is at the floor, -100 dB: silence.
                      GainCase { Curve::Logarithmic, 1.f, -1.f, 1.f, 0.f },
                      GainCase { Curve::Logarithmic, 1.f, 0.2f, 0.1f, 1.f }));

TEST_F(OfflinePlayback, SineAtMinus20dBPeaksAtATenth)
{
    lib.setVolumeCurve(Curve::Logarithmic);
    const Handle h = stream(sineSource(48000));
    lib.setAttribute(h, Attribute::Volume, 0.8f);
    lib.play(h);
    const auto out = render(48000);
    EXPECT_NEAR(peak(out, 2, 0, 0, 48000), 0.1f, 1e-4f);
    EXPECT_NEAR(peak(out, 2, 1, 0, 48000), 0.1f, 1e-4f);
    // Offline rendering runs faster than real time: some load, well under 100 %.
    EXPECT_GT(lib.cpuLoad(), 0.f);
    EXPECT_LT(lib.cpuLoad(), 100.f);
}

TEST_F(OfflinePlayback, SlidesReachTheirValueAtTheirTime)
{
    // Linear: the gain falls in a straight line; logarithmic: the decibels do.
    lib.setVolumeCurve(Curve::Linear);
    // This stream sounds only on the left and the logarithmic one only on the right, so both
    // slides can be read from one render without mixing.
    const Handle lin = stream(constSource(48000, { 1.f, 0.f }));
    lib.play(lin);
    render(256);
    ASSERT_EQ(lib.slideAttribute(lin, Attribute::Volume, 0.f, 500), AudioError::Ok);
    EXPECT_TRUE(lib.sliding(lin, Attribute::Volume));
    // The curve changes while the linear slide is still running. The 0.5 expected half way also
    // checks that a slide already begun keeps its straight line.
    lib.setVolumeCurve(Curve::Logarithmic);
    const Handle log = stream(constSource(48000, { 0.f, 1.f }));
    lib.play(log);
    lib.setAttribute(log, Attribute::Volume, 1.f);
    lib.slideAttribute(log, Attribute::Volume, 0.8f, 500);

    // The slides last 500 ms, or 24000 frames, and start at frame 0 of this buffer. Frame 12000 is
    // half way, and frame 24000 is the first that must hold the exact final value.
    const auto out = render(30000);
    EXPECT_NEAR(out[2 * 12000], 0.5f, 0.01f);
    EXPECT_NEAR(out[2 * 12000 + 1], std::pow(10.f, -0.5f), 0.01f); // -10 dB half way
    EXPECT_NEAR(out[2 * 23990], 0.f, 0.01f);
    EXPECT_EQ(out[2 * 24000], 0.f);
    EXPECT_FLOAT_EQ(out[2 * 24000 + 1], 0.1f);
    EXPECT_FLOAT_EQ(out[2 * 29999 + 1], 0.1f);
    EXPECT_FALSE(lib.sliding(lin, Attribute::Volume));
    float v = -1;
    lib.attribute(log, Attribute::Volume, v);
    EXPECT_FLOAT_EQ(v, 0.8f);
}

TEST_F(OfflinePlayback, ALongLogarithmicSlideKeepsToItsCurveWhateverTheBlockSizes)
{
    // 80 dB down over 20 s, rendered in blocks of changing lengths (as a device may ask):
    // the gain at every half second is the curve's, to a hundredth of a decibel.
    lib.setVolumeCurve(Curve::Logarithmic);
    const int seconds = 20;
    // One second more than the slide lasts, so there is still signal to measure after the slide
    // has ended.
    const Handle h = stream(constSource(48000 * (seconds + 1), { 1.f, 1.f }));
    lib.play(h);
    lib.slideAttribute(h, Attribute::Volume, 0.2f, seconds * 1000);
    // The lengths add up to 2417 frames, so block edges keep shifting against the half-second
    // checkpoints. A gain that depended on how the slide is cut into blocks would drift from the
    // curve.
    const int sizes[] = { 256, 100, 512, 37, 256, 256, 1000 };
    std::vector<float> out;
    for (size_t k = 0; out.size() < size_t(2 * 48000 * (seconds + 1)); ++k) {
        const auto part = render(sizes[k % std::size(sizes)]);
        out.insert(out.end(), part.begin(), part.end());
    }
    for (int half = 1; half < 2 * seconds; ++half) {
        const int frame = half * 24000;
        // Volume 0.2 is -80 dB, a factor of 10^-4, reached after 960000 frames. At the first
        // checkpoint, frame 24000, the exponent is -0.1 and the gain about 0.794. The check below
        // divides by this value, so the error is judged in proportion even where the signal is
        // very faint.
        const float want = std::pow(10.f, -4.f * float(frame) / float(48000 * seconds));
        EXPECT_NEAR(out[size_t(2 * frame)] / want, 1.f, 2e-3f) << "at " << half * 0.5 << " s";
    }
    // This is the left sample of frame 960240, 240 frames past the end of the slide, where the
    // gain must rest on its target.
    EXPECT_FLOAT_EQ(out[size_t(2 * 48000 * seconds + 480)], 1e-4f);
}

TEST_F(OfflinePlayback, PositionSyncsFireInTheBlockOfTheirFrame)
{
    // The same expectations hold with and without MixTime: one event, in the right block, carrying
    // the exact frame.
    for (const uint32_t flags : { 0u, SyncFlag::MixTime }) {
        const Handle h = stream(sineSource(96000));
        SyncHandle s = 0;
        ASSERT_EQ(lib.setSync(h, SyncType::Position, 48000, flags, postFrame, 0, s),
                  AudioError::Ok);
        lib.play(h);
        int64_t firedBlockStart = -1;
        int fired = 0;
        for (int64_t start = 0; start < 96000; start += 256) {
            off->render(256);
            // Events are drained after every block, which is what ties an event to the block that
            // posted it. Draining once at the end would lose that.
            lib.processEvents([&](const UiEvent &e) {
                EXPECT_EQ(e.value, 48000u);
                EXPECT_EQ(e.handle, h);
                firedBlockStart = start;
                ++fired;
            });
        }
        EXPECT_EQ(fired, 1);
        // With blocks of 256 the sync must fire in the one starting at 187 * 256 = 47872, which
        // ends before 48128. The posted value must still be 48000, not the start of the block.
        EXPECT_LE(firedBlockStart, 48000);
        EXPECT_GT(firedBlockStart + 256, 48000);
        lib.freeStream(h);
    }
}

namespace {
// Reaches loopWrap as a pointer packed into the sync's user value, so it must stay alive for as
// long as the sync can fire.
struct LoopState
{
    int64_t start;
    int passes; // wraps still to do; 9999 endless
    std::atomic<int> wraps { 0 };
};

void loopWrap(SyncContext &c, uint64_t user)
{
    auto *s = reinterpret_cast<LoopState *>(user);
    c.setPosition(s->start);
    // The jump comes before this test, so the last counted pass still wraps. With passes = 3 the
    // sync jumps three times, then removes itself, and the fourth arrival at the loop end plays
    // on.
    if (++s->wraps == s->passes)
        c.removeSelf();
}
} // namespace

TEST_F(OfflinePlayback, ALoopMadeByASyncIsSeamless)
{
    // Loop points on whole periods of the 1 kHz sine (48 frames), away from zero
    // crossings of the block grid, so any gap or repeated frame shows as a jump.
    const auto src = kvx::audio::test::sine(48000, 2, 1000);
    const Handle h = stream(std::make_unique<MemorySource>(src, 2, 48000));
    LoopState loop { 4800, 3, {} };
    SyncHandle s = 0;
    ASSERT_EQ(lib.setSync(h, SyncType::Position, 9600 + 7, SyncFlag::MixTime, loopWrap,
                          reinterpret_cast<uint64_t>(&loop), s),
              AudioError::Ok);
    // Moves the start by the same 7 frames as the sync position, before playback can reach it. The
    // loop is then 9607 - 4807 = 4800 frames, exactly 100 periods of the sine; with the start left
    // at 4800 the wave would jump at every wrap.
    loop.start = 4800 + 7;
    lib.play(h);
    const auto out = render(30000);
    // Three wraps, then playback runs on past the loop end.
    EXPECT_EQ(loop.wraps.load(), 3);
    // The steepest change between neighbouring frames of a unit sine at 1 kHz, about 0.131, plus a
    // little for rounding.
    const float maxStep = float(2 * M_PI * 1000 / 48000) + 1e-4f;
    for (int i = 1; i < 30000; ++i)
        ASSERT_LE(std::fabs(out[size_t(2 * i)] - out[size_t(2 * i - 2)]), maxStep) << "at " << i;
    for (int i = 0; i < 30000; ++i) {
        const int loopLen = 4800;
        int srcFrame = i;
        // Maps an output frame to its source frame. Frame 9607 is the first wrap and maps to 4807;
        // 14407 and 19207 map there too. The cap of 3 stops further wraps, so frame 24007 maps to
        // 9607 and the source runs on beyond the loop.
        if (i >= 9607)
            srcFrame = i - loopLen * std::min(3, (i - 9607) / loopLen + 1);
        ASSERT_EQ(out[size_t(2 * i)], src[size_t(2 * srcFrame)]) << "at " << i;
    }
}

TEST_F(OfflinePlayback, LinkedStreamsStartAndStopTogether)
{
    // Each stream has a side of its own, so the output shows which of the two is sounding although
    // only the first is played and stopped directly.
    const Handle a = stream(constSource(48000, { 0.25f, 0.f }));
    const Handle b = stream(constSource(48000, { 0.f, 0.5f }));
    ASSERT_EQ(lib.setLink(a, b), AudioError::Ok);
    SyncHandle s = 0;
    lib.setSync(
        a, SyncType::Position, 1000, 0, [](SyncContext &c, uint64_t) { c.stop(); }, 0, s);
    lib.play(a);
    const auto out = render(2048);
    EXPECT_EQ(out[2 * 10], 0.25f);
    EXPECT_EQ(out[2 * 10 + 1], 0.5f);
    EXPECT_EQ(lib.state(b), ActiveState::Stopped);
    // The stop is asked for at frame 1000 without MixTime, so silence is required only from 1024,
    // the next multiple of 256. Frames 1000 to 1023 are left unchecked.
    EXPECT_EQ(peak(out, 2, 0, 1024, 2048), 0.f);
    EXPECT_EQ(peak(out, 2, 1, 1024, 2048), 0.f);
}

TEST_F(OfflinePlayback, OfflineDeviceWritesWhatAPairPlayed)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("pair.wav").toStdString();
    ASSERT_EQ(off->recordPair(0, path), AudioError::Ok);
    const Handle h = stream(constSource(1000, { 0.5f, -0.5f }));
    lib.play(h);
    render(2000);
    // Recording must end before the file is opened for reading below, so that its length and
    // samples are complete.
    off->stopRecording();
    // libsndfile expects a zeroed SF_INFO when it opens a file for reading.
    SF_INFO info {};
    SNDFILE *f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    // The source has 1000 frames but the recording follows the device, so the silence after the
    // stream ends is in the file as well. Frame 1000 is the first silent one.
    EXPECT_EQ(info.frames, 2000);
    EXPECT_EQ(info.channels, 2);
    std::vector<float> v(4000);
    sf_readf_float(f, v.data(), 2000);
    sf_close(f);
    EXPECT_EQ(v[0], 0.5f);
    EXPECT_EQ(v[1], -0.5f);
    EXPECT_EQ(v[2 * 1000], 0.f);
}

TEST_F(OfflinePlayback, BusesSharingAPairSumAndEachReadsItsOwnLevel)
{
    // The first bus at unity renders straight into the pair; the others add on top.
    Handle buses[3] = {};
    // Powers of two add without rounding in float, so the sums can be compared exactly.
    const float levels[3] = { 0.25f, 0.125f, 0.5f };
    for (int b = 0; b < 3; ++b) {
        ASSERT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, buses[b]),
                  AudioError::Ok);
        ASSERT_EQ(lib.bindOutput(dev, 0, buses[b]), AudioError::Ok);
        Handle src = 0;
        ASSERT_EQ(
            lib.createStream(constSource(48000, { levels[b], -levels[b] }), kNoSoundDevice, src),
            AudioError::Ok);
        ASSERT_EQ(lib.mixerAdd(buses[b], src, 0), AudioError::Ok);
    }
    // Halves the third bus from 0.5 to 0.25, giving a total of 0.625 on the pair. Its own level
    // must show the reduced value, while the other two keep theirs.
    lib.setAttribute(buses[2], Attribute::Volume, 0.5f);
    const auto out = render(1024);
    EXPECT_EQ(out[2 * 1000], 0.25f + 0.125f + 0.25f);
    EXPECT_EQ(out[2 * 1000 + 1], -(0.25f + 0.125f + 0.25f));
    for (int b = 0; b < 3; ++b) {
        float l = 0, r = 0;
        lib.level(buses[b], 0.01f, l, r);
        EXPECT_EQ(l, b == 2 ? 0.25f : levels[b]) << "bus " << b;
        // The right side carries the negated signal, so equal readings show that a level is a
        // magnitude without sign.
        EXPECT_EQ(r, l);
    }
}

namespace {

// Players in one bus at unity on the device's pair, in list order.
struct BusPlayer
{
    float left, right;
    int frames = 48000; // its length (a short one ends inside one of the two blocks)
    float volume = 1.f; // linear
    bool paused = false;
    bool split = false; // through a split (mixed into the bus ahead of the players)
};

struct BusLevelCase
{
    const char *name;
    std::vector<BusPlayer> players;
    float left, right; // the bus level over the first block
};

// The expected level is the largest magnitude of the summed signal, not a sum of the players'
// levels. Opposite signs on the right give |0.5 - 0.75| = 0.25, not 1.25. When the last player
// ends at frame 100, the left peaks at 0.75 before that frame and the right at 0.5 after it, so
// both parts of the block must count.
const BusLevelCase kBusLevelCases[] = {
    { "two players add", { { 0.25f, -0.5f }, { 0.5f, 0.125f } }, 0.75f, 0.375f },
    { "opposite signs cancel", { { 0.5f, 0.5f }, { -0.25f, -0.75f } }, 0.25f, 0.25f },
    { "the last one paused", { { 0.5f, -0.5f }, { 0.25f, 0.25f, 48000, 1.f, true } }, 0.5f, 0.5f },
    { "the last one ends inside the block",
      { { 0.5f, -0.5f }, { 0.25f, 0.25f, 100 } },
      0.75f,
      0.5f },
    { "the first one ends inside the next block",
      { { 0.25f, 0.25f, 300 }, { 0.5f, -0.5f } },
      0.75f,
      0.25f },
    { "the last one at half volume",
      { { 0.5f, 0.5f }, { 0.5f, -0.5f, 48000, 0.5f } },
      0.75f,
      0.25f },
    { "a split mixed in first",
      { { 0.5f, 0.5f, 48000, 1.f, false, true }, { -0.25f, 0.125f } },
      0.25f,
      0.625f },
};

} // namespace

TEST(OfflineBusLevel, UnityBusReadsTheLevelOfWhatItsPlayersSum)
{
    for (const BusLevelCase &c : kBusLevelCases) {
        SCOPED_TRACE(c.name);
        // A new library per row keeps players of an earlier row out of the sum.
        AudioLibrary lib;
        DeviceId dev = 0;
        ASSERT_EQ(lib.openOfflineDevice(48000, 2, dev), AudioError::Ok);
        OfflineDevice *off = lib.offlineDevice(dev);
        off->start();
        Handle bus = 0;
        ASSERT_EQ(lib.createMixer(48000, 2, MixerFlag::NonStop, kNoSoundDevice, bus),
                  AudioError::Ok);
        ASSERT_EQ(lib.bindOutput(dev, 0, bus), AudioError::Ok);
        for (const BusPlayer &p : c.players) {
            Handle h = 0;
            ASSERT_EQ(
                lib.createStream(constSource(p.frames, { p.left, p.right }), kNoSoundDevice, h),
                AudioError::Ok);
            if (p.split) {
                Handle s = 0;
                ASSERT_EQ(lib.createSplit(h, kNoSoundDevice, s), AudioError::Ok);
                // The split takes the place of its source from here on, so the bus and the volume
                // below act on the split.
                h = s;
            }
            ASSERT_EQ(
                lib.mixerAdd(bus, h,
                             (p.split ? MixFlag::Matrix : 0) | (p.paused ? MixFlag::Paused : 0)),
                AudioError::Ok);
            lib.setAttribute(h, Attribute::Volume, p.volume);
        }
        std::vector<float> out(size_t(512) * 2);
        off->render(256, out.data());
        float l = 0, r = 0;
        // The window is 240 frames, less than the 256 rendered. It must be read before the second
        // block: a player of 300 frames ends there, and the right side would then rise from 0.25
        // to 0.5.
        ASSERT_EQ(lib.level(bus, 0.005f, l, r), AudioError::Ok);
        EXPECT_EQ(l, c.left);
        EXPECT_EQ(r, c.right);
        // Every frame is the sum of what plays (a short player leaves nothing behind, also
        // in the next block).
        off->render(256, out.data() + 512);
        // Steps of 50 land on frames 100 and 300, the first frames after the two short players
        // end, so a single frame too many would show.
        for (int f = 0; f < 512; f += 50) {
            for (int side = 0; side < 2; ++side) {
                // Works out the sum straight from the table, leaving out paused and finished
                // players. At frame 300 of the row with a 300-frame player only the second one
                // counts, giving 0.5 and -0.5.
                float want = 0.f;
                for (const BusPlayer &p : c.players)
                    if (!p.paused && f < p.frames)
                        want += p.volume * (side == 0 ? p.left : p.right);
                ASSERT_EQ(out[size_t(2 * f + side)], want) << "frame " << f << " side " << side;
            }
        }
    }
}
