#pragma once
// Decoder back end over FFmpeg (libavformat, libavcodec, libswresample) for the formats
// libsndfile lacks: AAC/M4A, APE, WMA, ALAC, ... Positions are exact sample frames: a
// seek lands before the target and decoded frames are dropped up to it. Called by one
// thread at a time (see Decoder).
#include "platform/audio/decode/decoder.h"

#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct SwrContext;
struct AVPacket;
struct AVFrame;

namespace kvx::audio {

class FfmpegDecoder final : public Decoder
{
public:
    ~FfmpegDecoder() override;

    // Null on failure, with *error set.
    static std::unique_ptr<FfmpegDecoder> open(const QString &path, DecodeError *error);

protected:
    int64_t readFrames(float *dst, int64_t frames) override;
    bool seekFrame(int64_t frame) override;

private:
    FfmpegDecoder() = default;
    bool openCodec();
    bool setUpConverter(const AVFrame *frame);
    // Decodes the next block into m_buf; false at the end of the stream.
    bool decodeNext();
    bool seekToStart();
    bool seekBefore(int64_t frame);
    // Decodes forward until `frame` is the next frame out.
    void skipTo(int64_t frame);
    int64_t scanLength();
    void resetDecoderState();

    AVFormatContext *m_fmt = nullptr;
    AVCodecContext *m_codec = nullptr;
    SwrContext *m_swr = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
    int m_stream = -1;
    int m_swrFormat = -1;
    int m_swrRate = 0;
    int64_t m_originPts = 0;  // stream time of frame 0
    bool m_placeByPts = true; // the next block's position comes from its timestamp
    bool m_placedByPts = false; // the current block was placed by its timestamp
    bool m_exactTimestamps = true; // timestamps resolve single frames
    bool m_flushSent = false;
    bool m_ended = false;

    std::vector<float> m_buf; // the current decoded block, interleaved
    int64_t m_bufStart = 0;   // frame index of its first frame
    int64_t m_bufFrames = 0;
    int64_t m_bufOffset = 0;  // frames of it already delivered
};

} // namespace kvx::audio
