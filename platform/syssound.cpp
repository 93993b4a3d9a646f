// Sound buffers, mixer lines, the one integer mix and the media log.
#include "platform/syssound.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/sysrun.h"

namespace {

// FRAC_BITS is the fraction width of the 16.16 fixed-point positions, steps and gains.
enum : i32 { MAX_BUFFERS = 256, FRAC_BITS = 16 };
// MIN_RATE and MAX_RATE bound a buffer's rate in CheckFormat; MAX_LOG_LINES caps the media log,
// and later lines are dropped.
enum : u32 { MIN_RATE = 100, MAX_RATE = 100000, MAX_LOG_LINES = 200000 };
// The product of two full-scale lines, which ThroughLines divides out, so speakers and a line both
// at 65535 pass a sample unchanged.
const u64 LINE_SCALE = 65535ull * 65535ull;

struct Buffer {
    bool used = false;
    // Shared, so a duplicate plays the same bytes, and a Lock on either one writes to both.
    std::shared_ptr<std::vector<u8>> data;
    i32 channels = 1, bits = 16;
    u32 rate = 22050;
    u32 frames = 0;
    // Example: an 11025 Hz buffer has a step of 0x8000, half a source frame per tick.
    u64 step = 0;        // source frames per 22050 Hz tick, 16.16
    u64 position = 0;    // 16.16 source frames
    bool playing = false, looping = false;
    i32 volume = 0;
    // Always GainOf(volume); the default 1 << 16 is unity and matches volume 0.
    i32 gain = 1 << FRAC_BITS;   // 16.16
};

// A streamed source played at the output rate. pcm holds interleaved left and right 16-bit pairs,
// frame is the next pair to play, and line is the mixer line it goes through.
struct Stream {
    SysPcm pcm;
    u64 frame = 0;
    i32 line = SYS_LINE_WAVE;
    // feed is asked first when the data runs out, and the size is read again when it returns more
    // than 0; onEnd runs after that, once pcm has been dropped.
    void (*onEnd)() = nullptr;
    u32 (*feed)() = nullptr;
};

// All mix state in one place, reset as a whole by SysSound_ResetState.
struct MixState {
    Buffer buffers[MAX_BUFFERS];
    Stream streams[SYS_STREAM_COUNT];
    bool device = false;
    u32 lines[SYS_MIXER_LINES] = {};
    bool mixerOpen = false;
    u32 mixerFault = 0;
    u32 faults[SYS_SOUND_OP_COUNT] = {};
    u64 renderedFrames = 0;    // 44100 Hz frames rendered by the headless catch-up
    // Its parity decides when a new buffer tick is due; renderedFrames, by contrast, counts only
    // the headless catch-up.
    u64 outputFrame = 0;       // frames put out by the mix, both back-ends
    // The current buffer tick, held for the second output frame.
    i32 subLeft = 0, subRight = 0;
    bool recording = false;
    std::vector<i16> recorded;
    // Nesting depth of SysMix_Enter; only the outermost enter and leave touch the audio lock.
    int enterDepth = 0;
    bool outputOpen = false;
    bool outputRefused = false;   // tried once: the mix then runs on the main thread
};

// The component type of each mixer line, by line index; SysMixer_FindLine searches it.
const u32 ComponentTypes[SYS_MIXER_LINES] = {4, 0x1008, 0x1004, 0x1005, 0x1002, 0x1003, 0x1007};

}  // namespace

static MixState Mix;
static std::vector<std::string> MediaLog;
// Lines cost memory for the whole run: kept only when a log is asked for.
static bool KeepMediaLog = false;

static void ResetLines()
{
    // 65535 is full scale; two lines at full scale pass sound unchanged.
    for (u32& line : Mix.lines)
        line = 65535;
}

// Puts the mix back to its start state; the media log's lines are cleared, but the KeepMediaLog
// choice survives.
void SysSound_ResetState()
{
    for (Buffer& buffer : Mix.buffers)
        buffer = Buffer();
    for (Stream& stream : Mix.streams)
        stream = Stream();
    Mix.device = false;
    ResetLines();
    Mix.mixerOpen = false;
    Mix.mixerFault = 0;
    for (u32& fault : Mix.faults)
        fault = 0;
    Mix.renderedFrames = 0;
    Mix.outputFrame = 0;
    Mix.subLeft = Mix.subRight = 0;
    Mix.recording = false;
    Mix.recorded.clear();
    // shrink_to_fit gives back the memory a long recording held.
    Mix.recorded.shrink_to_fit();
    Mix.enterDepth = 0;
    Mix.outputOpen = false;
    Mix.outputRefused = false;
    MediaLog.clear();
}

// ---- The mix ----

static i32 BufferSample(const Buffer& buffer, u32 frame, i32 channel)
{
    const u8* data = buffer.data->data();
    // index counts samples; 16-bit data takes two bytes per sample.
    u32 index = frame * static_cast<u32>(buffer.channels) + static_cast<u32>(channel);
    // 8-bit samples are unsigned around 128, widened to 16 bits: 255 gives 32512 and 0 gives
    // -32768.
    if (buffer.bits == 8)
        return (static_cast<i32>(data[index]) - 128) << 8;
    // 16-bit samples are little-endian and signed.
    return static_cast<i16>(data[index * 2] | (data[index * 2 + 1] << 8));
}

// Linear interpolation between this frame and the next (a loop's first, or
// the last one held at the end).
static i32 InterpolatedSample(const Buffer& buffer, i32 channel)
{
    // Example: position 0x18000 is frame 1 with fraction 0x8000, halfway between frames 1 and 2.
    u32 frame = static_cast<u32>(buffer.position >> FRAC_BITS);
    u32 next = frame + 1 < buffer.frames ? frame + 1 : (buffer.looping ? 0 : frame);
    i64 a = BufferSample(buffer, frame, channel);
    i64 b = BufferSample(buffer, next, channel);
    i64 fraction = static_cast<i64>(buffer.position & ((1u << FRAC_BITS) - 1));
    return static_cast<i32>(a + (((b - a) * fraction) >> FRAC_BITS));
}

static void AdvanceBuffer(Buffer& buffer)
{
    // A looping buffer wraps by modulo and keeps the fraction past its end; a one-shot buffer
    // stops and rewinds to 0, so a later Play starts over.
    buffer.position += buffer.step;
    u64 end = static_cast<u64>(buffer.frames) << FRAC_BITS;
    if (buffer.position < end)
        return;
    if (buffer.looping) {
        buffer.position %= end;
        return;
    }
    buffer.playing = false;
    buffer.position = 0;
}

// One 22050 Hz tick of every playing buffer, summed before the lines.
static void MixBufferTick(i32* left, i32* right)
{
    i64 sumLeft = 0, sumRight = 0;
    for (Buffer& buffer : Mix.buffers) {
        // The frames check also keeps InterpolatedSample from reading an empty buffer.
        if (!buffer.used || !buffer.playing || buffer.frames == 0)
            continue;
        i64 l = InterpolatedSample(buffer, 0);
        // A mono buffer feeds the same value to both sides.
        i64 r = buffer.channels == 2 ? InterpolatedSample(buffer, 1) : l;
        // Each buffer's gain applies before summing; the sum may exceed 16 bits and is only
        // clipped after the lines.
        sumLeft += (l * buffer.gain) >> FRAC_BITS;
        sumRight += (r * buffer.gain) >> FRAC_BITS;
        AdvanceBuffer(buffer);
    }
    *left = static_cast<i32>(sumLeft);
    *right = static_cast<i32>(sumRight);
}

static i64 ThroughLines(i64 value, i32 line)
{
    // Scales by speakers times the given line over LINE_SCALE. Example: 10000 with speakers at
    // 65535 and the line at 32767 gives 4999.
    u64 scale = static_cast<u64>(Mix.lines[SYS_LINE_SPEAKERS]) * Mix.lines[line];
    return value * static_cast<i64>(scale) / static_cast<i64>(LINE_SCALE);
}

static void MixStreamFrame(Stream& stream, i64* left, i64* right)
{
    if (!stream.pcm)
        return;
    // frames counts stereo pairs, not samples.
    u64 frames = stream.pcm->size() / 2;
    if (stream.frame >= frames && stream.feed && stream.feed() > 0)
        frames = stream.pcm->size() / 2;
    if (stream.frame >= frames) {
        // pcm is dropped before onEnd, so SysMix_StreamActive reads 0 inside it. If onEnd starts a
        // new stream in this slot, that stream plays from its start frame in this same output
        // frame, with no gap.
        stream.pcm.reset();
        if (stream.onEnd)
            stream.onEnd();
        if (!stream.pcm || stream.frame >= stream.pcm->size() / 2)
            return;
    }
    const i16* pcm = stream.pcm->data() + stream.frame * 2;
    *left += ThroughLines(pcm[0], stream.line);
    *right += ThroughLines(pcm[1], stream.line);
    ++stream.frame;
}

static i16 Clip(i64 value)
{
    return static_cast<i16>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

// The buffers' 22050 Hz sub-mix is doubled by holding each tick for two
// output frames.
void SysMix_Render(i16* out, u32 frames)
{
    for (u32 i = 0; i < frames; ++i) {
        // Even output frames take a new buffer tick and odd ones repeat it, so each 22050 Hz tick
        // fills two output frames.
        if ((Mix.outputFrame & 1) == 0)
            MixBufferTick(&Mix.subLeft, &Mix.subRight);
        // The buffer sub-mix goes through the wave line, and each stream through its own line.
        i64 left = ThroughLines(Mix.subLeft, SYS_LINE_WAVE);
        i64 right = ThroughLines(Mix.subRight, SYS_LINE_WAVE);
        for (Stream& stream : Mix.streams)
            MixStreamFrame(stream, &left, &right);
        out[i * 2] = Clip(left);
        out[i * 2 + 1] = Clip(right);
        ++Mix.outputFrame;
    }
}

// Headless, or with no output to play it, the mix is rendered up to the
// clock on the main thread, so sounds still start, end and free their voices.
void SysSound_CatchUp()
{
    // When the run is not headless and the output was not refused, this does nothing.
    if (!SysRun_IsHeadless() && !Mix.outputRefused)
        return;
    // Example: at 44100 frames a second, 1500 ms gives a target of 66150 frames.
    u64 target = SysBackend_Current().elapsed() * SYS_MIX_RATE / 1000;
    i16 block[2 * 1024];
    while (Mix.renderedFrames < target) {
        u64 count = target - Mix.renderedFrames;
        // At most 1024 frames per pass, the size of the stack block.
        u32 frames = static_cast<u32>(count < 1024 ? count : 1024);
        SysMix_Render(block, frames);
        // Only frames rendered here are recorded, so the WAV file holds the caught-up mix.
        if (Mix.recording)
            Mix.recorded.insert(Mix.recorded.end(), block, block + frames * 2);
        Mix.renderedFrames += frames;
    }
}

// Opened once: an output that cannot open is not asked for again (each try
// costs the sound libraries' complaints); the game runs silent.
void SysMix_EnsureOutput()
{
    if (Mix.outputOpen || Mix.outputRefused)
        return;
    Mix.outputOpen = SysBackend_Current().audioOpen() != 0;
    if (!Mix.outputOpen) {
        Mix.outputRefused = true;
        // The clock is taken as already rendered, so catch-up starts from this moment instead of
        // rendering all the time before the refusal in one pass.
        Mix.renderedFrames = SysBackend_Current().elapsed() * SYS_MIX_RATE / 1000;
        SysMedia_Log("sound", "output open", SYS_DSERR_NODRIVER, "");
    }
}

void SysMix_Enter()
{
    // Only the outermost enter locks and catches up, so a state change made under it lands after
    // the mix has reached the current time.
    if (Mix.enterDepth++ == 0) {
        SysBackend_Current().audioLock();
        SysSound_CatchUp();
    }
}

void SysMix_Leave()
{
    // A leave without a matching enter is ignored instead of taking the depth below 0.
    if (Mix.enterDepth > 0 && --Mix.enterDepth == 0)
        SysBackend_Current().audioUnlock();
}

void SysMix_StartStream(i32 slot, SysPcm pcm, u64 startFrame, i32 line, void (*onEnd)(),
                        u32 (*feed)())
{
    // An out-of-range slot is ignored; otherwise the slot's stream is replaced without calling its
    // onEnd.
    if (slot < 0 || slot >= SYS_STREAM_COUNT)
        return;
    SysMix_EnsureOutput();
    Stream& stream = Mix.streams[slot];
    stream.pcm = std::move(pcm);
    stream.frame = startFrame;
    stream.line = line;
    stream.onEnd = onEnd;
    stream.feed = feed;
}

void SysMix_StopStream(i32 slot)
{
    // Clearing the slot drops the data without calling onEnd.
    if (slot >= 0 && slot < SYS_STREAM_COUNT)
        Mix.streams[slot] = Stream();
}

int SysMix_StreamActive(i32 slot)
{
    return slot >= 0 && slot < SYS_STREAM_COUNT && Mix.streams[slot].pcm ? 1 : 0;
}

void SysSound_SetRecording(int on)
{
    Mix.recording = on != 0;
}

const std::vector<i16>& SysSound_Recorded()
{
    return Mix.recorded;
}

static void PutLe(std::vector<u8>& out, u32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<u8>(value >> (8 * i)));
}

int SysSound_WriteWav(const char* hostPath)
{
    if (!hostPath)
        return 0;
    // Catches up first, so the file holds the mix up to the present.
    SysSound_CatchUp();
    // Two bytes per 16-bit sample; one second of stereo at 44100 Hz is 176400 data bytes.
    u32 dataBytes = static_cast<u32>(Mix.recorded.size() * 2);
    std::vector<u8> header;
    header.insert(header.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size is the 44 header bytes plus the data, minus the 8 bytes of "RIFF" and this
    // field.
    PutLe(header, 36 + dataBytes, 4);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // A 16-byte PCM format chunk: format 1, two channels, the mix rate, a byte rate of four bytes
    // per frame, and 4-byte frames of 16 bits.
    PutLe(header, 16, 4);
    PutLe(header, 1, 2);
    PutLe(header, 2, 2);
    PutLe(header, SYS_MIX_RATE, 4);
    PutLe(header, SYS_MIX_RATE * 4, 4);
    PutLe(header, 4, 2);
    PutLe(header, 16, 2);
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    PutLe(header, dataBytes, 4);
    FILE* file = std::fopen(hostPath, "wb");
    if (!file)
        return 0;
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    for (i16 sample : Mix.recorded) {
        // Samples are written low byte first, whatever the host's byte order.
        u8 bytes[2] = {static_cast<u8>(sample & 0xFF), static_cast<u8>((sample >> 8) & 0xFF)};
        ok = ok && std::fwrite(bytes, 1, 2, file) == 2;
    }
    // The file is closed even after a failed write, and any failure returns 0.
    ok = std::fclose(file) == 0 && ok;
    return ok ? 1 : 0;
}

// ---- Media log ----

void SysMedia_KeepLog(int on)
{
    KeepMediaLog = on != 0;
    // Turning the log off frees its lines; turning it back on keeps only later calls.
    if (!KeepMediaLog) {
        MediaLog.clear();
        MediaLog.shrink_to_fit();
    }
}

void SysMedia_Log(const char* device, const std::string& call, u32 code,
                  const std::string& answer)
{
    if (!KeepMediaLog || MediaLog.size() >= MAX_LOG_LINES)
        return;
    char head[64];
    // Fields are tab-separated: elapsed ms, device, call, code, answer.
    std::snprintf(head, sizeof head, "%llu\t%s\t",
                  static_cast<unsigned long long>(SysBackend_Current().elapsed()), device);
    char codeText[16];
    // Codes from 0x10000 up print as eight hex digits and smaller ones in decimal, so 0 prints as
    // "0".
    if (code >= 0x10000u)
        std::snprintf(codeText, sizeof codeText, "0x%08X", code);
    else
        std::snprintf(codeText, sizeof codeText, "%u", code);
    MediaLog.push_back(std::string(head) + call + "\t" + codeText + "\t" + answer);
}

const std::vector<std::string>& SysMedia_LogLines()
{
    return MediaLog;
}

void SysMedia_ClearLog()
{
    MediaLog.clear();
}

int SysMedia_WriteLog(const char* hostPath)
{
    // A null path, or a file that will not open, returns 0.
    FILE* file = hostPath ? std::fopen(hostPath, "wb") : nullptr;
    if (!file)
        return 0;
    bool ok = true;
    for (const std::string& line : MediaLog)
        ok = ok && std::fprintf(file, "%s\n", line.c_str()) >= 0;
    ok = std::fclose(file) == 0 && ok;
    return ok ? 1 : 0;
}

// ---- Sound object and buffers ----

namespace {

// Every call: enter the mix, and log what it did on the way out.
struct Call {
    // Enters on construction and leaves on destruction, so every return path of a function holding
    // a Call takes the lock once and gives it back.
    explicit Call() { SysMix_Enter(); }
    ~Call() { SysMix_Leave(); }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
};

}  // namespace

static u32 TakeFault(SysSoundOp op)
{
    // An injected fault is one-shot: the next call of its operation returns it, and then it is
    // cleared.
    u32 code = Mix.faults[op];
    Mix.faults[op] = 0;
    return code;
}

void SysSound_InjectFault(SysSoundOp op, u32 code)
{
    // An operation outside the range is ignored.
    if (op >= 0 && op < SYS_SOUND_OP_COUNT)
        Mix.faults[op] = code;
}

static Buffer* FindBuffer(SysSoundBuffer handle)
{
    // Handles are the slot index plus 1, so 0, anything past MAX_BUFFERS and released slots all
    // give null.
    if (handle < 1 || handle > MAX_BUFFERS || !Mix.buffers[handle - 1].used)
        return nullptr;
    return &Mix.buffers[handle - 1];
}

static std::string Number(i64 value)
{
    return std::to_string(value);
}

static u32 LogSound(const std::string& call, u32 code, const std::string& answer = "")
{
    SysMedia_Log("sound", call, code, answer);
    return code;
}

u32 SysSound_CreateDevice(SysWindow)
{
    Call call;
    // An injected fault replaces the other checks, and the device is then not opened.
    u32 code = TakeFault(SYS_SOUND_OP_DEVICE);
    // A second open while a device exists is refused with SYS_DSERR_ALLOCATED.
    if (!code && Mix.device)
        code = SYS_DSERR_ALLOCATED;
    if (!code) {
        SysMix_EnsureOutput();
        Mix.device = true;
    }
    return LogSound("open", code);
}

u32 SysSound_SetPrimaryFormat(i32 channels, i32 rate, i32 bits)
{
    Call call;
    u32 code = TakeFault(SYS_SOUND_OP_PRIMARY);
    if (!code && !Mix.device)
        code = SYS_DSERR_INVALIDCALL;
    // The primary buffer is fixed at the sub-mix rate; other formats are refused.
    if (!code && (channels != 2 || rate != static_cast<i32>(SYS_BUFFER_MIX_RATE) || bits != 16))
        code = SYS_DSERR_BADFORMAT;
    return LogSound("primary " + Number(channels) + " " + Number(bits) + " " + Number(rate), code);
}

u32 SysSound_ReleaseDevice()
{
    Call call;
    // Closing with no device is refused and logged; otherwise every buffer goes with the device,
    // playing or not.
    if (!Mix.device)
        return LogSound("close", SYS_DSERR_INVALIDCALL);
    // The object takes its buffers with it.
    for (Buffer& buffer : Mix.buffers)
        buffer = Buffer();
    Mix.device = false;
    return LogSound("close", SYS_DS_OK);
}

int SysSound_HasDevice()
{
    return Mix.device ? 1 : 0;
}

static i32 FreeBufferIndex()
{
    // Returns the lowest free slot, so released handles are reused.
    for (i32 i = 0; i < MAX_BUFFERS; ++i)
        if (!Mix.buffers[i].used)
            return i;
    return -1;
}

static u32 CheckFormat(i32 channels, i32 rate, i32 bits, u32 bytes)
{
    // The format is checked before the rate and size, so a bad bit depth reports BADFORMAT even
    // when the rate is also bad.
    if ((bits != 8 && bits != 16) || channels < 1 || channels > 2)
        return SYS_DSERR_BADFORMAT;
    if (rate < static_cast<i32>(MIN_RATE) || rate > static_cast<i32>(MAX_RATE) || bytes == 0)
        return SYS_DSERR_INVALIDPARAM;
    return SYS_DS_OK;
}

u32 SysSound_CreateBuffer(i32 channels, i32 rate, i32 bits, u32 bytes, SysSoundBuffer* out)
{
    Call call;
    std::string text = "create " + Number(channels) + " " + Number(bits) + " " + Number(rate) +
                       " " + Number(bytes);
    // *out is cleared first, so it reads 0 after any failure.
    if (out)
        *out = 0;
    u32 code = TakeFault(SYS_SOUND_OP_CREATE);
    if (!code && !Mix.device)
        code = SYS_DSERR_INVALIDCALL;
    if (!code && !out)
        code = SYS_DSERR_INVALIDPARAM;
    if (!code)
        code = CheckFormat(channels, rate, bits, bytes);
    i32 index = code ? -1 : FreeBufferIndex();
    if (!code && index < 0)
        code = SYS_DSERR_OUTOFMEMORY;
    if (code)
        return LogSound(text, code);
    Buffer& buffer = Mix.buffers[index];
    buffer = Buffer();
    buffer.used = true;
    // New data is silence: 128 for unsigned 8-bit, 0 for 16-bit.
    buffer.data = std::make_shared<std::vector<u8>>(bytes, bits == 8 ? 128 : 0);
    buffer.channels = channels;
    buffer.bits = bits;
    buffer.rate = static_cast<u32>(rate);
    // Whole frames only. Example: 1002 bytes of 16-bit stereo give 250 frames, and the last 2
    // bytes never play.
    buffer.frames = bytes / static_cast<u32>(channels * bits / 8);
    buffer.step = (static_cast<u64>(rate) << FRAC_BITS) / SYS_BUFFER_MIX_RATE;
    *out = index + 1;
    return LogSound(text, SYS_DS_OK, Number(*out));
}

u32 SysSound_Duplicate(SysSoundBuffer source, SysSoundBuffer* out)
{
    Call call;
    if (out)
        *out = 0;
    u32 code = TakeFault(SYS_SOUND_OP_DUPLICATE);
    Buffer* original = FindBuffer(source);
    if (!code && (!original || !out))
        code = SYS_DSERR_INVALIDPARAM;
    i32 index = code ? -1 : FreeBufferIndex();
    if (!code && index < 0)
        code = SYS_DSERR_OUTOFMEMORY;
    if (code)
        return LogSound("duplicate " + Number(source), code);
    // The copy shares the data and keeps the volume and gain, but it starts stopped at position 0.
    Buffer copy = *original;
    copy.playing = copy.looping = false;
    copy.position = 0;
    Mix.buffers[index] = copy;
    *out = index + 1;
    return LogSound("duplicate " + Number(source), SYS_DS_OK, Number(*out));
}

u32 SysSound_Lock(SysSoundBuffer handle, u8** data, u32* bytes)
{
    Call call;
    Buffer* buffer = FindBuffer(handle);
    // Not logged and takes no injected fault; the pointer covers the whole buffer.
    if (!buffer || !data || !bytes)
        return SYS_DSERR_INVALIDPARAM;
    *data = buffer->data->data();
    *bytes = static_cast<u32>(buffer->data->size());
    return SYS_DS_OK;
}

u32 SysSound_Unlock(SysSoundBuffer handle)
{
    Call call;
    // Only checks the handle; writes made through Lock reach the mix at once.
    return FindBuffer(handle) ? SYS_DS_OK : SYS_DSERR_INVALIDPARAM;
}

u32 SysSound_SetPosition(SysSoundBuffer handle, u32 byteOffset)
{
    Call call;
    u32 code = TakeFault(SYS_SOUND_OP_POSITION);
    Buffer* buffer = FindBuffer(handle);
    if (!code && !buffer)
        code = SYS_DSERR_INVALIDPARAM;
    if (code)
        return LogSound("position " + Number(byteOffset), code, Number(handle));
    // Byte offset to frame: 400 bytes into 16-bit stereo is frame 100, and an offset at or past
    // the end rewinds to 0. Only failures are logged.
    u32 frame = byteOffset / static_cast<u32>(buffer->channels * buffer->bits / 8);
    buffer->position = static_cast<u64>(frame < buffer->frames ? frame : 0) << FRAC_BITS;
    return SYS_DS_OK;
}

// 10^(cB / 2000) in 16.16; -10000 and below is silence.
static i32 GainOf(i32 volume)
{
    if (volume <= SYS_DS_VOLUME_MIN)
        return 0;
    // Example: 0 gives 65536, -600 about 32846 and -2000 about 6554.
    return static_cast<i32>(std::lround(65536.0 * std::pow(10.0, volume / 2000.0)));
}

u32 SysSound_SetVolume(SysSoundBuffer handle, i32 volume)
{
    Call call;
    u32 code = TakeFault(SYS_SOUND_OP_VOLUME);
    Buffer* buffer = FindBuffer(handle);
    // Volumes outside SYS_DS_VOLUME_MIN to SYS_DS_VOLUME_MAX are refused, and the call is logged
    // either way.
    if (!code && (!buffer || volume < SYS_DS_VOLUME_MIN || volume > SYS_DS_VOLUME_MAX))
        code = SYS_DSERR_INVALIDPARAM;
    if (!code) {
        buffer->volume = volume;
        buffer->gain = GainOf(volume);
    }
    return LogSound("volume " + Number(volume), code, Number(handle));
}

u32 SysSound_Play(SysSoundBuffer handle, int loop)
{
    Call call;
    u32 code = TakeFault(SYS_SOUND_OP_PLAY);
    Buffer* buffer = FindBuffer(handle);
    if (!code && !buffer)
        code = SYS_DSERR_INVALIDPARAM;
    if (!code) {
        // Play does not rewind: a stopped buffer resumes from its position, and a repeated Play
        // only changes looping.
        buffer->playing = true;
        buffer->looping = loop != 0;
    }
    return LogSound(loop ? "play loop" : "play", code, Number(handle));
}

u32 SysSound_Stop(SysSoundBuffer handle)
{
    Call call;
    u32 code = TakeFault(SYS_SOUND_OP_STOP);
    Buffer* buffer = FindBuffer(handle);
    if (!code && !buffer)
        code = SYS_DSERR_INVALIDPARAM;
    // Stop keeps the position, so a later Play resumes there.
    if (!code)
        buffer->playing = buffer->looping = false;
    return LogSound("stop", code, Number(handle));
}

u32 SysSound_Status(SysSoundBuffer handle, u32* status)
{
    Call call;
    Buffer* buffer = FindBuffer(handle);
    if (!buffer || !status)
        return SYS_DSERR_INVALIDPARAM;
    *status = buffer->playing ? (SYS_DSSTATUS_PLAYING | (buffer->looping ? u32{SYS_DSSTATUS_LOOPING} : 0u))
                              : 0;
    return SYS_DS_OK;
}

u32 SysSound_Release(SysSoundBuffer handle)
{
    Call call;
    u32 code = TakeFault(SYS_SOUND_OP_RELEASE);
    Buffer* buffer = FindBuffer(handle);
    if (!code && !buffer)
        code = SYS_DSERR_INVALIDPARAM;
    // The slot is freed, and its handle may come back from the next create.
    if (!code)
        *buffer = Buffer();
    return LogSound("release", code, Number(handle));
}

i32 SysSound_LiveBuffers()
{
    i32 count = 0;
    for (const Buffer& buffer : Mix.buffers)
        count += buffer.used ? 1 : 0;
    return count;
}

// ---- Mixer lines ----

static u32 LogMixer(const std::string& call, u32 code, const std::string& answer = "")
{
    SysMedia_Log("mixer", call, code, answer);
    return code;
}

void SysMixer_InjectOpenFault(u32 code)
{
    Mix.mixerFault = code;
}

u32 SysMixer_Open()
{
    Call call;
    // An injected open fault is used once, then cleared.
    u32 code = Mix.mixerFault;
    Mix.mixerFault = 0;
    // A second open is refused until the mixer is closed.
    if (!code && Mix.mixerOpen)
        code = SYS_MIXERR_BADDEVICE;
    if (!code)
        Mix.mixerOpen = true;
    return LogMixer("open", code);
}

u32 SysMixer_Close()
{
    Call call;
    // The mixer ends up closed even when it was not open.
    u32 code = Mix.mixerOpen ? 0u : u32{SYS_MIXERR_NOTOPEN};
    Mix.mixerOpen = false;
    return LogMixer("close", code);
}

u32 SysMixer_FindLine(u32 componentType, i32* line)
{
    // Neither logged nor inside a Call, so it does not catch the mix up.
    if (!Mix.mixerOpen)
        return SYS_MIXERR_NOTOPEN;
    for (i32 i = 0; i < SYS_MIXER_LINES; ++i) {
        if (ComponentTypes[i] == componentType) {
            if (line)
                *line = i;
            return 0;
        }
    }
    return SYS_MIXERR_INVALLINE;
}

u32 SysMixer_GetValue(i32 line, u32* value)
{
    Call call;
    if (!Mix.mixerOpen)
        return SYS_MIXERR_NOTOPEN;
    if (line < 0 || line >= SYS_MIXER_LINES || !value)
        return SYS_MIXERR_INVALLINE;
    *value = Mix.lines[line];
    return 0;
}

u32 SysMixer_SetValue(i32 line, u32 value)
{
    Call call;
    std::string text = "line " + Number(line) + " " + Number(value);
    if (!Mix.mixerOpen)
        return LogMixer(text, SYS_MIXERR_NOTOPEN);
    if (line < 0 || line >= SYS_MIXER_LINES)
        return LogMixer(text, SYS_MIXERR_INVALLINE);
    // Values above 65535 are clamped, and the log shows the value asked for.
    Mix.lines[line] = value > 65535 ? 65535 : value;
    return LogMixer(text, 0);
}
