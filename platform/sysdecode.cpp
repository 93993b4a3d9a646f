/*
 * Turns sound files into 44100 Hz interleaved stereo 16-bit samples and video files into packed
 * RGB24 frames. It tries the platform's own RIFF readers first and FFmpeg's libraries only when
 * those do not take the file. A SysAudioDecoder holds either a PcmResampler over a RIFF source or
 * an FfAudio, chosen at open, and a SysVideoFile likewise holds either a RIFF video or an FFmpeg
 * input with its scaler. Openers that fail record a reason through Fails, which
 * SysDecode_OpenFailure reads back, and each handle is released by its own Close function.
 */
#include "platform/sysdecode.h"

#include <algorithm>

#include "platform/sysffmpeg.h"
#include "platform/sysriff.h"

namespace {

// SOURCE_BLOCK is both the number of frames read from the RIFF source at once and the slack Forget
// keeps before it erases.
enum : u32 { OUT_RATE = 44100, SOURCE_BLOCK = 2048 };

// ---- The platform's own sound: PCM at any rate to 44100 Hz stereo ----

// Linear interpolation between source frames; a mono source is heard at
// full level on both sides. Output frame n lies at source position
// n x rate / 44100, so 44100 Hz copies and 22050 Hz doubles exactly.
struct PcmResampler {
    SysRiffAudio* source = nullptr;
    u32 rate = OUT_RATE;
    i32 channels = 2;
    std::vector<i16> held;    // stereo source frames from heldBase on
    u64 heldBase = 0;
    bool sourceEnded = false;
    u64 sourceFrames = 0;     // known once the source ended
    // Each output frame's source position is derived afresh from this count rather than
    // accumulated, so rounding never drifts.
    u64 produced = 0;

    u64 HeldEnd() const { return heldBase + held.size() / 2; }

    // Makes source frame index available; false when the source has no such frame.
    bool Hold(u64 index)
    {
        // Reads whole blocks until index is held, turning mono into pairs with left equal to
        // right, so held is always stereo.
        while (index >= HeldEnd() && !sourceEnded) {
            i16 block[SOURCE_BLOCK * 2];
            u32 got = SysRiff_ReadAudio(source, block, SOURCE_BLOCK);
            if (got == 0) {
                sourceEnded = true;
                // Once the source has ended, every index past the held frames is missing.
                sourceFrames = HeldEnd();
                break;
            }
            for (u32 i = 0; i < got; ++i) {
                i16 left = block[i * static_cast<u32>(channels)];
                i16 right = channels == 2 ? block[i * 2 + 1] : left;
                held.push_back(left);
                held.push_back(right);
            }
        }
        return index < HeldEnd();
    }

    // Drops what no later output frame reads.
    void Forget(u64 before)
    {
        // Erasing from the vector's front moves everything after it, so nothing is dropped until
        // more than SOURCE_BLOCK frames are stale.
        if (before <= heldBase + SOURCE_BLOCK)
            return;
        u64 drop = before - heldBase;
        held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(drop * 2));
        heldBase = before;
    }

    u32 Read(u32 frames, std::vector<i16>* out)
    {
        u32 made = 0;
        for (; made < frames; ++made, ++produced) {
            // At 22050 Hz, output frame 3 lies at 66150, which is source index 1 with fraction
            // 22050, halfway between frames 1 and 2.
            u64 position = produced * rate;
            u64 index = position / OUT_RATE;
            i64 fraction = static_cast<i64>(position % OUT_RATE);
            if (!Hold(index))
                break;
            // At the source's last frame there is no next one, so that frame is repeated rather
            // than blended with anything.
            u64 nextIndex = Hold(index + 1) ? index + 1 : index;
            for (int side = 0; side < 2; ++side) {
                i64 a = held[(index - heldBase) * 2 + side];
                i64 b = held[(nextIndex - heldBase) * 2 + side];
                // Integer division truncates toward zero, so a = 0 and b = 3 at halfway give 1.
                out->push_back(static_cast<i16>(a + (b - a) * fraction / OUT_RATE));
            }
        }
        // produced * rate / 44100 is the first index the next output frame reads, so frames before
        // it are no longer needed.
        Forget(produced * rate / OUT_RATE);
        return made;
    }
};

// ---- FFmpeg ----

struct Input {
    const SysFfmpeg* av = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int stream = -1;

    // Frees only when OpenStream got as far as setting av; the FFmpeg free functions take the
    // pointers' addresses and null them.
    ~Input()
    {
        if (!av)
            return;
        av->avcodec_free_context(&codec);
        av->avformat_close_input(&format);
    }
};

// What the last open that failed found wrong, for the one line that names
// a user's broken file.
const char* OpenFailure = "";

// Returns false, so a check can end in return Fails(...) or in cond || Fails(...).
bool Fails(const char* why)
{
    OpenFailure = why;
    return false;
}

// Opens path with FFmpeg and readies a decoder for its best stream of the given type. in is filled
// step by step, so on any failure its destructor frees whatever was made.
bool OpenStream(const char* path, AVMediaType type, Input* in)
{
    const SysFfmpeg* av = SysFfmpeg_Get();
    if (!path)
        return Fails("no file");
    if (!av)
        return Fails(type == AVMEDIA_TYPE_AUDIO
                         ? "it is no PCM WAV, and FFmpeg's libraries cannot be opened"
                         : "it is no uncompressed AVI, and FFmpeg's libraries cannot be opened");
    // Set before anything is allocated, so Input's destructor frees what follows even when a later
    // step fails.
    in->av = av;
    const char* kind = type == AVMEDIA_TYPE_AUDIO ? "no sound stream in it" : "no picture stream in it";
    if (av->avformat_open_input(&in->format, path, nullptr, nullptr) < 0)
        return Fails("its format is not recognised (damaged or cut short?)");
    if (av->avformat_find_stream_info(in->format, nullptr) < 0)
        return Fails("its streams cannot be read (damaged or cut short?)");
    const AVCodec* decoder = nullptr;
    // The search also sets decoder to the codec for the chosen stream.
    in->stream = av->av_find_best_stream(in->format, type, -1, -1, &decoder, 0);
    if (in->stream < 0 || !decoder)
        return Fails(kind);
    in->codec = av->avcodec_alloc_context3(decoder);
    if (!in->codec)
        return Fails("out of memory");
    if (av->avcodec_parameters_to_context(in->codec, in->format->streams[in->stream]->codecpar) <
        0)
        return Fails("its stream's parameters are not understood");
    in->codec->thread_count = 1;   // the same frames on every machine
    return av->avcodec_open2(in->codec, decoder, nullptr) >= 0 || Fails("no decoder opens its stream");
}

// The file's sound, resampled to 44100 Hz: mono stays mono (and is copied
// to both sides at full level), anything else becomes stereo.
struct FfAudio {
    Input in;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int outChannels = 2;
    bool draining = false;
    bool ended = false;
    std::vector<i16> converted;

    ~FfAudio()
    {
        if (!in.av)
            return;
        in.av->swr_free(&swr);
        in.av->av_frame_free(&frame);
        in.av->av_packet_free(&packet);
    }

    // Builds the SwrContext that converts the codec's samples to signed 16-bit at 44100 Hz, with
    // one or two output channels.
    bool MakeResampler()
    {
        const SysFfmpeg* av = in.av;
        const AVCodecContext* codec = in.codec;
        AVChannelLayout inLayout;
        // An unknown channel count is taken as one, and an unspecified order or count gets
        // FFmpeg's default layout for that count.
        int channels = codec->ch_layout.nb_channels > 0 ? codec->ch_layout.nb_channels : 1;
        if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec->ch_layout.nb_channels <= 0)
            av->av_channel_layout_default(&inLayout, channels);
        else if (av->av_channel_layout_copy(&inLayout, &codec->ch_layout) < 0)
            return false;
        // Only a one-channel source stays mono; a six-channel one, for example, is mixed down to
        // stereo.
        outChannels = channels == 1 ? 1 : 2;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        int result = av->swr_alloc_set_opts2(&swr, outChannels == 1 ? &mono : &stereo,
                                             AV_SAMPLE_FMT_S16, OUT_RATE,
                                             &inLayout, codec->sample_fmt, codec->sample_rate, 0,
                                             nullptr);
        av->av_channel_layout_uninit(&inLayout);
        return result >= 0 && av->swr_init(swr) >= 0;
    }

    bool Open(const char* path)
    {
        if (!OpenStream(path, AVMEDIA_TYPE_AUDIO, &in))
            return false;
        // A rate of zero or less is refused before the resampler would be built with it.
        if (in.codec->sample_rate <= 0 || !MakeResampler())
            return Fails("its sound's rate or channels are not understood");
        packet = in.av->av_packet_alloc();
        frame = in.av->av_frame_alloc();
        return packet && frame;
    }

    // The container's duration is in AV_TIME_BASE microseconds; the stream's is in its time base,
    // so 441000 units of 1/44100 s give 10000 ms. Both are capped at 0x7FFFFFFF, and the result is
    // 0 when neither is known.
    u32 LengthMs() const
    {
        const AVFormatContext* format = in.format;
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
            return static_cast<u32>(std::min<i64>(format->duration / 1000, 0x7FFFFFFF));
        const AVStream* stream = format->streams[in.stream];
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0 &&
            stream->time_base.den > 0) {
            i64 ms = stream->duration * 1000 * stream->time_base.num / stream->time_base.den;
            return static_cast<u32>(std::min<i64>(ms, 0x7FFFFFFF));
        }
        return 0;
    }

    // One frame of the file's (or, flushing, the resampler's last) sound.
    bool Convert(const AVFrame* source, std::vector<i16>* out)
    {
        int inSamples = source ? source->nb_samples : 0;
        // This is an upper bound for what the frame yields. With no source it is what the
        // resampler still holds, so a null source flushes it.
        int room = in.av->swr_get_out_samples(swr, inSamples);
        if (room <= 0)
            return true;
        converted.resize(static_cast<size_t>(room) * static_cast<size_t>(outChannels));
        u8* target = reinterpret_cast<u8*>(converted.data());
        int made = in.av->swr_convert(
            swr, &target, room, source ? const_cast<const u8**>(source->extended_data) : nullptr,
            inSamples);
        if (made < 0)
            return false;
        // Output is always appended as stereo pairs, with a mono sample going to both sides.
        for (int i = 0; i < made; ++i) {
            i16 left = converted[static_cast<size_t>(i) * outChannels];
            out->push_back(left);
            out->push_back(outChannels == 1 ? left : converted[static_cast<size_t>(i) * 2 + 1]);
        }
        return true;
    }

    // Appends at least the requested number of stereo frames unless the file ends. Each decoded
    // frame is converted whole, so the count returned can exceed frames.
    u32 Read(u32 frames, std::vector<i16>* out)
    {
        const SysFfmpeg* av = in.av;
        size_t start = out->size();
        auto made = [&]() { return static_cast<u32>((out->size() - start) / 2); };
        // Takes decoded frames until the decoder asks for input (EAGAIN), then feeds it the next
        // packet of the chosen stream. At the end of the file a null packet drains it, and once it
        // is draining any other result flushes the resampler and ends the stream.
        while (!ended && made() < frames) {
            int got = av->avcodec_receive_frame(in.codec, frame);
            if (got >= 0) {
                bool ok = Convert(frame, out);
                av->av_frame_unref(frame);
                if (!ok)
                    ended = true;
                continue;
            }
            if (got == AVERROR(EAGAIN) && !draining) {
                if (av->av_read_frame(in.format, packet) < 0) {
                    draining = true;
                    av->avcodec_send_packet(in.codec, nullptr);
                } else {
                    if (packet->stream_index == in.stream)
                        av->avcodec_send_packet(in.codec, packet);
                    av->av_packet_unref(packet);
                }
                continue;
            }
            Convert(nullptr, out);   // what the resampler still holds
            ended = true;
        }
        return made();
    }
};

}  // namespace

// own is used when ffmpeg is null, and SysDecode_OpenAudio sets up exactly one of them.
struct SysAudioDecoder {
    PcmResampler own;
    FfAudio* ffmpeg = nullptr;
    u32 lengthMs = 0;
};

SysAudioDecoder* SysDecode_OpenAudio(const char* hostPath)
{
    if (!hostPath)
        return nullptr;
    SysAudioDecoder* decoder = new SysAudioDecoder;
    bool silent = false;
    // The RIFF reader is tried first. It sets silent when it recognises the file but finds no
    // sound, and then FFmpeg is not tried.
    if (SysRiffAudio* riff = SysRiff_OpenAudio(hostPath, &silent)) {
        SysPcmFormat format = SysRiff_AudioFormat(riff);
        decoder->own.source = riff;
        decoder->own.rate = format.rate;
        decoder->own.channels = format.channels;
        // The length comes from the frame count: 88200 frames at 22050 Hz give 4000 ms, capped at
        // 0x7FFFFFFF.
        decoder->lengthMs = static_cast<u32>(
            std::min<u64>(SysRiff_AudioFrames(riff) * 1000 / format.rate, 0x7FFFFFFF));
        return decoder;
    }
    if (silent) {
        delete decoder;
        Fails("it holds no sound");
        return nullptr;
    }
    decoder->ffmpeg = new FfAudio;
    if (!decoder->ffmpeg->Open(hostPath)) {
        // Close frees the half-opened FfAudio along with the decoder.
        SysDecode_CloseAudio(decoder);
        return nullptr;
    }
    decoder->lengthMs = decoder->ffmpeg->LengthMs();
    return decoder;
}

u32 SysDecode_AudioLengthMs(const SysAudioDecoder* decoder)
{
    return decoder ? decoder->lengthMs : 0;
}

u32 SysDecode_ReadAudio(SysAudioDecoder* decoder, u32 frames, std::vector<i16>* out)
{
    if (!decoder || !out)
        return 0;
    if (decoder->ffmpeg)
        return decoder->ffmpeg->Read(frames, out);
    return decoder->own.Read(frames, out);
}

void SysDecode_CloseAudio(SysAudioDecoder* decoder)
{
    if (!decoder)
        return;
    SysRiff_CloseAudio(decoder->own.source);
    delete decoder->ffmpeg;
    delete decoder;
}

// Decodes the whole file into out, 65536 frames at a time, until a read yields none. An FFmpeg
// file that yields nothing counts as failed and returns 0, but an empty RIFF file still returns 1.
int SysDecode_Audio(const char* hostPath, std::vector<i16>* out)
{
    out->clear();
    SysAudioDecoder* decoder = SysDecode_OpenAudio(hostPath);
    if (!decoder)
        return 0;
    while (SysDecode_ReadAudio(decoder, 1u << 16, out) > 0) {
    }
    bool failed = decoder->ffmpeg && out->empty();
    SysDecode_CloseAudio(decoder);
    return failed ? 0 : 1;
}

// ---- Pictures ----

const char* SysDecode_OpenFailure()
{
    // The reason last recorded by Fails; it stays until Fails is called again.
    return OpenFailure;
}

struct SysVideoFile {
    SysRiffVideo* own = nullptr;
    u32 frames = 0;   // as the headers give them, 0 when they do not say
    Input in;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    bool draining = false;
    bool ended = false;
    i32 width = 0, height = 0;
    // Starts at 40 ms and is replaced by whatever timing the file gives.
    u32 frameMs = 40;
};

// Fills file from FFmpeg when the RIFF reader did not take it. On failure file is deleted and null
// returned, so the caller must not use file afterwards.
static SysVideoFile* OpenFfmpegVideo(SysVideoFile* file, const char* hostPath)
{
    if (!OpenStream(hostPath, AVMEDIA_TYPE_VIDEO, &file->in) || file->in.codec->width <= 0 ||
        file->in.codec->height <= 0) {
        if (file->in.codec)
            Fails("its pictures have no size");
        delete file;
        return nullptr;
    }
    const SysFfmpeg* av = file->in.av;
    file->packet = av->av_packet_alloc();
    file->frame = av->av_frame_alloc();
    file->width = file->in.codec->width;
    file->height = file->in.codec->height;
    AVStream* stream = file->in.format->streams[file->in.stream];
    // The average frame rate is preferred and the base rate is the fallback. 25/1 gives (1000 +
    // 12) / 25 = 40 ms, and 30000/1001 gives (1001000 + 15000) / 30000 = 33 ms, never below 1.
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        i64 ms = (1000ll * rate.den + rate.num / 2) / rate.num;
        file->frameMs = static_cast<u32>(ms < 1 ? 1 : ms);
    }
    if (stream->nb_frames > 0)
        file->frames = static_cast<u32>(std::min<i64>(stream->nb_frames, 0x7FFFFFFF));
    // Checked after the header values are read; CloseVideo frees whichever of packet and frame was
    // made.
    if (!file->packet || !file->frame) {
        SysDecode_CloseVideo(file);
        return nullptr;
    }
    return file;
}

SysVideoFile* SysDecode_OpenVideo(const char* hostPath)
{
    if (!hostPath)
        return nullptr;
    SysVideoFile* file = new SysVideoFile;
    file->own = SysRiff_OpenVideo(hostPath);
    if (!file->own)
        return OpenFfmpegVideo(file, hostPath);
    // A RIFF video keeps its own size and timing, and a frame time of 0 is raised to 1 as on the
    // FFmpeg path.
    SysRiff_VideoInfo(file->own, &file->width, &file->height, &file->frameMs);
    if (file->frameMs < 1)
        file->frameMs = 1;
    file->frames = SysRiff_VideoFrames(file->own);
    return file;
}

u32 SysDecode_VideoFrames(const SysVideoFile* file)
{
    return file ? file->frames : 0;
}

// file must not be null, but any of the out pointers may be.
void SysDecode_VideoInfo(const SysVideoFile* file, i32* width, i32* height, u32* frameMs)
{
    if (width)
        *width = file->width;
    if (height)
        *height = file->height;
    if (frameMs)
        *frameMs = file->frameMs;
}

// Leaves the next decoded picture in file->frame and returns true, and the caller unrefs it.
// Packets are fed and drained as in FfAudio::Read, and the result is false once the decoder is
// done.
static bool ReceiveFrame(SysVideoFile* file)
{
    const SysFfmpeg* av = file->in.av;
    while (!file->ended) {
        int got = av->avcodec_receive_frame(file->in.codec, file->frame);
        if (got >= 0)
            return true;
        if (got != AVERROR(EAGAIN) || file->draining) {
            file->ended = true;
            return false;
        }
        int read = av->av_read_frame(file->in.format, file->packet);
        if (read < 0) {
            file->draining = true;
            av->avcodec_send_packet(file->in.codec, nullptr);
            continue;
        }
        if (file->packet->stream_index == file->in.stream)
            av->avcodec_send_packet(file->in.codec, file->packet);
        av->av_packet_unref(file->packet);
    }
    return false;
}

int SysDecode_NextFrame(SysVideoFile* file, i32 width, i32 height, SysVideoFrame* out)
{
    if (!file || width <= 0 || height <= 0)
        return 0;
    // RIFF frames come at the file's own size, so the requested width and height only need to be
    // positive.
    if (file->own) {
        if (!SysRiff_NextFrame(file->own, &out->rgb))
            return 0;
        out->width = file->width;
        out->height = file->height;
        return 1;
    }
    if (!ReceiveFrame(file))
        return 0;
    const SysFfmpeg* av = file->in.av;
    AVFrame* frame = file->frame;
    // The cached scaler is reused while the frame's size and format and the requested size stay
    // the same, and is rebuilt otherwise.
    file->scaler = av->sws_getCachedContext(file->scaler, frame->width, frame->height,
                                            static_cast<AVPixelFormat>(frame->format), width,
                                            height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr,
                                            nullptr, nullptr);
    // Without a scaler this frame is dropped and 0 is returned, although the stream has not ended.
    if (!file->scaler) {
        av->av_frame_unref(frame);
        return 0;
    }
    out->width = width;
    out->height = height;
    // A single plane of packed RGB24 rows, each width * 3 bytes.
    out->rgb.resize(static_cast<size_t>(width) * height * 3);
    u8* planes[4] = {out->rgb.data(), nullptr, nullptr, nullptr};
    int pitches[4] = {width * 3, 0, 0, 0};
    av->sws_scale(file->scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches);
    av->av_frame_unref(frame);
    return 1;
}

void SysDecode_CloseVideo(SysVideoFile* file)
{
    if (!file)
        return;
    // The FFmpeg parts are freed only when FFmpeg was opened; deleting file then lets Input's
    // destructor close the codec and format.
    SysRiff_CloseVideo(file->own);
    if (const SysFfmpeg* av = file->in.av) {
        av->sws_freeContext(file->scaler);
        av->av_frame_free(&file->frame);
        av->av_packet_free(&file->packet);
    }
    delete file;
}
