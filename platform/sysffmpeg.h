// Inside the platform layer only: FFmpeg's libraries, opened with dlopen the
// first time a file needs them. The program links none of them, so its
// start costs nothing for them, and it runs where they are not installed
// (those files then count as missing).
//
// The libraries are opened by the sonames of the headers the platform is
// built with, so the record layouts the code reads always match.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Every library function the decoders call: (library, function).
#define SYS_FFMPEG_FUNCTIONS(F)                                                     \
    F(AVUTIL, av_log_set_level)                                                     \
    F(AVUTIL, av_frame_alloc)                                                       \
    F(AVUTIL, av_frame_unref)                                                       \
    F(AVUTIL, av_frame_free)                                                        \
    F(AVUTIL, av_channel_layout_copy)                                               \
    F(AVUTIL, av_channel_layout_default)                                            \
    F(AVUTIL, av_channel_layout_uninit)                                             \
    F(AVCODEC, avcodec_alloc_context3)                                              \
    F(AVCODEC, avcodec_parameters_to_context)                                       \
    F(AVCODEC, avcodec_open2)                                                       \
    F(AVCODEC, avcodec_free_context)                                                \
    F(AVCODEC, avcodec_send_packet)                                                 \
    F(AVCODEC, avcodec_receive_frame)                                               \
    F(AVCODEC, av_packet_alloc)                                                     \
    F(AVCODEC, av_packet_unref)                                                     \
    F(AVCODEC, av_packet_free)                                                      \
    F(AVFORMAT, avformat_open_input)                                                \
    F(AVFORMAT, avformat_find_stream_info)                                          \
    F(AVFORMAT, av_find_best_stream)                                                \
    F(AVFORMAT, avformat_close_input)                                               \
    F(AVFORMAT, av_read_frame)                                                      \
    F(SWRESAMPLE, swr_alloc_set_opts2)                                              \
    F(SWRESAMPLE, swr_init)                                                         \
    F(SWRESAMPLE, swr_free)                                                         \
    F(SWRESAMPLE, swr_get_out_samples)                                              \
    F(SWRESAMPLE, swr_convert)                                                      \
    F(SWSCALE, sws_getCachedContext)                                                \
    F(SWSCALE, sws_scale)                                                           \
    F(SWSCALE, sws_freeContext)

#define SYS_FFMPEG_POINTER(library, name) decltype(&::name) name;
struct SysFfmpeg {
    SYS_FFMPEG_FUNCTIONS(SYS_FFMPEG_POINTER)
};
#undef SYS_FFMPEG_POINTER

// The libraries' functions, opened on the first call; null when they cannot
// be opened (said once on standard error, and not tried again).
const SysFfmpeg* SysFfmpeg_Get();
// Test hook: 1 makes the libraries count as not installed from now on;
// 0 lets the next call try them again.
void SysFfmpeg_SetMissing(int missing);
