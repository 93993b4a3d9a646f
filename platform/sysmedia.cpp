// CD audio over ripped track files, and video playback.
#include "platform/sysmedia.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "platform/backend.h"
#include "platform/sysdecode.h"
#include "platform/sysdisplay.h"
#include "platform/sysfile.h"
#include "platform/syssound.h"

namespace {

enum : i32 { MAX_TRACK = 99 };
enum : u32 { WAIT_STEP_MS = 10, CACHED_TRACKS = 3 };

struct ErrorText {
    u32 code;
    const char* text;
};

const ErrorText ErrorTexts[] = {
    {SYS_MCIERR_INVALID_DEVICE_ID, "The device is not open under that name."},
    {SYS_MCIERR_HARDWARE, "The device reports a hardware problem."},
    {SYS_MCIERR_DEVICE_OPEN, "The device is already open under that name."},
    {SYS_MCIERR_FILE_NOT_FOUND, "The specified file cannot be found."},
    {SYS_MCIERR_DEVICE_NOT_READY, "The device is not ready: no music tracks were found."},
    {SYS_MCIERR_OUTOFRANGE, "The value given is outside the range the device accepts."},
    {SYS_MCIERR_INVALID_FILE, "The file cannot be played: its format is not understood."},
};

const char* const TrackPatterns[] = {"Track%02d", "Track %02d", "track%02d.cdda", "%02d"};
const char* const TrackExtensions[] = {".flac", ".ogg", ".opus", ".mp3", ".m4a", ".wav"};

struct CdState {
    bool open = false;
    SysTimeFormat format = SYS_TIME_MS;
    std::string folder;            // host folder of the track files
    i32 count = 0;
    i32 playing = 0;               // track heard now, 0 when none
    std::map<i32, SysPcm> cache;   // decoded tracks, a few at most
};

struct VideoState {
    bool open = false;
    std::string hostPath;
    i32 width = 0, height = 0;
    u32 frameMs = 40;
    i32 x = 0, y = 0, destWidth = 0, destHeight = 0;
    bool audio = true;
    bool atEnd = false;
    u32 breakKey = SYS_VK_ESCAPE;
    u32 faults[SYS_VIDEO_OP_COUNT] = {};
};

}  // namespace

static CdState Cd;
static VideoState Video;

void SysMedia_ResetState()
{
    Cd = CdState();
    Video = VideoState();
}

int SysMci_ErrorText(u32 code, char* out, u32 outSize)
{
    for (const ErrorText& entry : ErrorTexts) {
        if (entry.code == code) {
            if (out && outSize)
                std::snprintf(out, outSize < 101 ? outSize : 101, "%s", entry.text);
            return 1;
        }
    }
    if (out && outSize)
        out[0] = 0;
    return 0;
}

namespace {

// Every device call: inside the mix, logged on return.
struct MediaCall {
    const char* device;
    std::string text;
    std::string answer;
    MediaCall(const char* deviceName, std::string call) : device(deviceName), text(std::move(call))
    {
        SysMix_Enter();
    }
    ~MediaCall() { SysMix_Leave(); }
    u32 Done(u32 code)
    {
        SysMedia_Log(device, text, code, answer);
        return code;
    }
};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// ---- CD audio ----

static std::string ProgramDir()
{
    char module[4096];
    if (!SysFile_ModulePath(module, sizeof module))
        return ".";
    std::string path = module;
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

static std::string MusicFolder()
{
    std::string game = ProgramDir() + "/MUSIC";
    char host[4096];
    if (!SysFile_MapPath(game.c_str(), host, sizeof host))
        return game;
    return host;
}

static std::vector<std::string> SortedFileNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

static std::string FindTrackFile(const std::vector<std::string>& names, i32 track)
{
    for (const char* pattern : TrackPatterns) {
        char base[32];
        std::snprintf(base, sizeof base, pattern, track);
        for (const char* extension : TrackExtensions) {
            std::string wanted = Lower(std::string(base) + extension);
            for (const std::string& name : names)
                if (Lower(name) == wanted)
                    return name;
        }
    }
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02d", track);
    for (const std::string& name : names) {
        if (name.size() > 2 && name.compare(0, 2, digits) == 0 &&
            !std::isdigit(static_cast<unsigned char>(name[2])))
            return name;
    }
    return "";
}

static std::string TrackPath(i32 track)
{
    std::string name = FindTrackFile(SortedFileNames(Cd.folder), track);
    return name.empty() ? "" : Cd.folder + "/" + name;
}

static SysPcm DecodedTrack(i32 track)
{
    auto found = Cd.cache.find(track);
    if (found != Cd.cache.end())
        return found->second;
    std::string path = TrackPath(track);
    auto pcm = std::make_shared<std::vector<i16>>();
    if (path.empty() || !SysDecode_Audio(path.c_str(), pcm.get()))
        return nullptr;
    while (Cd.cache.size() >= CACHED_TRACKS)
        Cd.cache.erase(Cd.cache.begin());
    Cd.cache[track] = pcm;
    return pcm;
}

// Runs on into the next track that has sound, inside the mix.
static void OnTrackEnd()
{
    while (Cd.playing > 0 && Cd.playing < Cd.count) {
        ++Cd.playing;
        SysPcm next = DecodedTrack(Cd.playing);
        if (next) {
            SysMix_StartStream(SYS_STREAM_MUSIC, next, 0, SYS_LINE_CD, OnTrackEnd);
            return;
        }
    }
    Cd.playing = 0;
}

u32 SysCd_Open(char driveLetter)
{
    MediaCall call("cdaudio", std::string("open ") + driveLetter + ": type cdaudio alias cdrud wait");
    if (Cd.open)
        return call.Done(SYS_MCIERR_DEVICE_OPEN);
    std::string folder = MusicFolder();
    std::vector<std::string> names = SortedFileNames(folder);
    i32 count = 0;
    for (i32 track = MAX_TRACK; track >= 2 && count == 0; --track)
        if (!FindTrackFile(names, track).empty())
            count = track;
    if (count == 0)
        return call.Done(SYS_MCIERR_DEVICE_NOT_READY);
    Cd = CdState();
    Cd.open = true;
    Cd.folder = folder;
    Cd.count = count;
    Cd.format = SYS_TIME_MS;
    return call.Done(0);
}

u32 SysCd_TrackCount(u32* count)
{
    MediaCall call("cdaudio", "status cdrud number of tracks wait");
    if (!Cd.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    if (count)
        *count = static_cast<u32>(Cd.count);
    call.answer = std::to_string(Cd.count);
    return call.Done(0);
}

u32 SysCd_SetTimeFormat(SysTimeFormat format)
{
    const char* name = format == SYS_TIME_MS ? "ms" : format == SYS_TIME_TMSF ? "tmsf" : "frames";
    MediaCall call("cdaudio", std::string("set cdrud time format ") + name + " wait");
    if (!Cd.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    if (format == SYS_TIME_FRAMES)
        return call.Done(SYS_MCIERR_OUTOFRANGE);
    Cd.format = format;
    return call.Done(0);
}

u32 SysCd_TrackLength(i32 track, u32* length)
{
    MediaCall call("cdaudio", "status cdrud length track " + std::to_string(track) + " wait");
    if (!Cd.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    if (track < 1 || track > Cd.count)
        return call.Done(SYS_MCIERR_OUTOFRANGE);
    SysPcm pcm = DecodedTrack(track);
    if (!pcm && !TrackPath(track).empty())
        return call.Done(SYS_MCIERR_INVALID_FILE);   // a file, but no sound in it
    u64 frames = pcm ? pcm->size() / 2 : 0;
    u32 ms = static_cast<u32>(frames * 1000 / 44100);
    u32 value = ms;
    char text[32];
    if (Cd.format == SYS_TIME_TMSF) {
        u32 seconds = ms / 1000, frame = (ms % 1000) * 75 / 1000;
        value = (seconds / 60) | ((seconds % 60) << 8) | (frame << 16);
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 60, seconds % 60, frame);
    } else {
        std::snprintf(text, sizeof text, "%u", ms);
    }
    if (length)
        *length = value;
    call.answer = text;
    return call.Done(0);
}

u32 SysCd_PlayFrom(i32 track)
{
    MediaCall call("cdaudio", "play cdrud from " + std::to_string(track));
    if (!Cd.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    if (track < 1 || track > Cd.count)
        return call.Done(SYS_MCIERR_OUTOFRANGE);
    SysPcm pcm = DecodedTrack(track);
    Cd.playing = track;
    if (pcm)
        SysMix_StartStream(SYS_STREAM_MUSIC, pcm, 0, SYS_LINE_CD, OnTrackEnd);
    else
        OnTrackEnd();
    return call.Done(0);
}

u32 SysCd_Stop()
{
    MediaCall call("cdaudio", "stop cdrud wait");
    if (!Cd.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    SysMix_StopStream(SYS_STREAM_MUSIC);
    Cd.playing = 0;
    return call.Done(0);
}

u32 SysCd_Close()
{
    MediaCall call("cdaudio", "close cdrud wait");
    if (!Cd.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    SysMix_StopStream(SYS_STREAM_MUSIC);
    Cd = CdState();
    return call.Done(0);
}

i32 SysCd_PlayingTrack()
{
    SysMix_Enter();
    i32 track = Cd.playing;
    SysMix_Leave();
    return track;
}

// ---- Video ----

void SysVideo_InjectFault(SysVideoOp op, u32 code)
{
    if (op >= 0 && op < SYS_VIDEO_OP_COUNT)
        Video.faults[op] = code;
}

static u32 TakeVideoFault(SysVideoOp op)
{
    u32 code = Video.faults[op];
    Video.faults[op] = 0;
    return code;
}

u32 SysVideo_Open(const char* path)
{
    MediaCall call("avivideo", std::string("open \"") + (path ? path : "") +
                                   "\" type avivideo alias vid style 0");
    if (u32 fault = TakeVideoFault(SYS_VIDEO_OP_OPEN))
        return call.Done(fault);
    if (Video.open)
        return call.Done(SYS_MCIERR_DEVICE_OPEN);
    char host[4096];
    if (!path || !SysFile_MapPath(path, host, sizeof host) || !std::filesystem::is_regular_file(host))
        return call.Done(SYS_MCIERR_FILE_NOT_FOUND);
    SysVideoFile* file = SysDecode_OpenVideo(host);
    if (!file)
        return call.Done(SYS_MCIERR_INVALID_FILE);
    VideoState fresh;
    fresh.open = true;
    fresh.hostPath = host;
    SysDecode_VideoInfo(file, &fresh.width, &fresh.height, &fresh.frameMs);
    SysDecode_CloseVideo(file);
    fresh.destWidth = fresh.width;
    fresh.destHeight = fresh.height;
    for (int i = 0; i < SYS_VIDEO_OP_COUNT; ++i)
        fresh.faults[i] = Video.faults[i];
    Video = fresh;
    return call.Done(0);
}

u32 SysVideo_SetTimeFormatFrames()
{
    MediaCall call("avivideo", "set vid time format frames");
    if (u32 fault = TakeVideoFault(SYS_VIDEO_OP_SET))
        return call.Done(fault);
    return call.Done(Video.open ? 0u : static_cast<u32>(SYS_MCIERR_INVALID_DEVICE_ID));
}

u32 SysVideo_BreakOn(u32 virtualKey)
{
    MediaCall call("avivideo", "break vid on " + std::to_string(virtualKey));
    if (!Video.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    Video.breakKey = virtualKey & 0xFF;
    return call.Done(0);
}

u32 SysVideo_Close()
{
    MediaCall call("avivideo", "close vid");
    if (!Video.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    SysMix_StopStream(SYS_STREAM_VIDEO);
    VideoState fresh;
    for (int i = 0; i < SYS_VIDEO_OP_COUNT; ++i)
        fresh.faults[i] = Video.faults[i];
    Video = fresh;
    return call.Done(0);
}

u32 SysVideo_SetWindow(SysWindow window)
{
    MediaCall call("avivideo", "window vid state show handle " + std::to_string(window));
    return call.Done(Video.open ? 0u : static_cast<u32>(SYS_MCIERR_INVALID_DEVICE_ID));
}

u32 SysVideo_Put(i32 x, i32 y, i32 width, i32 height)
{
    MediaCall call("avivideo", "put vid destination at " + std::to_string(x) + " " +
                                   std::to_string(y) + " " + std::to_string(width) + " " +
                                   std::to_string(height) + " wait");
    if (u32 fault = TakeVideoFault(SYS_VIDEO_OP_PUT))
        return call.Done(fault);
    if (!Video.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    if (width <= 0 || height <= 0)
        return call.Done(SYS_MCIERR_OUTOFRANGE);
    Video.x = x;
    Video.y = y;
    Video.destWidth = width;
    Video.destHeight = height;
    return call.Done(0);
}

u32 SysVideo_SetAudio(int on)
{
    MediaCall call("avivideo", on ? "set vid audio all on" : "set vid audio all off");
    if (!Video.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    Video.audio = on != 0;
    return call.Done(0);
}

u32 SysVideo_Seek(int toEnd)
{
    MediaCall call("avivideo", toEnd ? "seek vid to end wait" : "seek vid to start wait");
    if (!Video.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    Video.atEnd = toEnd != 0;
    return call.Done(0);
}

// Our own packing of 8-bit colour into the screen's 16 bits: plain truncation.
static u16 PackColour(const u8* rgb, u32 redMask)
{
    u32 r = rgb[0], g = rgb[1], b = rgb[2];
    if (redMask == 0xF800)
        return static_cast<u16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    return static_cast<u16>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

static void ShowFrame(const std::vector<u8>& rgb)
{
    SysSurfaceLock lock;
    if (SysDisplay_Lock(&lock) != SYS_DD_OK)
        return;
    for (i32 row = 0; row < Video.destHeight; ++row) {
        i32 y = Video.y + row;
        if (y < 0 || y >= SCREEN_HEIGHT)
            continue;
        u8* line = lock.pixels + static_cast<size_t>(y) * lock.pitch;
        for (i32 column = 0; column < Video.destWidth; ++column) {
            i32 x = Video.x + column;
            if (x < 0 || x >= SCREEN_WIDTH)
                continue;
            u16 pixel = PackColour(&rgb[(static_cast<size_t>(row) * Video.destWidth + column) * 3],
                                   lock.redMask);
            std::memcpy(line + x * 2, &pixel, 2);
        }
    }
    SysDisplay_Unlock();
}

namespace {

// Waits out one frame; false when the break key went down or the run ended.
struct FrameClock {
    u64 start = 0;
    u64 shown = 0;
    u32 frameMs = 40;
    bool keyWasDown = false;
    u32 key = SYS_VK_ESCAPE;

    bool Interrupted()
    {
        const SysBackend& backend = SysBackend_Current();
        backend.pump();
        SysMix_Enter();
        SysMix_Leave();
        bool down = SysInput_KeyIsDown(key) != 0;
        bool pressed = down && !keyWasDown;
        keyWasDown = down;
        if (pressed)
            return true;
        // A stop request (--until, a signal, the window's close) ends the
        // video after the screenshot has caught its frame.
        return SysRun_StopDue(backend.elapsed()) != 0;
    }

    bool WaitNextFrame()
    {
        const SysBackend& backend = SysBackend_Current();
        ++shown;
        u64 due = start + shown * frameMs;
        while (backend.elapsed() < due) {
            u64 left = due - backend.elapsed();
            backend.sleepMs(static_cast<u32>(left < u64{WAIT_STEP_MS} ? left : u64{WAIT_STEP_MS}));
            if (Interrupted())
                return false;
        }
        return !Interrupted();
    }
};

}  // namespace

static void PlayForward(FrameClock& clock)
{
    if (Video.audio) {
        auto pcm = std::make_shared<std::vector<i16>>();
        if (SysDecode_Audio(Video.hostPath.c_str(), pcm.get()) && !pcm->empty()) {
            SysMix_Enter();
            SysMix_StartStream(SYS_STREAM_VIDEO, pcm, 0, SYS_LINE_WAVE, nullptr);
            SysMix_Leave();
        }
    }
    SysVideoFile* file = SysDecode_OpenVideo(Video.hostPath.c_str());
    std::vector<u8> rgb;
    while (file && SysDecode_NextFrame(file, Video.destWidth, Video.destHeight, &rgb)) {
        ShowFrame(rgb);
        if (!clock.WaitNextFrame())
            break;
    }
    SysDecode_CloseVideo(file);
    SysMix_Enter();
    SysMix_StopStream(SYS_STREAM_VIDEO);
    SysMix_Leave();
}

// Backward: every frame first, then shown last to first, without sound.
static void PlayBackward(FrameClock& clock)
{
    SysVideoFile* file = SysDecode_OpenVideo(Video.hostPath.c_str());
    std::vector<std::vector<u8>> frames;
    std::vector<u8> rgb;
    while (file && SysDecode_NextFrame(file, Video.destWidth, Video.destHeight, &rgb))
        frames.push_back(rgb);
    SysDecode_CloseVideo(file);
    clock.start = SysBackend_Current().elapsed();
    for (size_t i = frames.size(); i-- > 0;) {
        ShowFrame(frames[i]);
        if (!clock.WaitNextFrame())
            break;
    }
}

u32 SysVideo_Play(int reverse)
{
    std::string text = reverse ? "play vid reverse wait" : "play vid wait";
    u32 code = TakeVideoFault(SYS_VIDEO_OP_PLAY);
    if (!code && !Video.open)
        code = SYS_MCIERR_INVALID_DEVICE_ID;
    if (!code) {
        FrameClock clock;
        clock.start = SysBackend_Current().elapsed();
        clock.frameMs = Video.frameMs;
        clock.key = Video.breakKey;
        clock.keyWasDown = SysInput_KeyIsDown(clock.key) != 0;
        if (reverse)
            PlayBackward(clock);
        else
            PlayForward(clock);
        Video.atEnd = !reverse;
    }
    MediaCall call("avivideo", text);
    return call.Done(code);
}
