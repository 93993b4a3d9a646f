// The music director: tracks for the menus, the sea and the boarding
// battle, and what follows when one ends.
#pragma once

#include "platform/systypes.h"

enum : i32 { MUSIC_MENU = 0, MUSIC_REPEAT = 1, MUSIC_SEA = 2, MUSIC_BOARDING = 3 };

extern i32 MusicMode;

i32 CdMusic_CurrentTrack();
void CdMusic_Play(i32 track, i32 mode);
void CdMusic_PlayMenuTheme();
void CdMusic_PlayBoardingTheme();
void CdMusic_ResumeSeaTheme();
void CdMusic_Stop();
void CdMusic_Update();
// The menu theme, restarted by the main menu and the office main menu.
void CdMusic_PlayMenuTheme();
