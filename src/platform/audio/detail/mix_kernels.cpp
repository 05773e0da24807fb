#include "platform/audio/detail/mix_kernels.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)                                \
    && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define KVX_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KVX_CLONES
#endif

namespace kvx::audio::detail {

KVX_CLONES void mixAdd(float *__restrict dst, const float *__restrict src, int n, float g) noexcept
{
    for (int i = 0; i < n; ++i)
        dst[i] += g * src[i];
}

KVX_CLONES void mixAddRamp(float *__restrict dst, const float *__restrict src, int n, float g0,
                           float step) noexcept
{
    for (int i = 0; i < n; ++i)
        dst[i] += (g0 + step * float(i)) * src[i];
}

namespace {
// Non-negative floats order like their bit patterns, so an integer max (which the
// compiler vectorises without fast-math) finds the peak.
inline int32_t absBits(float f) noexcept
{
    int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits & 0x7fffffff;
}
inline float fromBits(int32_t bits) noexcept
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
} // namespace

KVX_CLONES float mixAddPeak(float *__restrict dst, const float *__restrict src, int n,
                            float g) noexcept
{
    int32_t m = 0;
    for (int i = 0; i < n; ++i) {
        const float s = src[i];
        dst[i] += g * s;
        const int32_t b = absBits(s);
        m = b > m ? b : m;
    }
    return fromBits(m);
}

KVX_CLONES float mixAddRampPeak(float *__restrict dst, const float *__restrict src, int n, float g0,
                                float step) noexcept
{
    int32_t m = 0;
    for (int i = 0; i < n; ++i) {
        const float s = src[i];
        dst[i] += (g0 + step * float(i)) * s;
        const int32_t b = absBits(s);
        m = b > m ? b : m;
    }
    return fromBits(m);
}

namespace {
using V8f = float __attribute__((vector_size(32)));
using V8i = int32_t __attribute__((vector_size(32)));

// Each lane's peak raised to |v| (as bits: see absBits). By reference: a vector passed by
// value would change the calling convention between the clones.
[[gnu::always_inline]] inline void raisePeak(V8i &peak, const V8f &v, const V8i &abs) noexcept
{
    V8i bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits &= abs;
    peak = bits > peak ? bits : peak;
}

inline int32_t maxLane(const V8i &v, int32_t m) noexcept
{
    for (int k = 0; k < 8; ++k)
        m = v[k] > m ? v[k] : m;
    return m;
}

// One source of a stereo pass, as the pass works on it.
struct PassSource
{
    const float *src;
    float gl, stepL, gr, stepR;
    int32_t peakL, peakR; // as bits (see absBits)
};

// One pass of interleaved stereo from S sources into two planes (see mixStereoPass),
// inlined into each clone below: Set writes instead of adding, Out also measures the planes
// afterwards. The sources are added in their order, as S passes one after the other would
// (the same sums to the bit), but the planes are read and written once. Eight frames a
// step, and one cache line of the span that follows each source asked for a step: the next
// block of an in-memory source mostly lies there, and asked for a line at a time, spread
// over the mixing, the reads never queue up behind each other.
template<int S, bool Set, bool Out>
[[gnu::always_inline]] inline void stereoRamp(float *__restrict l, float *__restrict r, int n,
                                              PassSource *in, int32_t *outs) noexcept
{
    int32_t ol = Out ? outs[0] : 0, orr = Out ? outs[1] : 0;
    int i = 0;
    if (n >= 8) {
        const V8i abs = V8i {} + 0x7fffffff;
        V8i vol = V8i {} + ol, vor = V8i {} + orr;
        // The gains step by eight frames' worth each time round: a few roundings off the
        // per-frame formula by the end of a block (far below hearing), two additions instead
        // of five operations.
        const V8f at = { 0.f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f };
        const float *__restrict src[S];
        V8i peakL[S], peakR[S];
        V8f gainL[S], gainR[S], stepL8[S], stepR8[S];
        for (int s = 0; s < S; ++s) {
            src[s] = in[s].src;
            peakL[s] = V8i {} + in[s].peakL;
            peakR[s] = V8i {} + in[s].peakR;
            gainL[s] = in[s].gl + in[s].stepL * at;
            gainR[s] = in[s].gr + in[s].stepR * at;
            stepL8[s] = V8f {} + 8.f * in[s].stepL;
            stepR8[s] = V8f {} + 8.f * in[s].stepR;
        }
        for (; i + 8 <= n; i += 8) {
            V8f x, y;
            if (!Set) {
                std::memcpy(&x, l + i, sizeof x);
                std::memcpy(&y, r + i, sizeof y);
            }
            for (int s = 0; s < S; ++s) {
                __builtin_prefetch(src[s] + 2 * n + 2 * i);
                V8f v0, v1;
                std::memcpy(&v0, src[s] + 2 * i, sizeof v0);
                std::memcpy(&v1, src[s] + 2 * i + 8, sizeof v1);
                // Each side's frames of both halves in one step within the 128-bit lanes,
                // then their 64-bit pairs into frame order: two shuffles a side.
                // (shufflevector: GCC and clang both take it; GCC's own shuffle is GCC's.)
                const V8f ea = __builtin_shufflevector(v0, v1, 0, 2, 8, 10, 4, 6, 12, 14);
                const V8f eb = __builtin_shufflevector(v0, v1, 1, 3, 9, 11, 5, 7, 13, 15);
                const V8f a = __builtin_shufflevector(ea, ea, 0, 1, 4, 5, 2, 3, 6, 7);
                const V8f b = __builtin_shufflevector(eb, eb, 0, 1, 4, 5, 2, 3, 6, 7);
                if (Set && s == 0) {
                    x = gainL[s] * a;
                    y = gainR[s] * b;
                } else {
                    x += gainL[s] * a;
                    y += gainR[s] * b;
                }
                gainL[s] += stepL8[s];
                gainR[s] += stepR8[s];
                raisePeak(peakL[s], a, abs);
                raisePeak(peakR[s], b, abs);
            }
            std::memcpy(l + i, &x, sizeof x);
            std::memcpy(r + i, &y, sizeof y);
            if (Out) {
                raisePeak(vol, x, abs);
                raisePeak(vor, y, abs);
            }
        }
        for (int s = 0; s < S; ++s) {
            in[s].peakL = maxLane(peakL[s], in[s].peakL);
            in[s].peakR = maxLane(peakR[s], in[s].peakR);
        }
        if (Out) {
            ol = maxLane(vol, ol);
            orr = maxLane(vor, orr);
        }
    }
    for (; i < n; ++i) {
        float x = Set ? 0.f : l[i], y = Set ? 0.f : r[i];
        for (int s = 0; s < S; ++s) {
            const float a = in[s].src[2 * i];
            const float b = in[s].src[2 * i + 1];
            const float pa = (in[s].gl + in[s].stepL * float(i)) * a;
            const float pb = (in[s].gr + in[s].stepR * float(i)) * b;
            x = Set && s == 0 ? pa : x + pa;
            y = Set && s == 0 ? pb : y + pb;
            const int32_t ba = absBits(a);
            const int32_t bb = absBits(b);
            in[s].peakL = ba > in[s].peakL ? ba : in[s].peakL;
            in[s].peakR = bb > in[s].peakR ? bb : in[s].peakR;
        }
        l[i] = x;
        r[i] = y;
        if (Out) {
            const int32_t bx = absBits(x);
            const int32_t by = absBits(y);
            ol = bx > ol ? bx : ol;
            orr = by > orr ? by : orr;
        }
    }
    if (Out) {
        outs[0] = ol;
        outs[1] = orr;
    }
}

template<int S> [[gnu::always_inline]] inline void stereoPass(StereoPass &p, PassSource *in) noexcept
{
    if (p.measureOut) {
        int32_t outs[2] = { absBits(p.outL), absBits(p.outR) };
        if (p.set)
            stereoRamp<S, true, true>(p.l, p.r, p.n, in, outs);
        else
            stereoRamp<S, false, true>(p.l, p.r, p.n, in, outs);
        p.outL = fromBits(outs[0]);
        p.outR = fromBits(outs[1]);
    } else if (p.set) {
        stereoRamp<S, true, false>(p.l, p.r, p.n, in, nullptr);
    } else {
        stereoRamp<S, false, false>(p.l, p.r, p.n, in, nullptr);
    }
}

PassSource passSource(const StereoPass &p) noexcept
{
    return { p.src, p.gl, p.stepL, p.gr, p.stepR, absBits(p.peakL), absBits(p.peakR) };
}

void takePeaks(StereoPass &p, const PassSource &s) noexcept
{
    p.peakL = fromBits(s.peakL);
    p.peakR = fromBits(s.peakR);
}
} // namespace

KVX_CLONES void mixStereoPass(StereoPass &p) noexcept
{
    PassSource in[1] = { passSource(p) };
    stereoPass<1>(p, in);
    takePeaks(p, in[0]);
}

KVX_CLONES void mixStereoPair(StereoPass &first, StereoPass &second) noexcept
{
    PassSource in[2] = { passSource(first), passSource(second) };
    stereoPass<2>(first, in);
    takePeaks(first, in[0]);
    takePeaks(second, in[1]);
}

KVX_CLONES void mixStereoPlanes(float *__restrict l, float *__restrict r, const float *__restrict a,
                                const float *__restrict b, int n, float gl, float stepL, float gr,
                                float stepR) noexcept
{
    if (stepL == 0.f && stepR == 0.f) {
        for (int i = 0; i < n; ++i) {
            l[i] += gl * a[i];
            r[i] += gr * b[i];
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        l[i] += (gl + stepL * float(i)) * a[i];
        r[i] += (gr + stepR * float(i)) * b[i];
    }
}

KVX_CLONES float peakAbs(const float *src, int n) noexcept
{
    int32_t m = 0;
    for (int i = 0; i < n; ++i) {
        const int32_t b = absBits(src[i]);
        m = b > m ? b : m;
    }
    return fromBits(m);
}

KVX_CLONES void deinterleave(float *const *dst, const float *__restrict src, int channels,
                             int n) noexcept
{
    if (channels == 2) {
        float *__restrict l = dst[0];
        float *__restrict r = dst[1];
        for (int i = 0; i < n; ++i) {
            l[i] = src[2 * i];
            r[i] = src[2 * i + 1];
        }
        return;
    }
    for (int c = 0; c < channels; ++c) {
        float *__restrict d = dst[c];
        for (int i = 0; i < n; ++i)
            d[i] = src[i * channels + c];
    }
}

KVX_CLONES void interleave(float *__restrict dst, const float *const *src, int channels,
                           int n) noexcept
{
    if (channels == 2) {
        const float *__restrict l = src[0];
        const float *__restrict r = src[1];
        for (int i = 0; i < n; ++i) {
            dst[2 * i] = l[i];
            dst[2 * i + 1] = r[i];
        }
        return;
    }
    for (int c = 0; c < channels; ++c) {
        const float *__restrict s = src[c];
        for (int i = 0; i < n; ++i)
            dst[i * channels + c] = s[i];
    }
}

} // namespace kvx::audio::detail
