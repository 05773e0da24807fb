/*
 * Hands decoded frames straight on when there is no resampler, otherwise runs them through it in
 * chunks. setUp() must come first, since the other methods use the decoder unchecked; restart()
 * then clears the leftover input and the output count that pull() carries from call to call.
 */
#include "platform/audio/decode/decode_pull.h"

#include <algorithm>
#include <cstring>

namespace kvx::audio {

void DecodePull::setUp(std::unique_ptr<Decoder> decoder, int outRate)
{
    m_decoder = std::move(decoder);
    m_channels = m_decoder->info().channels;
    if (outRate != m_decoder->info().sampleRate) {
        m_resampler = std::make_unique<Resampler>();
        if (!m_resampler->init(m_decoder->info().sampleRate, outRate, m_channels))
            m_resampler.reset();
        m_in.resize(size_t(kChunkFrames * m_channels));
    }
}

void DecodePull::restart(int64_t fileFrame)
{
    const int64_t len = m_decoder->info().lengthFrames;
    if (!m_decoder->seek(fileFrame))
        m_decoder->seek(len >= 0 ? len : 0); // out of reach: deliver nothing
    m_inAvail = m_inOffset = m_produced = 0;
    m_decoderEnded = false;
    m_limit = -1;
    if (m_resampler) {
        m_resampler->reset();
        // With an unknown length the limit stays -1, and the end shows only when the drained
        // filter gives nothing.
        if (len >= 0)
            m_limit = m_resampler->outputFramesFor(std::max<int64_t>(len - fileFrame, 0));
    }
}

bool DecodePull::finished() const
{
    // Counts output, because the decoder can be at its end while the filter still holds frames.
    if (m_resampler)
        return m_limit >= 0 && m_produced >= m_limit;
    const int64_t len = m_decoder->info().lengthFrames;
    return len >= 0 && m_decoder->position() >= len;
}

int64_t DecodePull::pull(float *dst, int64_t frames)
{
    if (!m_resampler)
        return m_decoder->read(dst, frames);
    if (m_limit >= 0)
        frames = std::min(frames, m_limit - m_produced);
    int64_t got = 0;
    // The resampler may take input and give nothing yet; returning 0 then would look like the end.
    while (frames > 0 && got == 0) {
        if (m_inOffset >= m_inAvail && !m_decoderEnded) {
            m_inAvail = m_decoder->read(m_in.data(), kChunkFrames);
            m_inOffset = 0;
            m_decoderEnded = m_inAvail == 0;
        }
        if (m_inOffset < m_inAvail) {
            int64_t used = 0;
            got = m_resampler->process(m_in.data() + m_inOffset * m_channels,
                                       m_inAvail - m_inOffset, dst, frames, &used);
            m_inOffset += used;
            // Without progress either way the loop would never end.
            if (used == 0 && got == 0)
                break;
        } else {
            got = m_resampler->flush(dst, frames);
            if (got == 0) {
                // The filter is drained; pad so the output length matches the file's.
                if (m_limit < 0)
                    break;
                // With a limit of 1000, 990 produced and 256 asked for, frames is already cut to
                // 10, so 10 silent frames follow.
                got = std::min(frames, m_limit - m_produced);
                std::memset(dst, 0, size_t(got * m_channels) * sizeof(float));
                break;
            }
        }
    }
    m_produced += got;
    return got;
}

} // namespace kvx::audio
