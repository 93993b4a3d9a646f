// WAV and uncompressed AVI, read straight from the file a piece at a time.
#include "platform/sysriff.h"

#include <cstdio>
#include <cstring>

namespace {

// Upper limits on sample rate and on picture width and height, plus the standard format tags for
// uncompressed RGB pictures and PCM sound.
enum : u32 { MAX_RATE = 384000, MAX_SIDE = 8192, BI_RGB = 0, FORMAT_PCM = 1 };
// MAX_STREAMS is 100 because a chunk id names its stream with two decimal digits.
enum : u32 { FORMAT_EXTENSIBLE = 0xFFFE, MAX_STREAMS = 100 };

u16 Le16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
u32 Le32(const u8* p)
{
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) |
           (static_cast<u32>(p[2]) << 16) | (static_cast<u32>(p[3]) << 24);
}

// An open file with its size: every read names its offset and must lie
// wholly inside the file.
struct File {
    FILE* handle = nullptr;
    u64 size = 0;

    // The size is found by seeking to the end; if ftell fails, size stays 0 and every later Read
    // fails.
    bool Open(const char* hostPath)
    {
        handle = hostPath ? std::fopen(hostPath, "rb") : nullptr;
        if (!handle)
            return false;
        if (std::fseek(handle, 0, SEEK_END) != 0) {
            Close();
            return false;
        }
        long end = std::ftell(handle);
        size = end > 0 ? static_cast<u64>(end) : 0;
        return true;
    }
    void Close()
    {
        if (handle)
            std::fclose(handle);
        handle = nullptr;
    }
    bool Read(u64 offset, void* out, u64 bytes)
    {
        // offset is checked before size - offset is computed, so the subtraction cannot wrap. With
        // size 100, offset 96 and 8 bytes, 8 > 4 fails.
        if (!handle || offset > size || bytes > size - offset)
            return false;
        if (std::fseek(handle, static_cast<long>(offset), SEEK_SET) != 0)
            return false;
        return std::fread(out, 1, bytes, handle) == bytes;
    }
};

struct Chunk {
    char id[4];
    u64 payload = 0;   // offset of the data
    u32 size = 0;
    u64 next = 0;      // offset of the chunk after it (padded to even)
};

// The chunk at at, inside [at, end); false when none fits there.
bool ChunkAt(File& file, u64 at, u64 end, Chunk* chunk)
{
    u8 header[8];
    if (at + 8 > end || !file.Read(at, header, 8))
        return false;
    std::memcpy(chunk->id, header, 4);
    chunk->size = Le32(header + 4);
    chunk->payload = at + 8;
    if (chunk->size > end - chunk->payload)
        return false;
    chunk->next = chunk->payload + chunk->size + (chunk->size & 1);
    return true;
}

// Compares exactly four bytes; chunk ids are not NUL-terminated.
bool Is(const char* id, const char* code)
{
    return std::memcmp(id, code, 4) == 0;
}

// The RIFF form's type and the end of its body (within the file).
bool OpenForm(File& file, const char* form, u64* bodyEnd)
{
    u8 header[12];
    if (!file.Read(0, header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, form, 4) != 0)
        return false;
    // The RIFF size counts from byte 8, so the body ends at 8 + size; it is cut to the file size,
    // so a truncated file still reads as far as it goes.
    u64 end = 8 + static_cast<u64>(Le32(header + 4));
    *bodyEnd = end < file.size ? end : file.size;
    return true;
}

// A PCM WAVEFORMAT(EX) of one or two channels and 8 or 16 bits.
bool ReadPcmFormat(File& file, const Chunk& chunk, SysPcmFormat* out)
{
    // Zero-filled, so a 16- or 18-byte chunk leaves the unread tail as zeros.
    u8 format[40] = {};
    if (chunk.size < 16 || !file.Read(chunk.payload, format, chunk.size < 40 ? chunk.size : 40))
        return false;
    u32 tag = Le16(format);
    // In an extensible format the sub-format GUID starts at offset 24, and its first two bytes
    // carry the real tag; an extensible chunk shorter than 40 bytes keeps tag 0xFFFE and is
    // rejected.
    if (tag == FORMAT_EXTENSIBLE && chunk.size >= 40)
        tag = Le16(format + 24);   // the sub-format's first two bytes
    SysPcmFormat pcm;
    pcm.channels = Le16(format + 2);
    pcm.rate = Le32(format + 4);
    pcm.bits = Le16(format + 14);
    u32 blockAlign = Le16(format + 12);
    // Requiring blockAlign to equal channels * bits / 8 (4 for 16-bit stereo) lets every later
    // frame calculation use that product as the frame size.
    if (tag != FORMAT_PCM || pcm.channels < 1 || pcm.channels > 2 || pcm.rate == 0 ||
        pcm.rate > MAX_RATE || (pcm.bits != 8 && pcm.bits != 16) ||
        blockAlign != static_cast<u32>(pcm.channels * pcm.bits / 8))
        return false;
    *out = pcm;
    return true;
}

// Two digits and a two-letter kind: "01wb" is stream 1's sound.
bool IsStreamChunk(const char* id, i32 stream, const char* kinds)
{
    if (stream < 0 || stream >= static_cast<i32>(MAX_STREAMS))
        return false;
    if (id[0] != '0' + stream / 10 || id[1] != '0' + stream % 10)
        return false;
    for (const char* kind = kinds; kind[0]; kind += 2)
        if (id[2] == kind[0] && id[3] == kind[1])
            return true;
    return false;
}

// A stream index of -1 means no readable stream of that kind was found.
struct AviLayout {
    i32 videoStream = -1, audioStream = -1;
    i32 width = 0, height = 0, bitCount = 0;
    bool bottomUp = true;
    u32 frameMs = 0;
    u32 microSecondsPerFrame = 0;
    u32 totalFrames = 0;    // as the main header gives it
    SysPcmFormat audio;
    u64 moviStart = 0, moviEnd = 0;
    i32 streams = 0;        // stream lists seen
    bool anySound = false;  // one of them is a sound stream, read or not
};

// Reads a BITMAPINFOHEADER: width at 4, height at 8, bit count at 14 and compression at 16. Only
// uncompressed 24- or 32-bit pictures pass, and a negative height marks rows stored top first.
bool ReadVideoFormat(File& file, const Chunk& chunk, AviLayout* out)
{
    u8 info[40];
    if (chunk.size < 40 || !file.Read(chunk.payload, info, 40))
        return false;
    i32 width = static_cast<i32>(Le32(info + 4));
    i32 height = static_cast<i32>(Le32(info + 8));
    i32 bits = Le16(info + 14);
    u32 compression = Le32(info + 16);
    if (compression != BI_RGB || (bits != 24 && bits != 32) || width <= 0 ||
        width > static_cast<i32>(MAX_SIDE) || height == 0 || height < -static_cast<i32>(MAX_SIDE) ||
        height > static_cast<i32>(MAX_SIDE))
        return false;
    out->width = width;
    out->height = height < 0 ? -height : height;
    out->bottomUp = height > 0;
    out->bitCount = bits;
    return true;
}

// One "strl" list: its header says the kind, its format whether we read it.
void ReadStreamList(File& file, u64 at, u64 end, i32 index, AviLayout* out)
{
    char type[4] = {};
    u32 scale = 0, rate = 0;
    Chunk chunk;
    for (; ChunkAt(file, at, end, &chunk); at = chunk.next) {
        if (Is(chunk.id, "strh") && chunk.size >= 28) {
            u8 header[28];
            if (!file.Read(chunk.payload, header, 28))
                return;
            std::memcpy(type, header, 4);
            scale = Le32(header + 20);
            rate = Le32(header + 24);
            // Set for any sound stream header, even one whose format is later rejected.
            out->anySound = out->anySound || Is(type, "auds");
        } else if (Is(chunk.id, "strf")) {
            if (Is(type, "vids") && out->videoStream < 0 && ReadVideoFormat(file, chunk, out)) {
                out->videoStream = index;
                if (scale > 0 && rate > 0)
                    out->frameMs = static_cast<u32>((1000ull * scale + rate / 2) / rate);
            } else if (Is(type, "auds") && out->audioStream < 0 &&
                       ReadPcmFormat(file, chunk, &out->audio)) {
                out->audioStream = index;
            }
        }
    }
}

bool ReadAviLayout(File& file, AviLayout* out)
{
    u64 end = 0;
    if (!OpenForm(file, "AVI ", &end))
        return false;
    Chunk chunk;
    for (u64 at = 12; ChunkAt(file, at, end, &chunk); at = chunk.next) {
        char listType[4] = {};
        // Top-level chunks other than LIST, and lists other than "hdrl" and "movi", are skipped;
        // the walk stops at "movi".
        if (!Is(chunk.id, "LIST") || chunk.size < 4 || !file.Read(chunk.payload, listType, 4))
            continue;
        u64 listEnd = chunk.payload + chunk.size;
        if (Is(listType, "movi")) {
            // Starts after the four-byte "movi" type.
            out->moviStart = chunk.payload + 4;
            out->moviEnd = listEnd;
            break;
        }
        if (!Is(listType, "hdrl"))
            continue;
        i32 streams = 0;
        Chunk inner;
        for (u64 in = chunk.payload + 4; ChunkAt(file, in, listEnd, &inner); in = inner.next) {
            char innerType[4] = {};
            if (Is(inner.id, "avih") && inner.size >= 4) {
                u8 first[20] = {};
                // dwMicroSecPerFrame is at offset 0 and dwTotalFrames at 16; a header shorter than
                // 20 bytes gives only the first, leaving totalFrames 0.
                u32 got = inner.size >= 20 ? 20 : 4;
                if (file.Read(inner.payload, first, got)) {
                    out->microSecondsPerFrame = Le32(first);
                    out->totalFrames = Le32(first + 16);
                }
            } else if (Is(inner.id, "LIST") && inner.size >= 4 &&
                       file.Read(inner.payload, innerType, 4) && Is(innerType, "strl")) {
                ReadStreamList(file, inner.payload + 4, inner.payload + inner.size, streams++, out);
                out->streams = streams;
            }
        }
    }
    // Falls back to the main header's rate, 66667 microseconds giving 67 ms, and then to 40 ms.
    if (out->frameMs == 0)
        out->frameMs = (out->microSecondsPerFrame + 500) / 1000;
    if (out->frameMs == 0)
        out->frameMs = 40;
    // A found "movi" list starts at offset 24 or later, so moviStart > 0 means one was seen.
    return out->moviStart > 0;
}

// Walks the "movi" list chunk by chunk, stepping into its "rec " groups.
struct MoviCursor {
    u64 at = 0, end = 0;

    // The next chunk of the stream and kinds given; false at the end.
    bool Next(File& file, i32 stream, const char* kinds, Chunk* out)
    {
        Chunk chunk;
        while (ChunkAt(file, at, end, &chunk)) {
            char listType[4] = {};
            // A "rec " list is entered rather than skipped: at moves to its first child and the
            // walk carries on flat. This works because its children lie inside it and it lies
            // inside "movi".
            if (Is(chunk.id, "LIST") && chunk.size >= 4 && file.Read(chunk.payload, listType, 4) &&
                Is(listType, "rec ")) {
                at = chunk.payload + 4;
                continue;
            }
            at = chunk.next;
            if (IsStreamChunk(chunk.id, stream, kinds)) {
                *out = chunk;
                return true;
            }
        }
        // Parking at end makes every later call return false at once.
        at = end;
        return false;
    }
};

}  // namespace

// ---- Sound ----

struct SysRiffAudio {
    File file;
    SysPcmFormat format;
    u64 frames = 0;
    // WAV: one data chunk; AVI: the sound chunks one after another.
    bool avi = false;
    i32 stream = -1;
    MoviCursor cursor;
    // Always trimmed to whole frames, so a read never takes part of a frame.
    u64 pieceAt = 0, pieceLeft = 0;   // bytes of the current chunk not yet read
};

// A "data" chunk is used only after a "fmt " chunk has been read; one before it is skipped. For
// 16-bit stereo (block 4) and data size 1003, pieceLeft is 1000 and frames is 250.
static bool OpenWav(SysRiffAudio* audio)
{
    File& file = audio->file;
    u64 end = 0;
    if (!OpenForm(file, "WAVE", &end))
        return false;
    bool haveFormat = false;
    Chunk chunk;
    for (u64 at = 12; ChunkAt(file, at, end, &chunk); at = chunk.next) {
        if (Is(chunk.id, "fmt ")) {
            if (!ReadPcmFormat(file, chunk, &audio->format))
                return false;
            haveFormat = true;
        } else if (Is(chunk.id, "data") && haveFormat) {
            u32 block = static_cast<u32>(audio->format.channels * audio->format.bits / 8);
            audio->pieceAt = chunk.payload;
            audio->pieceLeft = chunk.size - chunk.size % block;
            audio->frames = audio->pieceLeft / block;
            return true;
        }
    }
    return false;
}

static bool OpenAviSound(SysRiffAudio* audio, bool* silent)
{
    AviLayout layout;
    if (!ReadAviLayout(audio->file, &layout))
        return false;
    *silent = layout.streams > 0 && !layout.anySound;
    if (layout.audioStream < 0)
        return false;
    // frames stays 0 for AVI, since the sound chunks are only found while reading.
    audio->avi = true;
    audio->format = layout.audio;
    audio->stream = layout.audioStream;
    audio->cursor.at = layout.moviStart;
    audio->cursor.end = layout.moviEnd;
    return true;
}

SysRiffAudio* SysRiff_OpenAudio(const char* hostPath, bool* silent)
{
    *silent = false;
    SysRiffAudio* audio = new SysRiffAudio;
    // WAV is tried first; an AVI fails OpenWav at the form check, and OpenAviSound then rereads
    // the same file.
    if (!audio->file.Open(hostPath) || (!OpenWav(audio) && !OpenAviSound(audio, silent))) {
        SysRiff_CloseAudio(audio);
        return nullptr;
    }
    return audio;
}

SysPcmFormat SysRiff_AudioFormat(const SysRiffAudio* audio)
{
    return audio->format;
}

u64 SysRiff_AudioFrames(const SysRiffAudio* audio)
{
    return audio->frames;
}

// out must hold maxFrames * channels samples. A WAV has one piece, so reading ends when it runs
// out; an AVI moves on to the stream's next "wb" chunk. Fewer frames than asked come back only at
// the end or on a failed read.
u32 SysRiff_ReadAudio(SysRiffAudio* audio, i16* out, u32 maxFrames)
{
    const u32 block = static_cast<u32>(audio->format.channels * audio->format.bits / 8);
    const u32 samplesPerFrame = static_cast<u32>(audio->format.channels);
    u32 done = 0;
    u8 bytes[4096];
    while (done < maxFrames) {
        if (audio->pieceLeft < block) {
            Chunk chunk;
            if (!audio->avi || !audio->cursor.Next(audio->file, audio->stream, "wb", &chunk))
                break;
            audio->pieceAt = chunk.payload;
            audio->pieceLeft = chunk.size - chunk.size % block;
            continue;
        }
        u64 frames = audio->pieceLeft / block;
        // Frames that fit the stack buffer, 1024 for 16-bit stereo.
        u64 room = sizeof bytes / block;
        u64 take = frames < room ? frames : room;
        if (take > maxFrames - done)
            take = maxFrames - done;
        if (!audio->file.Read(audio->pieceAt, bytes, take * block))
            break;
        for (u64 i = 0; i < take * samplesPerFrame; ++i) {
            // 8-bit samples are unsigned around 128 and are scaled to 16 bits (0 gives -32768, 255
            // gives 32512); 16-bit samples are read little-endian.
            i16 sample = audio->format.bits == 8
                             ? static_cast<i16>((static_cast<i32>(bytes[i]) - 128) * 256)
                             : static_cast<i16>(Le16(bytes + i * 2));
            out[static_cast<u64>(done) * samplesPerFrame + i] = sample;
        }
        audio->pieceAt += take * block;
        audio->pieceLeft -= take * block;
        done += static_cast<u32>(take);
    }
    return done;
}

void SysRiff_CloseAudio(SysRiffAudio* audio)
{
    if (!audio)
        return;
    audio->file.Close();
    delete audio;
}

// ---- Pictures ----

struct SysRiffVideo {
    File file;
    AviLayout layout;
    MoviCursor cursor;
    std::vector<u8> last;    // the last frame shown, for empty chunks
    std::vector<u8> row;
};

SysRiffVideo* SysRiff_OpenVideo(const char* hostPath)
{
    SysRiffVideo* video = new SysRiffVideo;
    if (!video->file.Open(hostPath) || !ReadAviLayout(video->file, &video->layout) ||
        video->layout.videoStream < 0) {
        SysRiff_CloseVideo(video);
        return nullptr;
    }
    video->cursor.at = video->layout.moviStart;
    video->cursor.end = video->layout.moviEnd;
    return video;
}

// The count from the main header, which may differ from the number of chunks actually present.
u32 SysRiff_VideoFrames(const SysRiffVideo* video)
{
    return video ? video->layout.totalFrames : 0;
}

// video must not be null; each null out pointer is skipped.
void SysRiff_VideoInfo(const SysRiffVideo* video, i32* width, i32* height, u32* frameMs)
{
    if (width)
        *width = video->layout.width;
    if (height)
        *height = video->layout.height;
    if (frameMs)
        *frameMs = video->layout.frameMs;
}

// Rows of blue, green, red (and a spare byte), padded to four bytes.
static bool ReadPicture(SysRiffVideo* video, const Chunk& chunk, std::vector<u8>* rgb)
{
    const AviLayout& layout = video->layout;
    u32 pixelBytes = static_cast<u32>(layout.bitCount / 8);
    u64 rowBytes = (static_cast<u64>(layout.width) * pixelBytes + 3) & ~u64{3};
    if (chunk.size < rowBytes * static_cast<u64>(layout.height))
        return false;
    rgb->assign(static_cast<size_t>(layout.width) * layout.height * 3, 0);
    video->row.resize(rowBytes);
    for (i32 y = 0; y < layout.height; ++y) {
        if (!video->file.Read(chunk.payload + rowBytes * static_cast<u64>(y), video->row.data(),
                              rowBytes))
            return false;
        // Bottom-up pictures store the last screen row first, so file row y goes to row height - 1
        // - y.
        i32 target = layout.bottomUp ? layout.height - 1 - y : y;
        u8* out = rgb->data() + static_cast<size_t>(target) * layout.width * 3;
        for (i32 x = 0; x < layout.width; ++x) {
            const u8* pixel = video->row.data() + static_cast<size_t>(x) * pixelBytes;
            out[x * 3] = pixel[2];
            out[x * 3 + 1] = pixel[1];
            out[x * 3 + 2] = pixel[0];
        }
    }
    return true;
}

// The cursor only moves forward. An empty chunk before any picture, or one that fails to decode,
// is skipped, and 0 means the "movi" list is used up.
int SysRiff_NextFrame(SysRiffVideo* video, std::vector<u8>* rgb)
{
    Chunk chunk;
    while (video->cursor.Next(video->file, video->layout.videoStream, "dbdc", &chunk)) {
        if (chunk.size == 0 && !video->last.empty()) {
            *rgb = video->last;
            return 1;
        }
        if (ReadPicture(video, chunk, rgb)) {
            video->last = *rgb;
            return 1;
        }
    }
    return 0;
}

void SysRiff_CloseVideo(SysRiffVideo* video)
{
    if (!video)
        return;
    video->file.Close();
    delete video;
}
