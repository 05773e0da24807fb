#pragma once
// The inner loops of mixing, kept free of branches and aliasing so the compiler
// vectorises them (with an AVX2 clone picked at load time). Render thread; real-time safe.
#include <cstdint>

namespace kvx::audio::detail {

// dst[i] += g x src[i]
void mixAdd(float *__restrict dst, const float *__restrict src, int n, float g) noexcept;
// dst[i] += (g0 + step x i) x src[i]
void mixAddRamp(float *__restrict dst, const float *__restrict src, int n, float g0,
                float step) noexcept;
// The same, giving max |src[i]| over the span (one pass for mixing and metering).
float mixAddPeak(float *__restrict dst, const float *__restrict src, int n, float g) noexcept;
float mixAddRampPeak(float *__restrict dst, const float *__restrict src, int n, float g0,
                     float step) noexcept;
// One pass of interleaved stereo straight into two planes, each side with its own ramp:
// l[i] = (set ? 0 : l[i]) + (gl + stepL x i) x src[2i], and r[i] the same with gr, stepR
// and src[2i + 1]; raises peakL/peakR to each side's max |src| and, with measureOut,
// outL/outR to the largest |l[i]|, |r[i]| after mixing (the level of the outputs when this
// is the last pass over them). Asks on the way for the n frames that follow src (the next
// block of an in-memory source).
struct StereoPass
{
    float *l = nullptr;
    float *r = nullptr;
    const float *src = nullptr;
    int n = 0;
    float gl = 0.f, stepL = 0.f, gr = 0.f, stepR = 0.f;
    bool set = false; // l and r held nothing yet: written, not added to
    bool measureOut = false;
    float peakL = 0.f, peakR = 0.f;
    float outL = 0.f, outR = 0.f;
};
void mixStereoPass(StereoPass &pass) noexcept;
// Two sources into the same planes in one pass, as mixStereoPass on `first` and then on
// `second` would give them (the same sums to the bit, the planes read and written once):
// the planes, length, set and measureOut are first's, and so is the outputs' level; each
// source's gains and peaks are its own.
void mixStereoPair(StereoPass &first, StereoPass &second) noexcept;
// Two planes into two planes, each side with its own gain ramp (step 0: a held gain):
// l[i] += (gl + stepL x i) x a[i], r[i] += (gr + stepR x i) x b[i].
void mixStereoPlanes(float *__restrict l, float *__restrict r, const float *__restrict a,
                     const float *__restrict b, int n, float gl, float stepL, float gr,
                     float stepR) noexcept;
// max |src[i]|
float peakAbs(const float *src, int n) noexcept;
// Splits interleaved frames into planes (dst[c][i] = src[i x channels + c]).
void deinterleave(float *const *dst, const float *__restrict src, int channels, int n) noexcept;
// Joins planes into interleaved frames.
void interleave(float *__restrict dst, const float *const *src, int channels, int n) noexcept;

} // namespace kvx::audio::detail
