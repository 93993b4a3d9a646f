// CD audio over ripped track files, and video playback.
#include "platform/sysmedia.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/backend.h"
#include "platform/sysdecode.h"
#include "platform/sysdisplay.h"
#include "platform/sysfile.h"
#include "platform/syssound.h"

namespace {

// SysCd_Open scans track numbers down from this value to 2 and takes the first one with a file as
// the track count. Track 1 alone never counts, so a folder holding only a track 1 file, or
// nothing, leaves the count at 0 and opening fails with SYS_MCIERR_DEVICE_NOT_READY.
enum : i32 { MAX_TRACK = 99 };
// A stream being decoded gets this many more frames each time it runs dry
// (a tenth of a second: a fraction of a millisecond's work).
enum : u32 { WAIT_STEP_MS = 10, CACHED_TRACKS = 3, FEED_FRAMES = 4410 };
// Caps how much ReserveFor sets aside: a header claiming an hour still reserves only 600000 ms of
// samples.
enum : u32 { MAX_RESERVED_MS = 10 * 60 * 1000 };

struct ErrorText {
    u32 code;
    const char* text;
};

// SysMci_ErrorText searches this list in order. A code not listed gets empty text and a 0 result.
const ErrorText ErrorTexts[] = {
    {SYS_MCIERR_INVALID_DEVICE_ID, "The device is not open under that name."},
    {SYS_MCIERR_HARDWARE, "The device reports a hardware problem."},
    {SYS_MCIERR_DEVICE_OPEN, "The device is already open under that name."},
    {SYS_MCIERR_FILE_NOT_FOUND, "The specified file cannot be found."},
    {SYS_MCIERR_DEVICE_NOT_READY, "The device is not ready: no music tracks were found."},
    {SYS_MCIERR_OUTOFRANGE, "The value given is outside the range the device accepts."},
    {SYS_MCIERR_INVALID_FILE, "The file cannot be played: its format is not understood."},
};

// Tried in this order, each formatted with the track number. Track 3 gives "Track03", "Track 03",
// "track03.cdda" and "03", and each is joined to every extension.
const char* const TrackPatterns[] = {"Track%02d", "Track %02d", "track%02d.cdda", "%02d"};
// For each pattern these are tried in order, and names are compared lower-cased. "TRACK03.FLAC"
// matches, and "Track03.flac" wins over "Track03.mp3" when both exist.
const char* const TrackExtensions[] = {".flac", ".ogg", ".opus", ".mp3", ".m4a", ".wav"};

// What a look at a track found: a track without playable sound (no file,
// or none that decodes) is a data track, and stays one.
struct TrackInfo {
    // Also cleared later: by StartTrack when the file no longer opens, and by CheckLengthAtEnd
    // when the decoded data turns out empty.
    bool playable = false;
    // Taken from the file's header when it gives one, otherwise from a full decode.
    // CheckLengthAtEnd may shorten it.
    u32 lengthMs = 0;
    // Empty when no file matched the track. LookAtFile then opens nothing and names nothing.
    std::string path;
};

struct CachedTrack {
    std::shared_ptr<std::vector<i16>> pcm;
    // A stamp from Cd.uses. KeepInCache drops the entry with the smallest one first.
    u64 lastUse = 0;
};

// A sound decoded a block at a time while it plays.
struct Decoding {
    // Null before a start and once Feed has reached the end, so later feeds return 0 at once.
    SysAudioDecoder* decoder = nullptr;
    // Holds interleaved stereo samples, two per frame, as the size / 2 frame counts elsewhere
    // assume. Feed appends to it while the stream plays from it.
    std::shared_ptr<std::vector<i16>> pcm;
    // The music track being decoded; stays 0 for the video's sound.
    i32 track = 0;
};

struct CdState {
    bool open = false;
    // Only changes how SysCd_TrackLength reports lengths.
    SysTimeFormat format = SYS_TIME_MS;
    std::string folder;            // host folder of the track files
    // The highest track number with a file, found at open.
    i32 count = 0;
    i32 playing = 0;               // track heard now, 0 when none
    // Filled by LookAt and kept until the state is reset. A track's file is not searched for
    // again, so a file added later is not seen before the next open.
    std::map<i32, TrackInfo> looked;        // tracks looked at so far
    // At most CACHED_TRACKS entries: KeepInCache evicts before it inserts.
    std::map<i32, CachedTrack> cache;       // whole tracks, the least recently used dropped
    u64 uses = 0;
    Decoding decoding;
};

struct VideoState {
    bool open = false;
    std::string hostPath;
    i32 width = 0, height = 0;
    // Milliseconds per frame, copied into FrameClock when play starts.
    u32 frameMs = 40;
    // Destination rectangle in screen pixels. Open sets it to the video's own size; Put changes
    // it. ShowFrame clips it to the screen.
    i32 x = 0, y = 0, destWidth = 0, destHeight = 0;
    // Read only by forward play; backward play has no sound.
    bool audio = true;
    bool atEnd = false;
    // Only a fresh press of this key stops playback. BreakOn keeps its low 8 bits.
    u32 breakKey = SYS_VK_ESCAPE;
    // Error codes injected per operation. TakeVideoFault uses each once, and Open and Close carry
    // them over into the fresh state.
    u32 faults[SYS_VIDEO_OP_COUNT] = {};
};

}  // namespace

static CdState Cd;
static VideoState Video;
// The video's sound is decoded apart from the music, so each stream has its own decoder and
// buffer.
static Decoding VideoSound;
// The user's files already named as broken: each is told once a run.
static std::set<std::string> NamedFiles;

// A player's own track or video that cannot play as it should would leave
// the music or the screen silent for no visible reason: one line names it
// and says what is wrong.
static void NameBrokenFile(const std::string& what, const std::string& path, const std::string& why)
{
    // insert's second member is false for a path seen before, so each path is printed once until
    // SysMedia_ResetState clears the set.
    if (path.empty() || !NamedFiles.insert(path).second)
        return;
    std::fprintf(stderr, "zizezedo: %s %s: %s\n", what.c_str(), path.c_str(), why.c_str());
    // Flushed so the line appears at once even when stderr is buffered.
    std::fflush(stderr);
}

static std::string TrackName(i32 track)
{
    return "music track " + std::to_string(track);
}

static std::string Seconds(u64 ms)
{
    char text[32];
    // Whole seconds and truncated tenths: 83456 ms gives "83.4 s".
    std::snprintf(text, sizeof text, "%llu.%01llu s", static_cast<unsigned long long>(ms / 1000),
                  static_cast<unsigned long long>(ms % 1000 / 100));
    return text;
}

static void StopDecoding(Decoding* decoding)
{
    // Closes the decoder, then resets every field, dropping this holder's share of the sample
    // buffer.
    SysDecode_CloseAudio(decoding->decoder);
    *decoding = Decoding();
}

void SysMedia_ResetState()
{
    // Both decoders are closed before the states are overwritten; plain assignment would drop
    // their pointers without closing them.
    StopDecoding(&Cd.decoding);
    StopDecoding(&VideoSound);
    Cd = CdState();
    Video = VideoState();
    NamedFiles.clear();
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
    // An unknown code leaves an empty string and returns 0.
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
    // Returns its argument, so callers can log and return in one statement.
    u32 Done(u32 code)
    {
        SysMedia_Log(device, text, code, answer);
        return code;
    }
};

std::string Lower(std::string text)
{
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which the C library does not accept.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// ---- CD audio ----

static std::string ProgramDir()
{
    // SysFile_ModulePath gives DIR + "/zizezedo", so cutting at the last slash leaves DIR. "." is
    // used when the path is unknown or holds no slash.
    char module[4096];
    if (!SysFile_ModulePath(module, sizeof module))
        return ".";
    std::string path = module;
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

static std::string MusicFolder()
{
    // Mapping finds the folder whatever its case on the host, such as "music". When the mapping
    // fails, the unmapped path is tried as written.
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
    // With an error_code, a missing folder gives an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error))
            names.push_back(entry.path().filename().string());
    }
    // Sorting makes the digit fallback in FindTrackFile pick the alphabetically first match.
    std::sort(names.begin(), names.end());
    return names;
}

static std::string FindTrackFile(const std::vector<std::string>& names, i32 track)
{
    // The exact names come first. For track 7, "Track07.ogg" is preferred over "07 - Theme.ogg" in
    // the same folder.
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
    // Fallback for any extension: a name starting with the two digits and a non-digit. "07 -
    // Theme.ogg" matches track 7; "070.ogg" and a bare "07" do not.
    for (const std::string& name : names) {
        if (name.size() > 2 && name.compare(0, 2, digits) == 0 &&
            !std::isdigit(static_cast<unsigned char>(name[2])))
            return name;
    }
    return "";
}

static std::string TrackPath(i32 track)
{
    // The folder is listed again on each call; LookAt caches the result, so this runs once per
    // track.
    std::string name = FindTrackFile(SortedFileNames(Cd.folder), track);
    return name.empty() ? "" : Cd.folder + "/" + name;
}

// Appends the next block of a sound being decoded; 0 when it has ended.
static u32 Feed(Decoding* decoding)
{
    if (!decoding->decoder)
        return 0;
    // Appends up to FEED_FRAMES frames to the buffer the stream is playing.
    u32 made = SysDecode_ReadAudio(decoding->decoder, FEED_FRAMES, decoding->pcm.get());
    if (made == 0) {
        // A zero count, whether from the end or an error, closes and clears the decoder. The
        // samples decoded so far stay in the buffer.
        SysDecode_CloseAudio(decoding->decoder);
        decoding->decoder = nullptr;
    }
    return made;
}

// Room for the whole sound, so the blocks added while it plays never move
// it; a header's length is believed up to ten minutes.
static void ReserveFor(std::vector<i16>* pcm, u32 lengthMs)
{
    // An unknown length (0) reserves only the slack.
    u64 ms = lengthMs < MAX_RESERVED_MS ? lengthMs : MAX_RESERVED_MS;
    // Frames times two channels, plus room for two more feed blocks. For 2000 ms that is 4 *
    // SYS_MIX_RATE + 17640 samples. The product is taken in 64 bits.
    pcm->reserve(static_cast<size_t>(ms * SYS_MIX_RATE / 1000 * 2 + FEED_FRAMES * 4));
}

static void KeepInCache(i32 track, std::shared_ptr<std::vector<i16>> pcm)
{
    // A linear scan for the smallest stamp, since the map is ordered by track. Adding a fourth
    // track drops the least recently used of the three.
    while (Cd.cache.size() >= CACHED_TRACKS) {
        auto oldest = Cd.cache.begin();
        for (auto it = Cd.cache.begin(); it != Cd.cache.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        Cd.cache.erase(oldest);
    }
    // Pre-incrementing gives the newest entry the highest stamp.
    Cd.cache[track] = CachedTrack{std::move(pcm), ++Cd.uses};
}

// A header that promises more than the data holds would keep the track
// "playing" in silence after its sound: from then on its length is what its
// data holds, and the music moves on where the data ends.
enum : u32 { LENGTH_SLACK_MS = 100 };

static void CheckLengthAtEnd(i32 track, const std::vector<i16>& pcm)
{
    auto looked = Cd.looked.find(track);
    if (looked == Cd.looked.end())
        return;
    // Frames held, converted to milliseconds and truncated.
    u64 heldMs = pcm.size() / 2 * 1000 / SYS_MIX_RATE;
    TrackInfo& info = looked->second;
    if (heldMs + LENGTH_SLACK_MS >= info.lengthMs)
        return;
    NameBrokenFile(TrackName(track), info.path,
                   "its data ends at " + Seconds(heldMs) + ", not at the " + Seconds(info.lengthMs) +
                       " its header gives (cut short?): it ends there");
    info.lengthMs = static_cast<u32>(heldMs);
    // A track whose data holds nothing becomes a data track, so PlayOnFrom skips it from then on.
    info.playable = heldMs > 0;
}

// The playing track's next block; a track decoded to its end is kept.
static u32 FeedMusic()
{
    // FeedMusic is the stream's feed callback, so it runs inside the mix.
    u32 made = Feed(&Cd.decoding);
    if (made == 0 && Cd.decoding.pcm)
        CheckLengthAtEnd(Cd.decoding.track, *Cd.decoding.pcm);
    // A finished track moves into the cache, and decoding is cleared, so the next play of it needs
    // no decoding. SysCd_DecodedFrames then reads the cached buffer. An empty buffer is not
    // cached.
    if (made == 0 && Cd.decoding.pcm && !Cd.decoding.pcm->empty()) {
        KeepInCache(Cd.decoding.track, Cd.decoding.pcm);
        Cd.decoding = Decoding();
    }
    return made;
}

// A sound's length without decoding it, when its file says; otherwise the
// whole sound once (it is kept, so the play that follows starts at once).
static TrackInfo LookAtFile(i32 track, const std::string& path)
{
    TrackInfo info;
    info.path = path;
    // An empty path opens nothing and prints nothing; only a named file that fails is reported.
    SysAudioDecoder* decoder = path.empty() ? nullptr : SysDecode_OpenAudio(path.c_str());
    if (!decoder) {
        if (!path.empty())
            NameBrokenFile(TrackName(track), path, std::string("cannot be played: ") + SysDecode_OpenFailure());
        return info;
    }
    info.lengthMs = SysDecode_AudioLengthMs(decoder);
    // No length in the header: the whole sound is decoded in blocks of 65536 frames just to
    // measure it. Caching it may evict another track.
    if (info.lengthMs == 0) {
        auto pcm = std::make_shared<std::vector<i16>>();
        while (SysDecode_ReadAudio(decoder, 1u << 16, pcm.get()) > 0) {
        }
        info.lengthMs = static_cast<u32>(pcm->size() / 2 * 1000 / SYS_MIX_RATE);
        if (!pcm->empty())
            KeepInCache(track, pcm);
        else
            NameBrokenFile(TrackName(track), path, "cannot be played: no sound in it decodes");
    }
    SysDecode_CloseAudio(decoder);
    // A header length alone is enough to count as playable. StartTrack may still find the file
    // failing.
    info.playable = info.lengthMs > 0;
    return info;
}

static const TrackInfo& LookAt(i32 track)
{
    auto found = Cd.looked.find(track);
    if (found != Cd.looked.end())
        return found->second;
    // Results are kept, so a broken file is reported and decoded for measurement only once.
    return Cd.looked[track] = LookAtFile(track, TrackPath(track));
}

// Declared ahead because StartTrack hands OnTrackEnd to the mixer, and OnTrackEnd reaches
// StartTrack through PlayOnFrom.
static void OnTrackEnd();

// Starts a playable track from its first frame: from the cache, or decoded
// as it plays. False when its file no longer decodes (it is a data track
// from then on).
static bool StartTrack(i32 track)
{
    // Any earlier decoding ends first, since only one track decodes at a time.
    StopDecoding(&Cd.decoding);
    auto cached = Cd.cache.find(track);
    if (cached != Cd.cache.end()) {
        cached->second.lastUse = ++Cd.uses;
        // A cached track is whole, so no feed callback is given.
        SysMix_StartStream(SYS_STREAM_MUSIC, cached->second.pcm, 0, SYS_LINE_CD, OnTrackEnd);
        Cd.playing = track;
        return true;
    }
    // LookAt has already filled this entry, both in PlayOnFrom and in SysCd_PlayFrom.
    TrackInfo& info = Cd.looked[track];
    Cd.decoding.decoder = SysDecode_OpenAudio(info.path.c_str());
    if (!Cd.decoding.decoder) {
        // The file has changed or gone since it was looked at. The track is marked as data, so
        // later calls skip or reject it.
        info.playable = false;
        return false;
    }
    Cd.decoding.pcm = std::make_shared<std::vector<i16>>();
    Cd.decoding.track = track;
    // Reserved before the stream starts, so the first feeds do not move the buffer while the mixer
    // reads it.
    ReserveFor(Cd.decoding.pcm.get(), info.lengthMs);
    SysMix_StartStream(SYS_STREAM_MUSIC, Cd.decoding.pcm, 0, SYS_LINE_CD, OnTrackEnd, FeedMusic);
    Cd.playing = track;
    return true;
}

// From the track given on, the first that plays; none: the music stops.
static void PlayOnFrom(i32 track)
{
    // Example: track 3 ends, track 4 has no sound and 5 plays, so PlayOnFrom(4) starts 5. After
    // the last track the loop ends and the music stops.
    for (; track > 0 && track <= Cd.count; ++track) {
        if (LookAt(track).playable && StartTrack(track))
            return;
    }
    StopDecoding(&Cd.decoding);
    Cd.playing = 0;
}

// Runs on into the next track that has sound, inside the mix.
static void OnTrackEnd()
{
    // After SysCd_Stop or a failed start, playing is 0, and a late end does not start anything.
    if (Cd.playing > 0)
        PlayOnFrom(Cd.playing + 1);
}

u32 SysCd_Open(char driveLetter)
{
    MediaCall call("cdaudio", std::string("open ") + driveLetter + ": type cdaudio alias cdrud wait");
    // A second open fails and leaves the state, and any music, as it was.
    if (Cd.open)
        return call.Done(SYS_MCIERR_DEVICE_OPEN);
    std::string folder = MusicFolder();
    std::vector<std::string> names = SortedFileNames(folder);
    i32 count = 0;
    // Stops at the highest track with a file. Lower numbers are not checked here; LookAt judges
    // them when they are asked for.
    for (i32 track = MAX_TRACK; track >= 2 && count == 0; --track)
        if (!FindTrackFile(names, track).empty())
            count = track;
    if (count == 0)
        return call.Done(SYS_MCIERR_DEVICE_NOT_READY);
    StopDecoding(&Cd.decoding);
    // A fresh state drops the tracks looked at and cached under an earlier open.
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
    // The name is used only for the log line. Frames are then refused, and the earlier format
    // stays.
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
    // May decode a whole file when its header gives no length.
    const TrackInfo& info = LookAt(track);
    if (!info.playable)
        return call.Done(SYS_MCIERR_INVALID_FILE);   // a data track: no sound to measure
    u32 ms = info.lengthMs;
    u32 value = ms;
    char text[32];
    if (Cd.format == SYS_TIME_TMSF) {
        // 75 frames a second. For 200500 ms: seconds 200, frame 500 * 75 / 1000 = 37. The value is
        // 3 | (20 << 8) | (37 << 16), and the text is "03:20:37".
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
    // Unlike the end of a track, a request for a track without sound does not move on to the next
    // one.
    if (!LookAt(track).playable || !StartTrack(track))
        return call.Done(SYS_MCIERR_INVALID_FILE);   // a data track does not play
    return call.Done(0);
}

u32 SysCd_Stop()
{
    MediaCall call("cdaudio", "stop cdrud wait");
    if (!Cd.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    // Stop keeps the cache and what was looked at; only Close resets them.
    SysMix_StopStream(SYS_STREAM_MUSIC);
    StopDecoding(&Cd.decoding);
    Cd.playing = 0;
    return call.Done(0);
}

u32 SysCd_Close()
{
    MediaCall call("cdaudio", "close cdrud wait");
    if (!Cd.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    SysMix_StopStream(SYS_STREAM_MUSIC);
    StopDecoding(&Cd.decoding);
    Cd = CdState();
    return call.Done(0);
}

i32 SysCd_PlayingTrack()
{
    // Read under the lock because OnTrackEnd changes Cd.playing from inside the mix.
    SysMix_Enter();
    i32 track = Cd.playing;
    SysMix_Leave();
    return track;
}

u64 SysCd_DecodedFrames()
{
    SysMix_Enter();
    u64 frames = 0;
    auto cached = Cd.cache.find(Cd.playing);
    // A track still decoding reports its buffer so far; a finished one reports its cached buffer.
    // Anything else reports 0.
    if (Cd.playing > 0 && Cd.decoding.track == Cd.playing && Cd.decoding.pcm)
        frames = Cd.decoding.pcm->size() / 2;
    else if (Cd.playing > 0 && cached != Cd.cache.end())
        frames = cached->second.pcm->size() / 2;
    SysMix_Leave();
    return frames;
}

// ---- Video ----

void SysVideo_InjectFault(SysVideoOp op, u32 code)
{
    // An out-of-range op is ignored; a code of 0 clears a pending fault.
    if (op >= 0 && op < SYS_VIDEO_OP_COUNT)
        Video.faults[op] = code;
}

static u32 TakeVideoFault(SysVideoOp op)
{
    // One-shot: the fault is cleared as it is taken.
    u32 code = Video.faults[op];
    Video.faults[op] = 0;
    return code;
}

u32 SysVideo_Open(const char* path)
{
    MediaCall call("avivideo", std::string("open \"") + (path ? path : "") +
                                   "\" type avivideo alias vid style 0");
    // An injected fault is checked before anything else and returns without opening.
    if (u32 fault = TakeVideoFault(SYS_VIDEO_OP_OPEN))
        return call.Done(fault);
    if (Video.open)
        return call.Done(SYS_MCIERR_DEVICE_OPEN);
    char host[4096];
    // A missing path, one that cannot be mapped, or a directory all answer
    // SYS_MCIERR_FILE_NOT_FOUND.
    if (!path || !SysFile_MapPath(path, host, sizeof host) || !std::filesystem::is_regular_file(host))
        return call.Done(SYS_MCIERR_FILE_NOT_FOUND);
    // Opened here only to read its size and frame time; each play opens the file again.
    SysVideoFile* file = SysDecode_OpenVideo(host);
    if (!file) {
        NameBrokenFile("video", host, std::string("cannot be played: ") + SysDecode_OpenFailure());
        return call.Done(SYS_MCIERR_INVALID_FILE);
    }
    VideoState fresh;
    fresh.open = true;
    fresh.hostPath = host;
    SysDecode_VideoInfo(file, &fresh.width, &fresh.height, &fresh.frameMs);
    SysDecode_CloseVideo(file);
    fresh.destWidth = fresh.width;
    fresh.destHeight = fresh.height;
    // Faults injected before the open survive it.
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
    // Only the low byte is kept: 0x11B becomes 0x1B.
    Video.breakKey = virtualKey & 0xFF;
    return call.Done(0);
}

u32 SysVideo_Close()
{
    MediaCall call("avivideo", "close vid");
    if (!Video.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    SysMix_StopStream(SYS_STREAM_VIDEO);
    StopDecoding(&VideoSound);
    VideoState fresh;
    for (int i = 0; i < SYS_VIDEO_OP_COUNT; ++i)
        fresh.faults[i] = Video.faults[i];
    Video = fresh;
    return call.Done(0);
}

u32 SysVideo_SetWindow(SysWindow window)
{
    // The window handle is only logged.
    MediaCall call("avivideo", "window vid state show handle " + std::to_string(window));
    return call.Done(Video.open ? 0u : static_cast<u32>(SYS_MCIERR_INVALID_DEVICE_ID));
}

u32 SysVideo_Put(i32 x, i32 y, i32 width, i32 height)
{
    MediaCall call("avivideo", "put vid destination at " + std::to_string(x) + " " +
                                   std::to_string(y) + " " + std::to_string(width) + " " +
                                   std::to_string(height) + " wait");
    // An injected fault comes before the open check.
    if (u32 fault = TakeVideoFault(SYS_VIDEO_OP_PUT))
        return call.Done(fault);
    if (!Video.open)
        return call.Done(SYS_MCIERR_INVALID_DEVICE_ID);
    // A negative or off-screen position is accepted; ShowFrame clips it.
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
    // Play sets this again when it ends.
    Video.atEnd = toEnd != 0;
    return call.Done(0);
}

// Our own packing of 8-bit colour into the screen's 16 bits: plain truncation.
static u16 PackColour(const u8* rgb, u32 redMask)
{
    u32 r = rgb[0], g = rgb[1], b = rgb[2];
    // A red mask of 0xF800 means 5-6-5; anything else is packed 5-5-5. (255,128,0) gives 0xFC00 in
    // 5-6-5 and 0x7E00 in 5-5-5.
    if (redMask == 0xF800)
        return static_cast<u16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    return static_cast<u16>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

// The frame over the destination rectangle, each screen pixel taking the
// frame's nearest one (the frame may already have the rectangle's size).
static void ShowFrame(const SysVideoFrame& frame)
{
    // A frame with fewer bytes than its size needs is skipped rather than read past its end.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgb.size() < static_cast<size_t>(frame.width) * frame.height * 3)
        return;
    SysSurfaceLock lock;
    // If the surface cannot be locked, this frame is dropped.
    if (SysDisplay_Lock(&lock) != SYS_DD_OK)
        return;
    for (i32 row = 0; row < Video.destHeight; ++row) {
        i32 y = Video.y + row;
        if (y < 0 || y >= SCREEN_HEIGHT)
            continue;
        // Nearest source row: with a 240-row frame over 480 rows, row 479 reads 479 * 240 / 480 =
        // 239. The 64-bit product avoids overflow.
        i64 sourceRow = static_cast<i64>(row) * frame.height / Video.destHeight;
        const u8* source = frame.rgb.data() + static_cast<size_t>(sourceRow) * frame.width * 3;
        u8* line = lock.pixels + static_cast<size_t>(y) * lock.pitch;
        for (i32 column = 0; column < Video.destWidth; ++column) {
            i32 x = Video.x + column;
            if (x < 0 || x >= SCREEN_WIDTH)
                continue;
            i64 sourceColumn = static_cast<i64>(column) * frame.width / Video.destWidth;
            u16 pixel = PackColour(source + sourceColumn * 3, lock.redMask);
            // Two bytes per screen pixel; memcpy allows an unaligned line.
            std::memcpy(line + x * 2, &pixel, 2);
        }
    }
    SysDisplay_Unlock();
}

namespace {

// Waits out one frame; false when the break key went down or the run ended.
struct FrameClock {
    // The elapsed time when play began. Frame deadlines count from here, so late frames do not add
    // up to drift.
    u64 start = 0;
    u64 shown = 0;
    u32 frameMs = 40;
    // Play sets this from the key's state at the start, so a key already held does not stop the
    // video; it must be released and pressed again.
    bool keyWasDown = false;
    u32 key = SYS_VK_ESCAPE;

    bool Interrupted()
    {
        const SysBackend& backend = SysBackend_Current();
        // Events are pumped on each check, so key state and stop requests stay current during the
        // wait.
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
        // With start 1000 and 40 ms frames, the first wait ends at 1040 and the second at 1080.
        u64 due = start + shown * frameMs;
        while (backend.elapsed() < due) {
            u64 left = due - backend.elapsed();
            // Sleeps at most 10 ms between checks, so the break key is noticed within about one
            // step.
            backend.sleepMs(static_cast<u32>(left < u64{WAIT_STEP_MS} ? left : u64{WAIT_STEP_MS}));
            if (Interrupted())
                return false;
        }
        // A frame already late still gets one check.
        return !Interrupted();
    }
};

}  // namespace

static u32 FeedVideoSound()
{
    return Feed(&VideoSound);
}

// The video's sound, decoded as it is heard.
static void StartVideoSound()
{
    // Taken under the lock so the mixer never sees VideoSound half replaced. A video without
    // decodable sound starts no stream.
    SysMix_Enter();
    StopDecoding(&VideoSound);
    VideoSound.decoder = SysDecode_OpenAudio(Video.hostPath.c_str());
    if (VideoSound.decoder) {
        VideoSound.pcm = std::make_shared<std::vector<i16>>();
        ReserveFor(VideoSound.pcm.get(), SysDecode_AudioLengthMs(VideoSound.decoder));
        // No end callback: video sound does nothing when it runs out.
        SysMix_StartStream(SYS_STREAM_VIDEO, VideoSound.pcm, 0, SYS_LINE_WAVE, nullptr,
                           FeedVideoSound);
    }
    SysMix_Leave();
}

static void PlayForward(FrameClock& clock)
{
    if (Video.audio)
        StartVideoSound();
    SysVideoFile* file = SysDecode_OpenVideo(Video.hostPath.c_str());
    SysVideoFrame frame;
    u32 shown = 0;
    bool dataEnded = false;
    // If the file did not open, no frames are shown.
    while (file) {
        // Frames are asked for at the destination size; ShowFrame still scales any size it
        // receives.
        dataEnded = !SysDecode_NextFrame(file, Video.destWidth, Video.destHeight, &frame);
        if (dataEnded)
            break;
        ShowFrame(frame);
        ++shown;
        if (!clock.WaitNextFrame())
            break;
    }
    // A video whose data ends before the frames its header counts closes
    // early, which looks like a video that plays too fast: said once.
    u32 promised = SysDecode_VideoFrames(file);
    // Only a data end counts; a break key or stop request is not reported.
    if (dataEnded && shown < promised)
        NameBrokenFile("video", Video.hostPath,
                       "its data ends after " + std::to_string(shown) + " of the " +
                           std::to_string(promised) + " frames its header gives (cut short?)");
    SysDecode_CloseVideo(file);
    // Sound is stopped under the lock, after the last frame or an interruption.
    SysMix_Enter();
    SysMix_StopStream(SYS_STREAM_VIDEO);
    StopDecoding(&VideoSound);
    SysMix_Leave();
}

// Backward: every frame first, then shown last to first, without sound.
static void PlayBackward(FrameClock& clock)
{
    SysVideoFile* file = SysDecode_OpenVideo(Video.hostPath.c_str());
    std::vector<SysVideoFrame> frames;
    SysVideoFrame frame;
    // Every frame is held in memory before the first is shown.
    while (file && SysDecode_NextFrame(file, Video.destWidth, Video.destHeight, &frame))
        frames.push_back(frame);
    SysDecode_CloseVideo(file);
    // The clock restarts after decoding, so decode time does not make the first frames late.
    clock.start = SysBackend_Current().elapsed();
    // The i-- > 0 loop runs from the last frame down to 0 and does nothing for an empty list.
    for (size_t i = frames.size(); i-- > 0;) {
        ShowFrame(frames[i]);
        if (!clock.WaitNextFrame())
            break;
    }
}

u32 SysVideo_Play(int reverse)
{
    std::string text = reverse ? "play vid reverse wait" : "play vid wait";
    // An injected fault is taken first and skips playback entirely.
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
        // Set even when playback was interrupted.
        Video.atEnd = !reverse;
    }
    // The call is logged only after playback, so the mix lock is not held while the video plays
    // and the mixer keeps running.
    MediaCall call("avivideo", text);
    return call.Done(code);
}
