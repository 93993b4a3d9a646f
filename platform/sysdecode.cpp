#include "platform/sysdecode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

enum : int { OUT_RATE = 44100 };

// Quiet libraries: a bad file is our caller's business, not the console's.
void QuietLibraries()
{
    static bool done = false;
    if (!done) {
        av_log_set_level(AV_LOG_QUIET);
        done = true;
    }
}

struct Input {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int stream = -1;

    ~Input()
    {
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

bool OpenStream(const char* path, AVMediaType type, Input* in)
{
    QuietLibraries();
    if (!path || avformat_open_input(&in->format, path, nullptr, nullptr) < 0)
        return false;
    if (avformat_find_stream_info(in->format, nullptr) < 0)
        return false;
    const AVCodec* decoder = nullptr;
    in->stream = av_find_best_stream(in->format, type, -1, -1, &decoder, 0);
    if (in->stream < 0 || !decoder)
        return false;
    in->codec = avcodec_alloc_context3(decoder);
    if (!in->codec)
        return false;
    if (avcodec_parameters_to_context(in->codec, in->format->streams[in->stream]->codecpar) < 0)
        return false;
    in->codec->thread_count = 1;   // the same frames on every machine
    return avcodec_open2(in->codec, decoder, nullptr) >= 0;
}

struct Resampler {
    SwrContext* context = nullptr;
    ~Resampler() { swr_free(&context); }
};

bool AppendConverted(SwrContext* swr, const AVFrame* frame, std::vector<i16>* out)
{
    int inSamples = frame ? frame->nb_samples : 0;
    int room = swr_get_out_samples(swr, inSamples);
    if (room <= 0)
        return true;
    size_t start = out->size();
    out->resize(start + static_cast<size_t>(room) * 2);
    u8* target = reinterpret_cast<u8*>(out->data() + start);
    int made = swr_convert(swr, &target, room, frame ? const_cast<const u8**>(frame->extended_data) : nullptr,
                           inSamples);
    if (made < 0) {
        out->resize(start);
        return false;
    }
    out->resize(start + static_cast<size_t>(made) * 2);
    return true;
}

bool MakeResampler(const AVCodecContext* codec, Resampler* resampler)
{
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout inLayout;
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&inLayout, codec->ch_layout.nb_channels > 0 ? codec->ch_layout.nb_channels : 1);
    else if (av_channel_layout_copy(&inLayout, &codec->ch_layout) < 0)
        return false;
    int result = swr_alloc_set_opts2(&resampler->context, &stereo, AV_SAMPLE_FMT_S16, OUT_RATE,
                                     &inLayout, codec->sample_fmt, codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    return result >= 0 && swr_init(resampler->context) >= 0;
}

}  // namespace

int SysDecode_CanOpen(const char* hostPath)
{
    QuietLibraries();
    AVFormatContext* format = nullptr;
    if (!hostPath || avformat_open_input(&format, hostPath, nullptr, nullptr) < 0)
        return 0;
    avformat_close_input(&format);
    return 1;
}

int SysDecode_Audio(const char* hostPath, std::vector<i16>* out)
{
    out->clear();
    Input in;
    if (!OpenStream(hostPath, AVMEDIA_TYPE_AUDIO, &in) || in.codec->sample_rate <= 0)
        return 0;
    Resampler resampler;
    if (!MakeResampler(in.codec, &resampler))
        return 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool ok = packet && frame;
    bool draining = false;
    while (ok) {
        if (!draining) {
            int read = av_read_frame(in.format, packet);
            if (read < 0) {
                draining = true;
                avcodec_send_packet(in.codec, nullptr);
            } else {
                if (packet->stream_index == in.stream)
                    avcodec_send_packet(in.codec, packet);
                av_packet_unref(packet);
            }
        }
        int got;
        while ((got = avcodec_receive_frame(in.codec, frame)) >= 0) {
            ok = AppendConverted(resampler.context, frame, out);
            av_frame_unref(frame);
            if (!ok)
                break;
        }
        if (got == AVERROR_EOF || (draining && got == AVERROR(EAGAIN)))
            break;
    }
    if (ok)
        ok = AppendConverted(resampler.context, nullptr, out);
    av_frame_free(&frame);
    av_packet_free(&packet);
    return ok ? 1 : 0;
}

struct SysVideoFile {
    Input in;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    bool draining = false;
    bool ended = false;
    u32 frameMs = 40;
};

SysVideoFile* SysDecode_OpenVideo(const char* hostPath)
{
    SysVideoFile* file = new SysVideoFile;
    if (!OpenStream(hostPath, AVMEDIA_TYPE_VIDEO, &file->in) || file->in.codec->width <= 0 ||
        file->in.codec->height <= 0) {
        delete file;
        return nullptr;
    }
    file->packet = av_packet_alloc();
    file->frame = av_frame_alloc();
    AVStream* stream = file->in.format->streams[file->in.stream];
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        i64 ms = (1000ll * rate.den + rate.num / 2) / rate.num;
        file->frameMs = static_cast<u32>(ms < 1 ? 1 : ms);
    }
    if (!file->packet || !file->frame) {
        SysDecode_CloseVideo(file);
        return nullptr;
    }
    return file;
}

void SysDecode_VideoInfo(const SysVideoFile* file, i32* width, i32* height, u32* frameMs)
{
    if (width)
        *width = file->in.codec->width;
    if (height)
        *height = file->in.codec->height;
    if (frameMs)
        *frameMs = file->frameMs;
}

static bool ReceiveFrame(SysVideoFile* file)
{
    while (!file->ended) {
        int got = avcodec_receive_frame(file->in.codec, file->frame);
        if (got >= 0)
            return true;
        if (got != AVERROR(EAGAIN) || file->draining) {
            file->ended = true;
            return false;
        }
        int read = av_read_frame(file->in.format, file->packet);
        if (read < 0) {
            file->draining = true;
            avcodec_send_packet(file->in.codec, nullptr);
            continue;
        }
        if (file->packet->stream_index == file->in.stream)
            avcodec_send_packet(file->in.codec, file->packet);
        av_packet_unref(file->packet);
    }
    return false;
}

int SysDecode_NextFrame(SysVideoFile* file, i32 width, i32 height, std::vector<u8>* rgb)
{
    if (!file || width <= 0 || height <= 0 || !ReceiveFrame(file))
        return 0;
    AVFrame* frame = file->frame;
    file->scaler = sws_getCachedContext(file->scaler, frame->width, frame->height,
                                        static_cast<AVPixelFormat>(frame->format), width, height,
                                        AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!file->scaler) {
        av_frame_unref(frame);
        return 0;
    }
    rgb->assign(static_cast<size_t>(width) * height * 3, 0);
    u8* planes[4] = {rgb->data(), nullptr, nullptr, nullptr};
    int pitches[4] = {width * 3, 0, 0, 0};
    sws_scale(file->scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches);
    av_frame_unref(frame);
    return 1;
}

void SysDecode_CloseVideo(SysVideoFile* file)
{
    if (!file)
        return;
    sws_freeContext(file->scaler);
    av_frame_free(&file->frame);
    av_packet_free(&file->packet);
    delete file;
}
