#include "sound/cdaudio.h"

#include "engine/app.h"
#include "platform/sysclock.h"
#include "platform/sysmedia.h"

CdAudioState CdAudio = {};

static u32 Kept(u32 code)
{
    CdAudio.lastError = code;
    return code;
}

int CdAudio_Open()
{
    if (!DiscDriveLetter || CdAudio.open)
        return 0;
    if (Kept(SysCd_Open(DiscDriveLetter)) != 0)
        return 0;
    u32 count = 0;
    if (Kept(SysCd_TrackCount(&count)) == 0)
        CdAudio.trackCount = static_cast<i32>(count);
    Kept(SysCd_SetTimeFormat(SYS_TIME_TMSF));
    CdAudio.playing = 0;
    CdAudio.open = 1;
    CdAudio.track = 0;
    return 1;
}

u32 CdAudio_TrackEndTime(i32 track)
{
    if (Kept(SysCd_SetTimeFormat(SYS_TIME_MS)) != 0)
        return 0;
    u32 length = 0;
    u32 code = Kept(SysCd_TrackLength(track, &length));
    Kept(SysCd_SetTimeFormat(SYS_TIME_TMSF));
    if (code != 0)
        return 0;
    return SysClock_Now() + length;
}

int CdAudio_Play(i32 track, i32 loop)
{
    if (!CdAudio.open)
        return 0;
    CdAudio.endTime = CdAudio_TrackEndTime(track);
    if (Kept(SysCd_PlayFrom(track)) != 0)
        return 0;
    CdAudio.track = track;
    CdAudio.loop = loop;
    CdAudio.playing = 1;
    return 1;
}

int CdAudio_Stop()
{
    if (!CdAudio.open || !CdAudio.playing)
        return 0;
    CdAudio.playing = 0;
    CdAudio.endTime = 0;
    if (Kept(SysCd_Stop()) != 0)
        return 0;
    CdAudio.track = 0;
    return 1;
}

// The end time is compared across the clock's wrap. A track whose data
// ends before the length it was given (a ripped file cut short) has ended
// when the device has left it, so the music goes on from there instead of
// waiting out a silence.
int CdAudio_Poll()
{
    if (!CdAudio.open || !CdAudio.playing)
        return -1;
    bool deviceLeftTrack = SysCd_PlayingTrack() != CdAudio.track;
    if (static_cast<i32>(SysClock_Now() - CdAudio.endTime) < 0 && !deviceLeftTrack)
        return 1;
    i32 track = CdAudio.track;
    CdAudio_Stop();
    if (CdAudio.loop) {
        CdAudio_Play(track, 1);
        return 1;
    }
    return 0;
}

i32 CdAudio_CurrentTrack()
{
    return CdAudio.track;
}

int CdAudio_Close()
{
    if (!CdAudio.open)
        return 0;
    if (CdAudio.playing)
        CdAudio_Stop();
    if (Kept(SysCd_Close()) != 0)
        return 0;
    CdAudio.open = 0;
    return 1;
}

