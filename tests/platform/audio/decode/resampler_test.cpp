/*
 * Pushes sine tones through a resampler in uneven blocks and compares the result with a sine
 * computed directly at the target rate. The helper convert calls process until the input is used
 * up and then flush until nothing comes, so a test sees one whole signal. The same helper shows
 * that a reset resampler repeats its output exactly.
 */
#include "audio_files.h"

#include "platform/audio/decode/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace kvx::audio;

namespace {

// Interleaved samples, the same on every channel, peaking at 0.5 and so well inside full scale.
std::vector<float> sine(int rate, int frames, int channels, double freq)
{
    std::vector<float> v(size_t(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            v[size_t(i * channels + c)] =
                float(0.5 * std::sin(2 * std::numbers::pi * freq * i / rate));
    return v;
}

// Runs the whole input through in uneven blocks, as a feeder does, then drains.
std::vector<float> convert(Resampler &r, const std::vector<float> &in)
{
    const int ch = r.channels();
    const int64_t frames = int64_t(in.size()) / ch;
    std::vector<float> out;
    std::vector<float> block(size_t(700 * ch));
    int64_t pos = 0;
    int step = 0;
    while (pos < frames) {
        // The sizes cycle through 100, 273, 446, 619 and 792 frames. At 44100 to 48000, 792 frames
        // would make about 862, more than the 700 the block holds, so part of the input may be
        // left over.
        const int64_t n = std::min<int64_t>(frames - pos, 100 + 173 * (step++ % 5));
        int64_t used = 0;
        const int64_t got = r.process(in.data() + pos * ch, n, block.data(), 700, &used);
        out.insert(out.end(), block.begin(), block.begin() + got * ch);
        // Moves on by what was taken, not by n, so that leftover input is offered again and no
        // frames are skipped.
        pos += used;
    }
    for (int64_t got; (got = r.flush(block.data(), 700)) > 0;)
        out.insert(out.end(), block.begin(), block.begin() + got * ch);
    return out;
}

} // namespace

TEST(Resampler, KeepsFrequencyLengthAndTiming)
{
    struct Case
    {
        int from, to, channels;
    };
    const Case cases[] = {{44100, 48000, 2}, {48000, 44100, 1}, {96000, 48000, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        Resampler r;
        ASSERT_TRUE(r.init(c.from, c.to, c.channels));
        const std::vector<float> out = convert(r, sine(c.from, 2 * c.from, c.channels, 1000));
        const int64_t frames = int64_t(out.size()) / c.channels;
        EXPECT_NEAR(double(frames), 2.0 * c.to, 2.0); // +-1 frame per second
        EXPECT_EQ(r.outputFramesFor(2 * c.from), 2 * c.to);
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_NEAR(kvx::test::toneFrequency(out, c.channels, ch, c.to), 1000.0, 0.5);
        // The filter's delay is taken out: the output is the same sine at the new rate.
        const auto ideal = sine(c.to, int(frames), c.channels, 1000);
        float worst = 0;
        // Leaves out a tenth of a second at each end, 4800 frames at 48000, where the tone starts
        // and stops abruptly and the filter has no full signal around it.
        for (int64_t i = c.to / 10 * c.channels; i < (frames - c.to / 10) * c.channels; ++i)
            worst = std::max(worst, std::fabs(out[size_t(i)] - ideal[size_t(i)]));
        EXPECT_LT(worst, 1e-3f);
    }
}

TEST(Resampler, ResetStartsAFreshSignalAndBadSetupsAreRefused)
{
    Resampler r;
    ASSERT_TRUE(r.init(44100, 48000, 2));
    const auto in = sine(44100, 4410, 2, 440);
    const auto first = convert(r, in);
    r.reset();
    // Exact equality holds only if nothing of the drained first run remains; convert restarts its
    // block sizes, so both runs are cut alike.
    EXPECT_EQ(convert(r, in), first);

    Resampler bad;
    EXPECT_FALSE(bad.init(0, 48000, 2));
    EXPECT_FALSE(bad.init(44100, 48000, 0));
    EXPECT_FALSE(bad.isValid());
    float out[8];
    EXPECT_EQ(bad.process(out, 1, out, 4), 0);
}
