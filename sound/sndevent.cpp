#include "sound/sndevent.h"

#include "sea/boattab.h"
#include "sea/fow.h"
#include "sea/view.h"
#include "sea/world.h"
#include "sound/sfx.h"
#include "sound/voice.h"
#include "sound/volume.h"

LastAlertRecord LastAlert = {0, 0, -1, 0, 0, 0};

u32 SndEvent_SampleId(i32 a, i32 b, i32 c)
{
    return (static_cast<u32>(a) << 16) | (static_cast<u32>(b & 0xFF) << 8) | static_cast<u32>(c & 0xFF);
}

void SndEvent_PlayEffect(i32 a, i32 b, i32 c)
{
    Sfx_Play(SFX_BANK_B, SndEvent_SampleId(a, b, c), nullptr, 0, SfxVolume);
}

void SndEvent_PlayEffectAtWorld(i32 a, i32 b, i32 c, i32 x, i32 y)
{
    if (Fow_IsPixelVisible(x, y))
        Sfx_PlayAtWorld(SFX_BANK_B, SndEvent_SampleId(a, b, c), nullptr, 0, SfxVolume, x, y);
}

void SndEvent_PlayEffectAtCell(i32 a, i32 b, i32 c, i32 column, i32 row)
{
    Sfx_PlayAtBattleCell(SFX_BANK_B, SndEvent_SampleId(a, b, c), nullptr, 0, SfxVolume, column, row);
}

void SndEvent_PlayVoice(i32 a, i32 b, i32 c)
{
    Sfx_Play(SFX_BANK_A, SndEvent_SampleId(a, b, c), nullptr, 0, VoiceVolume);
}

void SndEvent_PlayVoiceAtCell(i32 a, i32 b, i32 c, i32 column, i32 row)
{
    Sfx_PlayAtBattleCell(SFX_BANK_A, SndEvent_SampleId(a, b, c), nullptr, 0, VoiceVolume, column, row);
}

void SndEvent_PlayAlert(i32 a, i32 b, i32 c, i32 x, i32 y, i32 boat)
{
    Sfx_Play(SFX_BANK_N, SndEvent_SampleId(a, b, c), nullptr, 0, VoiceVolume);
    SndEvent_RememberAlert(x, y, boat);
}

static void PlayEffectNow(i32 b)
{
    SndEvent_PlayEffect(0, b, 0);
    Voice_Update();
}

void SndEvent_PlaySlideNow() { PlayEffectNow(4); }
void SndEvent_PlayMenuClickNow() { PlayEffectNow(8); }
void SndEvent_PlayMenuChoiceNow() { PlayEffectNow(9); }
void SndEvent_PlayMenuHoverNow() { PlayEffectNow(7); }

void SndEvent_RememberAlert(i32 x, i32 y, i32 boat)
{
    if (x == -1 || y == -1)
        return;
    LastAlert.x = x;
    LastAlert.y = y;
    LastAlert.boat = boat;
}

void SndEvent_JumpToLastAlert()
{
    if (LastAlert.jumped) {
        World_CenterView(LastAlert.keptX, LastAlert.keptY);
        LastAlert.jumped = 0;
        return;
    }
    if (LastAlert.x == 0 || LastAlert.x == -1)
        return;
    LastAlert.keptX = ViewState.scrollX * 32 + ViewState.offsetX + 300;
    LastAlert.keptY = ViewState.scrollY * 32 + ViewState.offsetY + 300;
    i32 boat = LastAlert.boat;
    if (boat >= 0 && boat < BOAT_SLOTS && BoatTable[boat].type < BOAT_FREE_TYPE)
        World_CenterView(BoatTable[boat].head.x, BoatTable[boat].head.y);
    else
        World_CenterView(LastAlert.x, LastAlert.y);
    LastAlert.jumped = 1;
}
