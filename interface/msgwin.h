// The message window and the status line.
#pragma once

#include "platform/systypes.h"

// Once per composed frame.
void MsgWin_Draw();
// 1 when a window is open and the cursor lies on it, else -1.
i32 MsgWin_HitTest();
void MsgWin_DrawCounters();
void MsgWin_LoadSprites();
void MsgWin_FreeSprites();
void MsgWin_SetStatus(const char* text, i32 withSound);
void MsgWin_SetStatusf(i32 withSound, const char* format, i32 value);
void MsgWin_ShowNow(const char* text);
i32 MsgWin_ShowNowOpen();
// Set whenever the objective window is asked for, cleared when a window closes.
extern i32 MsgWinObjectiveToggle;
void MsgWin_OpenObjectives();
void MsgWin_Close();
// Click handler of the message window's pick kind.
void MsgWin_OnClick();
void MsgWin_HideTooltip();
void MsgWin_ToggleTooltips();
// Developer keys of the sea game.
void MsgWin_TestObjectiveMessage();
void MsgWin_TestNext();
void MsgWin_TestPrev();

// Mission start and end: no message shown or pending.
void MsgWin_Reset();

// The objective message queue (572 bytes, its pending flag written 0) and
// the information message queue (132 bytes) as a saved game keeps them.
void MsgWin_PackQueues(u8* objective, u8* information);
void MsgWin_UnpackQueues(const u8* objective, const u8* information);
