#pragma once
// FFmpeg's libraries, opened the first time a file needs them instead of when the program
// starts: libavformat and libavcodec bring some ninety shared libraries of their own, whose
// loading and binding every start of the program would otherwise wait for, though most
// shows never need FFmpeg (libsndfile reads WAV, AIFF, FLAC and MP3). The functions the
// decoder calls, looked up once. Any thread; the first call opens them.
#include "platform/audio/decode/loaded_libraries.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace kvx::audio {

// The exported functions the decoder uses (the inline ones, av_cmp_q and the like, need no
// look-up).
#define KVX_FFMPEG_FUNCTIONS(X)                                                                    \
    X(avformat_open_input)                                                                         \
    X(avformat_find_stream_info)                                                                   \
    X(avformat_close_input)                                                                        \
    X(avformat_seek_file)                                                                          \
    X(av_find_best_stream)                                                                         \
    X(av_read_frame)                                                                               \
    X(av_seek_frame)                                                                               \
    X(avcodec_find_decoder)                                                                        \
    X(avcodec_alloc_context3)                                                                      \
    X(avcodec_parameters_to_context)                                                               \
    X(avcodec_open2)                                                                               \
    X(avcodec_free_context)                                                                        \
    X(avcodec_receive_frame)                                                                       \
    X(avcodec_send_packet)                                                                         \
    X(av_packet_alloc)                                                                             \
    X(av_packet_free)                                                                              \
    X(av_packet_unref)                                                                             \
    X(av_get_bits_per_sample)                                                                      \
    X(av_log_set_level)                                                                            \
    X(av_frame_alloc)                                                                              \
    X(av_frame_free)                                                                               \
    X(av_frame_unref)                                                                              \
    X(av_rescale_q)                                                                                \
    X(av_channel_layout_default)                                                                   \
    X(av_channel_layout_copy)                                                                      \
    X(av_channel_layout_uninit)                                                                    \
    X(swr_alloc_set_opts2)                                                                         \
    X(swr_init)                                                                                    \
    X(swr_convert)                                                                                 \
    X(swr_free)

struct FfmpegLibrary
{
    KVX_FFMPEG_FUNCTIONS(KVX_FUNCTION_POINTER)

    // The libraries, opened on the first call; null when they cannot be (the decoder then
    // reads no format of FFmpeg's, and says so once on stderr).
    static const FfmpegLibrary *get();
};

} // namespace kvx::audio
