#include "platform/audio/decode/ffmpeg_decoder.h"

#include <QFile>

#include "platform/audio/decode/ffmpeg_library.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace kvx::audio {

namespace {

// Set once open() has found the libraries: every decoder that exists was made after that.
const FfmpegLibrary &ff()
{
    return *FfmpegLibrary::get();
}

QString containerName(const AVInputFormat *f)
{
    const QString names = QString::fromLatin1(f->name);
    if (names.contains(QLatin1String("mp4")))
        return QStringLiteral("MP4");
    if (names == QLatin1String("asf"))
        return QStringLiteral("ASF");
    return names.section(QLatin1Char(','), 0, 0).toUpper();
}

int64_t framesFrom(int64_t ts, AVRational tb, int rate)
{
    return ff().av_rescale_q(ts, tb, AVRational { 1, rate });
}

} // namespace

FfmpegDecoder::~FfmpegDecoder()
{
    ff().swr_free(&m_swr);
    ff().av_frame_free(&m_frame);
    ff().av_packet_free(&m_packet);
    ff().avcodec_free_context(&m_codec);
    ff().avformat_close_input(&m_fmt);
}

std::unique_ptr<FfmpegDecoder> FfmpegDecoder::open(const QString &path, DecodeError *error)
{
    if (!FfmpegLibrary::get()) {
        *error = DecodeError::UnknownFormat;
        return nullptr;
    }
    static std::once_flag quiet;
    // Damaged files would otherwise fill stderr; failures are reported by code.
    std::call_once(quiet, [] { ff().av_log_set_level(AV_LOG_FATAL); });

    std::unique_ptr<FfmpegDecoder> d(new FfmpegDecoder);
    auto fail = [error](DecodeError e) {
        *error = e;
        return nullptr;
    };

    int rc = ff().avformat_open_input(&d->m_fmt, QFile::encodeName(path).constData(), nullptr,
                                      nullptr);
    if (rc < 0) {
        if (rc == AVERROR(ENOENT) || rc == AVERROR(EACCES) || rc == AVERROR(EISDIR))
            return fail(DecodeError::FileOpen);
        return fail(DecodeError::UnknownFormat);
    }
    if (ff().avformat_find_stream_info(d->m_fmt, nullptr) < 0)
        return fail(DecodeError::Damaged);

    const AVCodec *codec = nullptr;
    rc = ff().av_find_best_stream(d->m_fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (rc == AVERROR_DECODER_NOT_FOUND)
        return fail(DecodeError::Codec);
    if (rc < 0)
        return fail(DecodeError::UnknownFormat);
    d->m_stream = rc;
    AVStream *st = d->m_fmt->streams[rc];
    const AVCodecParameters *par = st->codecpar;
    if (par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0)
        return fail(DecodeError::SampleFormat);

    if (!d->openCodec())
        return fail(DecodeError::Codec);
    d->m_exactTimestamps = av_cmp_q(st->time_base, AVRational { 1, par->sample_rate }) <= 0;
    d->m_packet = ff().av_packet_alloc();
    d->m_frame = ff().av_frame_alloc();
    if (!d->m_packet || !d->m_frame)
        return fail(DecodeError::Damaged);

    DecoderInfo &info = d->m_info;
    info.sampleRate = par->sample_rate;
    info.channels = par->ch_layout.nb_channels;
    info.backend = DecoderBackend::Ffmpeg;
    info.container = containerName(d->m_fmt->iformat);
    info.codec = QString::fromLatin1(codec->name);
    const AVSampleFormat sf = AVSampleFormat(par->format);
    const bool lossless = (codec->capabilities & AV_CODEC_CAP_LOSSLESS)
        || par->bits_per_raw_sample > 0 || ff().av_get_bits_per_sample(par->codec_id) > 0;
    info.isFloat = lossless
        && (sf == AV_SAMPLE_FMT_FLT || sf == AV_SAMPLE_FMT_FLTP || sf == AV_SAMPLE_FMT_DBL
            || sf == AV_SAMPLE_FMT_DBLP);
    if (par->bits_per_raw_sample > 0)
        info.bits = par->bits_per_raw_sample;
    else if (ff().av_get_bits_per_sample(par->codec_id) > 0)
        info.bits = ff().av_get_bits_per_sample(par->codec_id);

    // The first block fixes where frame 0 lies on the stream's clock.
    d->m_placeByPts = false;
    if (!d->decodeNext())
        return fail(DecodeError::Damaged);
    const int64_t firstPts = d->m_frame->best_effort_timestamp;
    d->m_originPts = firstPts != AV_NOPTS_VALUE ? firstPts : 0;
    d->m_bufStart = 0;

    if (d->m_fmt->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) {
        // A bit-rate guess is not a length; count the packets instead.
        info.lengthFrames = d->scanLength();
    } else if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
        const int64_t startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        info.lengthFrames
            = framesFrom(st->duration + startPts - d->m_originPts, st->time_base, info.sampleRate);
    } else if (d->m_fmt->duration != AV_NOPTS_VALUE && d->m_fmt->duration > 0) {
        info.lengthFrames
            = framesFrom(d->m_fmt->duration, AVRational { 1, AV_TIME_BASE }, info.sampleRate);
    }
    *error = DecodeError::None;
    return d;
}

bool FfmpegDecoder::setUpConverter(const AVFrame *frame)
{
    ff().swr_free(&m_swr);
    AVChannelLayout layout;
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        ff().av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
    else
        ff().av_channel_layout_copy(&layout, &frame->ch_layout);
    const int rc
        = ff().swr_alloc_set_opts2(&m_swr, &layout, AV_SAMPLE_FMT_FLT, frame->sample_rate, &layout,
                                   AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
    ff().av_channel_layout_uninit(&layout);
    if (rc < 0 || ff().swr_init(m_swr) < 0) {
        ff().swr_free(&m_swr);
        return false;
    }
    m_swrFormat = frame->format;
    m_swrRate = frame->sample_rate;
    return true;
}

bool FfmpegDecoder::decodeNext()
{
    if (m_ended || !m_codec)
        return false;
    for (;;) {
        int rc = ff().avcodec_receive_frame(m_codec, m_frame);
        if (rc == 0) {
            const int n = m_frame->nb_samples;
            if (n <= 0 || m_frame->ch_layout.nb_channels != m_info.channels
                || m_frame->sample_rate != m_info.sampleRate) {
                // A block that does not fit the stream's layout cannot be placed.
                ++m_damagedBlocks;
                ff().av_frame_unref(m_frame);
                continue;
            }
            if ((m_frame->format != m_swrFormat || !m_swr) && !setUpConverter(m_frame)) {
                ++m_damagedBlocks;
                ff().av_frame_unref(m_frame);
                continue;
            }
            m_buf.resize(size_t(n) * size_t(m_info.channels));
            uint8_t *out = reinterpret_cast<uint8_t *>(m_buf.data());
            const int got = ff().swr_convert(
                m_swr, &out, n, const_cast<const uint8_t **>(m_frame->extended_data), n);
            const int64_t next = m_bufStart + m_bufFrames;
            const int64_t pts = m_frame->best_effort_timestamp;
            m_placedByPts = m_placeByPts && pts != AV_NOPTS_VALUE;
            if (m_placedByPts)
                m_bufStart = framesFrom(pts - m_originPts, m_fmt->streams[m_stream]->time_base,
                                        m_info.sampleRate);
            else
                m_bufStart = next;
            m_placeByPts = false;
            m_bufFrames = std::max(got, 0);
            m_bufOffset = 0;
            // m_frame keeps its timestamp until the next receive, for open() to read.
            return true;
        }
        if (rc == AVERROR_EOF) {
            m_ended = true;
            return false;
        }
        if (rc != AVERROR(EAGAIN)) {
            ++m_damagedBlocks;
            m_ended = true;
            return false;
        }
        if (m_flushSent) {
            m_ended = true;
            return false;
        }
        rc = ff().av_read_frame(m_fmt, m_packet);
        if (rc < 0) {
            ff().avcodec_send_packet(m_codec, nullptr);
            m_flushSent = true;
            continue;
        }
        if (m_packet->stream_index != m_stream) {
            ff().av_packet_unref(m_packet);
            continue;
        }
        rc = ff().avcodec_send_packet(m_codec, m_packet);
        ff().av_packet_unref(m_packet);
        if (rc < 0 && rc != AVERROR(EAGAIN))
            ++m_damagedBlocks; // a broken packet: skip it and go on
    }
}

int64_t FfmpegDecoder::readFrames(float *dst, int64_t frames)
{
    const int ch = m_info.channels;
    int64_t done = 0;
    while (done < frames) {
        if (m_bufOffset >= m_bufFrames) {
            if (!decodeNext())
                break;
            continue;
        }
        const int64_t n = std::min(frames - done, m_bufFrames - m_bufOffset);
        std::memcpy(dst + done * ch, m_buf.data() + m_bufOffset * ch,
                    size_t(n * ch) * sizeof(float));
        m_bufOffset += n;
        done += n;
    }
    return done;
}

bool FfmpegDecoder::openCodec()
{
    ff().avcodec_free_context(&m_codec);
    const AVStream *st = m_fmt->streams[m_stream];
    const AVCodec *codec = ff().avcodec_find_decoder(st->codecpar->codec_id);
    m_codec = codec ? ff().avcodec_alloc_context3(codec) : nullptr;
    if (!m_codec || ff().avcodec_parameters_to_context(m_codec, st->codecpar) < 0)
        return false;
    // Lets libavcodec drop encoder priming and keep timestamps right while doing so.
    m_codec->pkt_timebase = st->time_base;
    return ff().avcodec_open2(m_codec, codec, nullptr) >= 0;
}

void FfmpegDecoder::resetDecoderState()
{
    // A fresh decoder rather than a flushed one: flushing leaves some codec state (AAC
    // window shapes, noise generators) behind, and then a frame would depend on where
    // playback came from.
    const bool ok = openCodec();
    m_flushSent = false;
    m_ended = !ok;
    m_placeByPts = true;
    m_bufFrames = 0;
    m_bufOffset = 0;
}

bool FfmpegDecoder::seekToStart()
{
    AVStream *st = m_fmt->streams[m_stream];
    const int64_t start
        = std::min(m_originPts, st->start_time != AV_NOPTS_VALUE ? st->start_time : 0);
    // Aim a second before the start: packets that carry encoder priming may lie before
    // the stream's nominal start, and the decoder needs them to warm up.
    const int64_t early = start - ff().av_rescale_q(1, AVRational { 1, 1 }, st->time_base);
    if (ff().av_seek_frame(m_fmt, m_stream, early, AVSEEK_FLAG_BACKWARD) < 0
        && ff().av_seek_frame(m_fmt, m_stream, start, AVSEEK_FLAG_BACKWARD) < 0
        && ff().avformat_seek_file(m_fmt, m_stream, INT64_MIN, start, INT64_MAX, 0) < 0
        && ff().av_seek_frame(m_fmt, -1, 0, AVSEEK_FLAG_BYTE) < 0)
        return false;
    resetDecoderState();
    // Placed by timestamp, so that priming the demuxer does not mark again on a seek
    // comes out before frame 0 and is dropped; without timestamps, counted from 0.
    m_bufStart = 0;
    return true;
}

bool FfmpegDecoder::seekBefore(int64_t frame)
{
    AVStream *st = m_fmt->streams[m_stream];
    const int64_t ts = m_originPts
        + ff().av_rescale_q(frame, AVRational { 1, m_info.sampleRate }, st->time_base);
    if (ff().av_seek_frame(m_fmt, m_stream, ts, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    resetDecoderState();
    return true;
}

void FfmpegDecoder::skipTo(int64_t frame)
{
    while (m_bufStart + m_bufFrames <= frame) {
        if (!decodeNext()) {
            // Past the end: reads now pad up to the announced length.
            m_bufFrames = m_bufOffset = 0;
            return;
        }
    }
    m_bufOffset = std::clamp<int64_t>(frame - m_bufStart, 0, m_bufFrames);
}

bool FfmpegDecoder::seekFrame(int64_t frame)
{
    const int64_t rate = m_info.sampleRate;
    const int64_t here = m_bufStart + m_bufOffset;
    // Short hops forward are cheaper to decode through than to seek. Timestamps coarser
    // than a frame (ASF counts milliseconds) cannot place a block exactly, so such
    // streams are always decoded through from a known frame.
    if (!m_ended && frame >= here && (frame - here < rate / 4 || !m_exactTimestamps)) {
        skipTo(frame);
        return true;
    }
    // Land well before the target so that the decoder's overlap and bit reservoir
    // are filled again by the time the target comes out.
    int64_t back = std::max<int64_t>(rate / 10, 2 * std::max(m_codec->frame_size, 1024));
    for (int attempt = 0; attempt < 5 && m_exactTimestamps; ++attempt) {
        const int64_t from = frame - back;
        if (from <= 0)
            break;
        if (seekBefore(from) && decodeNext() && m_placedByPts && m_bufStart <= from) {
            skipTo(frame);
            return true;
        }
        back *= 4; // the demuxer landed after the point asked for (an imprecise index)
    }
    if (!seekToStart())
        return false;
    if (!decodeNext())
        return frame == 0;
    skipTo(frame);
    return true;
}

int64_t FfmpegDecoder::scanLength()
{
    AVStream *st = m_fmt->streams[m_stream];
    int64_t total = 0;
    AVPacket *pkt = ff().av_packet_alloc();
    while (ff().av_read_frame(m_fmt, pkt) >= 0) {
        if (pkt->stream_index == m_stream)
            total += pkt->duration;
        ff().av_packet_unref(pkt);
    }
    ff().av_packet_free(&pkt);
    // The scan consumed the demuxer; start the decoder over.
    seekToStart();
    decodeNext();
    return total > 0 ? framesFrom(total, st->time_base, m_info.sampleRate) : -1;
}

} // namespace kvx::audio
