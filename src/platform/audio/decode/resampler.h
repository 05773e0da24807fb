#pragma once
// Streaming sample-rate converter for interleaved float frames (libsoxr, high quality).
// One thread at a time: the feeder thread for file sources, or whoever owns a mixer's
// rate conversion. process() allocates nothing once the first block of the largest
// size has passed, but libsoxr does not promise that; keep it off the render thread.
#include <cstdint>

struct soxr;

namespace kvx::audio {

class Resampler
{
public:
    enum class Quality { Quick, Medium, High, VeryHigh };

    Resampler() = default;
    ~Resampler();
    Resampler(const Resampler &) = delete;
    Resampler &operator=(const Resampler &) = delete;

    // False when the rates or channel count are invalid or libsoxr refused.
    bool init(double inRate, double outRate, int channels, Quality quality = Quality::High);
    bool isValid() const { return m_soxr != nullptr; }

    double inRate() const { return m_inRate; }
    double outRate() const { return m_outRate; }
    int channels() const { return m_channels; }

    // Converts up to `inFrames` frames from `in` into at most `outCapacity` frames at
    // `out`. Sets *inUsed (when given) to the input frames consumed, which may be fewer
    // than offered when `out` filled up; returns the output frames written. Output is
    // aligned with the input: the filter's delay is taken out, so frame n of the input
    // lines up with frame n * outRate / inRate of the output.
    int64_t process(const float *in, int64_t inFrames, float *out, int64_t outCapacity,
                    int64_t *inUsed = nullptr);

    // After the last input: drains what the filter still holds. Call until it returns 0.
    int64_t flush(float *out, int64_t outCapacity);

    // Forgets all history, as after a seek. Keeps the rates.
    void reset();

    // Output frames that `inFrames` input frames become, rounded to nearest.
    int64_t outputFramesFor(int64_t inFrames) const;

private:
    soxr *m_soxr = nullptr;
    double m_inRate = 0;
    double m_outRate = 0;
    int m_channels = 0;
};

} // namespace kvx::audio
