/*
 * Wraps one soxr stream: init() creates it, process() feeds it block by block, flush() drains it
 * after the last input, and reset() clears it for a new stretch at the same rates. Counts are in
 * frames, not single samples.
 */
#include "platform/audio/decode/resampler.h"

#include <soxr.h>

#include <cmath>

namespace kvx::audio {

Resampler::~Resampler()
{
    if (m_soxr)
        soxr_delete(m_soxr);
}

bool Resampler::init(double inRate, double outRate, int channels, Quality quality)
{
    if (m_soxr) {
        soxr_delete(m_soxr);
        m_soxr = nullptr;
    }
    // Written as !(rate > 0) so that NaN is refused along with zero and negative rates.
    if (!(inRate > 0) || !(outRate > 0) || channels <= 0)
        return false;
    unsigned long recipe = SOXR_HQ;
    switch (quality) {
    case Quality::Quick: recipe = SOXR_QQ; break;
    case Quality::Medium: recipe = SOXR_MQ; break;
    case Quality::High: recipe = SOXR_HQ; break;
    case Quality::VeryHigh: recipe = SOXR_VHQ; break;
    }
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t q = soxr_quality_spec(recipe, 0);
    // One thread: the feeder already runs beside the render thread.
    const soxr_runtime_spec_t rt = soxr_runtime_spec(1);
    soxr_error_t err = nullptr;
    m_soxr = soxr_create(inRate, outRate, unsigned(channels), &err, &io, &q, &rt);
    if (err || !m_soxr) {
        if (m_soxr)
            soxr_delete(m_soxr);
        m_soxr = nullptr;
        return false;
    }
    m_inRate = inRate;
    m_outRate = outRate;
    m_channels = channels;
    return true;
}

int64_t Resampler::process(const float *in, int64_t inFrames, float *out, int64_t outCapacity,
                           int64_t *inUsed)
{
    if (inUsed)
        *inUsed = 0;
    if (!m_soxr || inFrames <= 0 || outCapacity <= 0)
        return 0;
    size_t idone = 0, odone = 0;
    // On an error *inUsed stays 0. A return of 0 with *inUsed above 0 is normal: the filter has
    // taken input but has no output ready yet. If 900 of 1024 frames are used, the caller offers
    // the other 124 again.
    if (soxr_process(m_soxr, in, size_t(inFrames), &idone, out, size_t(outCapacity), &odone))
        return 0;
    if (inUsed)
        *inUsed = int64_t(idone);
    return int64_t(odone);
}

int64_t Resampler::flush(float *out, int64_t outCapacity)
{
    if (!m_soxr || outCapacity <= 0)
        return 0;
    size_t odone = 0;
    // A null input tells soxr the stream has ended.
    if (soxr_process(m_soxr, nullptr, 0, nullptr, out, size_t(outCapacity), &odone))
        return 0;
    return int64_t(odone);
}

void Resampler::reset()
{
    if (m_soxr)
        soxr_clear(m_soxr);
}

int64_t Resampler::outputFramesFor(int64_t inFrames) const
{
    if (!(m_inRate > 0))
        return 0;
    // 1000 frames from 44100 to 48000 come to 1088.4, so 1088. The check above avoids dividing by
    // the zero rate held before init().
    return int64_t(std::nearbyint(double(inFrames) * m_outRate / m_inRate));
}

} // namespace kvx::audio
