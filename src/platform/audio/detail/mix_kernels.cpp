#include "platform/audio/detail/mix_kernels.h"

#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__) \
    && !defined(__SANITIZE_ADDRESS__)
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

KVX_CLONES float peakAbs(const float *src, int n) noexcept
{
    float m = 0.f;
    for (int i = 0; i < n; ++i) {
        const float a = std::fabs(src[i]);
        m = a > m ? a : m;
    }
    return m;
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
