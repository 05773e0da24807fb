#pragma once
// A decoder plus an optional resampler, producing output frames from a start frame. Feeder
// thread only (or the opening thread before the feeder is given its source).
#include "platform/audio/decode/decoder.h"
#include "platform/audio/decode/resampler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx::audio {

constexpr int64_t kChunkFrames = 4096; // one decode step of the feeder

class DecodePull
{
public:
    void setUp(std::unique_ptr<Decoder> decoder, int outRate);
    bool resampling() const { return m_resampler != nullptr; }
    const Decoder *decoder() const { return m_decoder.get(); }

    void restart(int64_t fileFrame);
    // True when the known end has been delivered, before a pull has to come back empty.
    bool finished() const;
    // Up to `frames` output frames; 0 at the end.
    int64_t pull(float *dst, int64_t frames);

private:
    std::unique_ptr<Decoder> m_decoder;
    std::unique_ptr<Resampler> m_resampler;
    int m_channels = 0;
    std::vector<float> m_in;
    int64_t m_inAvail = 0;
    int64_t m_inOffset = 0;
    int64_t m_produced = 0;
    int64_t m_limit = -1;
    bool m_decoderEnded = false;
};

} // namespace kvx::audio
