// CD audio: the disc's tracks played through the music device "cdrud".
#pragma once

#include "platform/systypes.h"

struct CdAudioState {
    i32 playing;
    i32 open;
    i32 loop;
    i32 track;       // absolute disc track, 0 when none
    i32 trackCount;
    u32 endTime;     // clock value at which the current track ends
    u32 lastError;
};

extern CdAudioState CdAudio;

int CdAudio_Open();
int CdAudio_Close();
u32 CdAudio_TrackEndTime(i32 track);
int CdAudio_Play(i32 track, i32 loop);
int CdAudio_Stop();
// -1 not open or not playing, 1 still playing, 0 the track ended.
int CdAudio_Poll();
i32 CdAudio_CurrentTrack();
