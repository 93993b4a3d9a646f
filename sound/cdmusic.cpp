/*
 * Chooses CD tracks, numbered from OffsetTrack, by music mode; CdMusic_Update, called repeatedly,
 * starts the next track once CdAudio_Poll reports the current one ended.
 */
#include "sound/cdmusic.h"

#include "engine/config.h"
#include "engine/util.h"
#include "sound/cdaudio.h"

i32 MusicMode = MUSIC_MENU;

i32 CdMusic_CurrentTrack()
{
    // Relative to OffsetTrack, so with nothing playing (device track 0) it is -OffsetTrack.
    return CdAudio_CurrentTrack() - OffsetTrack;
}

// The track already playing keeps playing, in its old mode.
void CdMusic_Play(i32 track, i32 mode)
{
    if (CdMusic_CurrentTrack() == track)
        return;
    CdAudio_Stop();
    CdAudio_Play(OffsetTrack + track, 0);
    MusicMode = mode;
}

void CdMusic_PlayMenuTheme()
{
    CdMusic_Play(Util_Random(2) == 0 ? 6 : 5, MUSIC_MENU);
}

void CdMusic_PlayBoardingTheme()
{
    CdMusic_Play(4, MUSIC_BOARDING);
}

void CdMusic_ResumeSeaTheme()
{
    if (CdMusic_CurrentTrack() != 4)
        return;
    // Only leaves the boarding track 4, for track 3 four times in five, else track 2.
    CdMusic_Play(Util_Random(100) < 80 ? 3 : 2, MUSIC_SEA);
}

void CdMusic_Stop()
{
    CdAudio_Stop();
}

// The ended track is taken before the poll's stop clears it.
void CdMusic_Update()
{
    i32 track = CdMusic_CurrentTrack();
    if (CdAudio_Poll() != 0)
        return;
    i32 next;
    switch (MusicMode) {
    case MUSIC_MENU:
    case MUSIC_REPEAT:
    case MUSIC_BOARDING: next = track; break;
    // At sea an ended track 2 gives 3, and any other gives 2, with chance 80 in 100; otherwise it
    // repeats.
    case MUSIC_SEA: next = Util_Random(100) < 80 ? (track == 2 ? 3 : 2) : track; break;
    default: return;
    }
    CdAudio_Stop();
    CdAudio_Play(OffsetTrack + next, 0);
}

