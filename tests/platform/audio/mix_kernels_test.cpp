// The players' mixing pass against its per-frame formula: the vectorised pass must give the
// sums and output levels of frame-by-frame arithmetic (to a few roundings: its gains step
// eight frames at a time), the source levels exactly, and leave every frame outside its span
// as it was, for every length (whole vectors, a tail, shorter than one vector), at any
// alignment, adding or writing, measuring the outputs or not.
#include "platform/audio/detail/mix_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace kvx::audio::detail;

namespace {

// Comparing bit patterns is stricter than comparing floats: 0.f == -0.f holds although their bits
// differ, and a NaN never equals itself. memcpy gives the bits without breaking the aliasing
// rules.
uint32_t bitsOf(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// One xorshift step per call. The state is advanced through the reference, so a fixed seed gives
// the same samples on each run; it must not be zero, since zero maps to itself. Read as a signed
// integer and scaled, the result lies in [-0.5, 0.5]: a state of 0x80000000 gives -0.5.
float noise(uint32_t &x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return float(int32_t(x)) * (0.5f / 2147483648.f);
}

TEST(MixKernels, StereoPassMatchesItsFormula)
{
    struct Case
    {
        int n;
        int offset; // floats past an aligned start, for sources and planes alike
        // True overwrites the planes with the scaled source; false adds it to what they hold.
        bool set;
        bool out;
        // Gain change per frame, for the left and right sides.
        float stepL, stepR;
    };
    // With steps of eight frames, 256 is 32 whole groups, 255 leaves seven over, 17 leaves one,
    // and 7 and 1 never fill a group. Zero frames must change neither planes nor levels.
    const Case cases[] = {
        { 256, 0, false, false, 1e-4f, -2e-4f }, { 256, 1, true, false, 1e-4f, 0.f },
        { 255, 3, false, true, -3e-3f, 1e-3f }, { 7, 0, true, true, 1e-2f, 1e-2f },
        { 1, 5, false, true, 0.f, 0.f },        { 0, 0, true, true, 1e-3f, 1e-3f },
        { 17, 2, true, false, 0.f, -1e-3f },    { 64, 7, false, true, 0.f, 0.f },
    };
    uint32_t seed = 12345;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " offset " << c.offset << " set "
                                        << c.set << " out " << c.out);
        // The offset is at most 7, so the 16 spare elements leave at least nine behind the span;
        // these show any write past its end.
        std::vector<float> src(size_t(2 * c.n + 16)), l(size_t(c.n + 16)), r(size_t(c.n + 16));
        for (float &s : src)
            s = noise(seed);
        // A negative zero and a loud sample on each side, to see them measured.
        if (c.n > 2) {
            // Noise stays within 0.5, so the two loud samples decide the expected peaks: 0.9 left,
            // from the last frame, and 0.95 right, from the one before. The guard on n keeps these
            // indices inside the span.
            src[size_t(c.offset + 2)] = -0.f;
            src[size_t(c.offset + 2 * (c.n - 1))] = -0.9f;
            src[size_t(c.offset + 2 * (c.n - 2) + 1)] = 0.95f;
        }
        for (size_t i = 0; i < l.size(); ++i) {
            l[i] = noise(seed);
            r[i] = noise(seed);
        }
        const float gl = 0.75f, gr = 0.5f;
        const float *in = src.data() + c.offset;
        // Copied before the pass runs, so frames outside the span still hold the noise they are
        // compared with later.
        std::vector<float> wantL(l), wantR(r);
        // A pass continues from the levels it is given. The 0.1 and 0.2 repeat what is put into
        // pass.peakL and pass.outR below, and must come back unchanged when n is 0. The zeros
        // match the two levels the test leaves unset.
        float wantPeakL = 0.1f, wantPeakR = 0.f, wantOutL = 0.f, wantOutR = 0.2f;
        for (int i = 0; i < c.n; ++i) {
            const float a = in[2 * i], b = in[2 * i + 1];
            float &x = wantL[size_t(c.offset + i)];
            float &y = wantR[size_t(c.offset + i)];
            // In the first case, frame 100 has a left gain of 0.75 + 100 * 0.0001 = 0.76 and a
            // right gain of 0.5 - 100 * 0.0002 = 0.48.
            x = (c.set ? 0.f : x) + (gl + c.stepL * float(i)) * a;
            y = (c.set ? 0.f : y) + (gr + c.stepR * float(i)) * b;
            // Source peaks are taken before the gain, output peaks from the finished sum.
            wantPeakL = std::max(wantPeakL, std::fabs(a));
            wantPeakR = std::max(wantPeakR, std::fabs(b));
            wantOutL = std::max(wantOutL, std::fabs(x));
            wantOutR = std::max(wantOutR, std::fabs(y));
        }
        StereoPass pass;
        pass.l = l.data() + c.offset;
        pass.r = r.data() + c.offset;
        pass.src = in;
        pass.n = c.n;
        pass.gl = gl;
        pass.stepL = c.stepL;
        pass.gr = gr;
        pass.stepR = c.stepR;
        pass.set = c.set;
        pass.measureOut = c.out;
        pass.peakL = 0.1f;
        pass.outR = 0.2f;
        mixStereoPass(pass);
        const float peakL = pass.peakL, peakR = pass.peakR, outL = pass.outL, outR = pass.outR;
        constexpr float kRoundings = 1e-6f;
        for (size_t i = 0; i < l.size(); ++i) {
            const bool inside = i >= size_t(c.offset) && i < size_t(c.offset + c.n);
            if (inside) {
                ASSERT_NEAR(l[i], wantL[i], kRoundings) << "left frame " << i;
                ASSERT_NEAR(r[i], wantR[i], kRoundings) << "right frame " << i;
            } else {
                ASSERT_EQ(bitsOf(l[i]), bitsOf(wantL[i])) << "left frame " << i;
                ASSERT_EQ(bitsOf(r[i]), bitsOf(wantR[i])) << "right frame " << i;
            }
        }
        // Taking a maximum of absolute values rounds nothing, so these can be held to the bit,
        // unlike the output levels, which inherit the rounding of the sums.
        EXPECT_EQ(bitsOf(peakL), bitsOf(wantPeakL));
        EXPECT_EQ(bitsOf(peakR), bitsOf(wantPeakR));
        if (c.out) {
            EXPECT_NEAR(outL, wantOutL, kRoundings);
            EXPECT_NEAR(outR, wantOutR, kRoundings);
        }
    }
}

} // namespace

namespace {

TEST(MixKernels, PairedPassGivesWhatTwoPassesGive)
{
    // Two sources in one pass: the same sums to the bit as one pass after the other, each
    // source's own levels, and the outputs' level of the finished sums.
    struct Case
    {
        int n;
        int offset;
        bool set;
        bool out;
    };
    const Case cases[] = { { 256, 0, true, true }, { 256, 3, false, false }, { 255, 1, false, true },
                           { 7, 0, true, false },  { 1, 2, false, true },    { 0, 0, true, true } };
    uint32_t seed = 777;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " offset " << c.offset << " set "
                                        << c.set << " out " << c.out);
        std::vector<float> a(size_t(2 * c.n + 16)), b(a.size()), l(size_t(c.n + 16)), r(l.size());
        for (size_t i = 0; i < a.size(); ++i) {
            a[i] = noise(seed);
            b[i] = noise(seed);
        }
        for (size_t i = 0; i < l.size(); ++i) {
            l[i] = noise(seed);
            r[i] = noise(seed);
        }
        // Builds a fresh pair of descriptions on the given planes. Both routes get the same gains,
        // steps and starting levels, so a difference can only come from how the passes are run.
        auto passes = [&](float *pl, float *pr) {
            StereoPass first, second;
            first.l = second.l = pl + c.offset;
            first.r = second.r = pr + c.offset;
            first.n = second.n = c.n;
            first.src = a.data() + c.offset;
            second.src = b.data() + c.offset;
            first.gl = 0.75f;
            first.stepL = 1e-3f;
            first.gr = 0.5f;
            first.stepR = -2e-3f;
            second.gl = 0.25f;
            second.stepL = 0.f;
            second.gr = 1.f;
            second.stepR = 3e-3f;
            // Only the first source carries the case's flag: if the second overwrote the planes,
            // the first would be lost from the sum.
            first.set = c.set;
            // One starting peak on each source, on opposite sides, so levels swapped between
            // sources or sides would show.
            first.peakL = 0.05f;
            second.peakR = 0.1f;
            return std::pair { first, second };
        };
        std::vector<float> l1(l), r1(r), l2(l), r2(r);
        auto [oneA, oneB] = passes(l1.data(), r1.data());
        mixStereoPass(oneA);
        // Run one after the other, the sums are finished only after the second pass, so that one
        // measures the outputs. The pair takes the request on its first description, which is why
        // pairA's output levels are compared with oneB's below.
        oneB.measureOut = c.out;
        mixStereoPass(oneB);
        auto [pairA, pairB] = passes(l2.data(), r2.data());
        pairA.measureOut = c.out;
        mixStereoPair(pairA, pairB);
        for (size_t i = 0; i < l.size(); ++i) {
            // Float addition is not associative, so equality to the bit holds the pair to the
            // order of adding the first source, then the second. The loop covers the spare frames
            // too.
            ASSERT_EQ(bitsOf(l2[i]), bitsOf(l1[i])) << "left frame " << i;
            ASSERT_EQ(bitsOf(r2[i]), bitsOf(r1[i])) << "right frame " << i;
        }
        EXPECT_EQ(bitsOf(pairA.peakL), bitsOf(oneA.peakL));
        EXPECT_EQ(bitsOf(pairA.peakR), bitsOf(oneA.peakR));
        EXPECT_EQ(bitsOf(pairB.peakL), bitsOf(oneB.peakL));
        EXPECT_EQ(bitsOf(pairB.peakR), bitsOf(oneB.peakR));
        if (c.out) {
            EXPECT_EQ(bitsOf(pairA.outL), bitsOf(oneB.outL));
            EXPECT_EQ(bitsOf(pairA.outR), bitsOf(oneB.outR));
        }
    }
}

} // namespace
