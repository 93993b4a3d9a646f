// The game-side sound requests: a sample named by three small numbers,
// (a << 16) | (b << 8) | c, without handle or loop.
#pragma once

#include "platform/systypes.h"

struct LastAlertRecord {
    i32 x, y;          // world pixels; x 0 or -1: none
    i32 boat;          // slot or -1
    i32 keptX, keptY;  // the view's centre before a jump
    i32 jumped;
};

extern LastAlertRecord LastAlert;

u32 SndEvent_SampleId(i32 a, i32 b, i32 c);
void SndEvent_PlayEffect(i32 a, i32 b, i32 c);
void SndEvent_PlayEffectAtWorld(i32 a, i32 b, i32 c, i32 x, i32 y);
void SndEvent_PlayEffectAtCell(i32 a, i32 b, i32 c, i32 column, i32 row);
void SndEvent_PlayVoice(i32 a, i32 b, i32 c);
void SndEvent_PlayVoiceAtCell(i32 a, i32 b, i32 c, i32 column, i32 row);
void SndEvent_PlayAlert(i32 a, i32 b, i32 c, i32 x, i32 y, i32 boat);
// The four menu sounds start at once.
void SndEvent_PlaySlideNow();
void SndEvent_PlayMenuClickNow();
void SndEvent_PlayMenuChoiceNow();
void SndEvent_PlayMenuHoverNow();
void SndEvent_RememberAlert(i32 x, i32 y, i32 boat);
void SndEvent_JumpToLastAlert();
