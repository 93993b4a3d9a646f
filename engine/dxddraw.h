// The display: one full-screen 800 x 600 x 16 primary surface that the
// program locks and writes itself.
#pragma once

#include "platform/systypes.h"

struct DisplaySurfaceRecord {
    u8* lockedPixels;   // pixel (0, 0) while locked
    i32 pitchBytes;
    i32 pitchPixels;
    i32 rowSkip;        // bytes from the end of an 800-pixel row to the next row
    i32 locked;
};

extern DisplaySurfaceRecord DisplaySurface;
// 1 when the display is 5-5-5, 0 when it is 5-6-5.
extern i32 ScreenIs555;

enum DxOperation : i32 { DX_ON_LOCK, DX_ON_UNLOCK, DX_ON_RESTORE };

int Dxddraw_Create();
int Dxddraw_SetMode(i32 width, i32 height, i32 bits);
int Dxddraw_Lock();
int Dxddraw_Unlock();
// Everything copied to the screen between these two is shown as one
// frame, at the end (each unlock would show its own); they nest.
void Dxddraw_BeginFrame();
void Dxddraw_EndFrame();
void Dxddraw_RestoreMode();
void Dxddraw_ReleasePrimary();
void Dxddraw_ShowError(DxOperation operation, u32 result);
void Dxddraw_ClearGlobals();
