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
// max |src[i]|
float peakAbs(const float *src, int n) noexcept;
// Splits interleaved frames into planes (dst[c][i] = src[i x channels + c]).
void deinterleave(float *const *dst, const float *__restrict src, int channels, int n) noexcept;
// Joins planes into interleaved frames.
void interleave(float *__restrict dst, const float *const *src, int channels, int n) noexcept;

} // namespace kvx::audio::detail
