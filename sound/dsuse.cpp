/*
 * Starts, stops and duplicates buffers, checking each device call through Checked, which reports a
 * failure under the call's number.
 */
#include "sound/dsuse.h"

#include "engine/err.h"
#include "sound/voice.h"

static const char DsUseSource[] = "DSUSE";

int DsUse_IsPlaying(SysSoundBuffer buffer)
{
    u32 status = 0;
    if (!buffer || SysSound_Status(buffer, &status) != SYS_DS_OK)
        return 0;
    // Looping counts as playing, for both Start and Stop.
    return (status & (SYS_DSSTATUS_PLAYING | SYS_DSSTATUS_LOOPING)) ? 1 : 0;
}

static int Checked(u32 code, i32 line)
{
    if (code == SYS_DS_OK)
        return 1;
    Err_Report(code, line, DsUseSource);
    return 0;
}

int DsUse_Start(SoundChannel* channel)
{
    if (!channel || !channel->slot || !channel->slot->buffer)
        return 0;
    SysSoundBuffer buffer = channel->slot->buffer;
    // A buffer already playing is left as it is and counts as started; otherwise it is rewound and
    // given the channel's volume before it plays.
    if (DsUse_IsPlaying(buffer))
        return 1;
    if (!Checked(SysSound_SetPosition(buffer, 0), 80))
        return 0;
    if (!Checked(SysSound_SetVolume(buffer, Voice_DsVolume(channel)), 87))
        return 0;
    // Only a loop value of exactly 1 plays looping.
    return Checked(SysSound_Play(buffer, channel->loop == 1), 93);
}

int DsUse_Stop(SysSoundBuffer buffer)
{
    // A null or stopped buffer counts as stopped.
    if (!DsUse_IsPlaying(buffer))
        return 1;
    return Checked(SysSound_Stop(buffer), 116);
}

SysSoundBuffer DsUse_Duplicate(SysSoundBuffer buffer)
{
    SysSoundBuffer copy = 0;
    if (!Checked(SysSound_Duplicate(buffer, &copy), 141))
        return 0;
    if (!Checked(SysSound_SetPosition(copy, 0), 151)) {
        // The copy is released when the rewind fails, so it is not left behind.
        SysSound_Release(copy);
        return 0;
    }
    return copy;
}
