// The full-screen display: one 800 x 600 x 16 primary surface that the
// program locks and writes itself. Results are 0 on success or one of the
// error codes below (they carry the display facility in their high bits).
#pragma once

#include "platform/systypes.h"

enum : u32 {
    SYS_DD_OK = 0,
    SYS_DDERR_SURFACEBUSY = 0x88760001u,
    SYS_DDERR_SURFACELOST = 0x88760002u,
    SYS_DDERR_WASSTILLDRAWING = 0x88760003u,
    SYS_DDERR_NOTLOCKED = 0x88760004u,
    SYS_DDERR_WRONGMODE = 0x88760005u,
    SYS_DDERR_IMPLICITLYCREATED = 0x88760006u,
    SYS_DDERR_NOEXCLUSIVEMODE = 0x88760007u,
    SYS_DDERR_INCOMPATIBLEPRIMARY = 0x88760008u,
    SYS_DDERR_INVALIDOBJECT = 0x88760009u,
    SYS_DDERR_INVALIDRECT = 0x8876000Au,
    SYS_DDERR_INVALIDPARAMS = 0x8876000Bu,
    SYS_DDERR_UNSUPPORTED = 0x8876000Cu,
    SYS_DDERR_GENERIC = 0x8876000Du,
    SYS_DDERR_OUTOFMEMORY = 0x8876000Eu,
};

// The one display mode the game asks for and the platform offers.
enum : i32 { SCREEN_WIDTH = 800, SCREEN_HEIGHT = 600 };

struct SysSurfaceLock {
    u8* pixels;       // pixel (0, 0)
    i32 pitch;        // bytes per row
    u32 redMask;      // 0x7C00 for 5-5-5, 0xF800 for 5-6-5
};

u32 SysDisplay_Create();                       // the display object
u32 SysDisplay_SetExclusive(SysWindow window); // exclusive, full screen
u32 SysDisplay_SetMode(i32 width, i32 height, i32 bits);
u32 SysDisplay_CreatePrimary();
u32 SysDisplay_Lock(SysSurfaceLock* out);      // waits until it can lock
u32 SysDisplay_Unlock();                       // the SDL back-end presents here
// A frame drawn in parts: the unlocks between these two present nothing,
// and the end presents the screen once if any of them would have. They
// nest. A held present also goes out at the next message peek, so a loop
// that waited inside a frame would still show what it draws.
void SysDisplay_BeginFrame();
void SysDisplay_EndFrame();
void SysDisplay_PresentHeld();
int SysDisplay_IsLost();
u32 SysDisplay_Restore();
void SysDisplay_RestoreMode();                 // back to the desktop mode
void SysDisplay_ReleasePrimary();
void SysDisplay_Release();                     // the display object
int SysDisplay_HasPrimary();

// What the screen shows now (the primary surface, or its last contents
// after it was released). Null before any surface existed.
const u8* SysDisplay_ScreenPixels(i32* pitch, u32* redMask);
// One 800-pixel row of the screen (5-5-5, or 5-6-5 when redMask says so)
// as 32-bit 0x00RRGGBB pixels.
void SysDisplay_RowToXrgb(const u8* row, u32 redMask, u32* out);
// Writes the screen as a PNG; 1 or 0.
int SysDisplay_WritePng(const char* hostPath);
// The frame log (--frame-log): while kept, every presented frame's time on
// the host's steady clock, in ms from the first one; the game's own clock
// is not read, so a headless run keeps its timing. Keeping starts it anew.
void SysDisplay_KeepFrameLog(int keep);
// One line a frame, its time in ms; 1 or 0.
int SysDisplay_WriteFrameLog(const char* hostPath);

// Test hooks: make the next matching call fail with code (0 clears), or
// mark the surface lost.
enum SysDisplayOp : i32 {
    SYS_DISPLAY_OP_CREATE, SYS_DISPLAY_OP_EXCLUSIVE, SYS_DISPLAY_OP_MODE,
    SYS_DISPLAY_OP_PRIMARY, SYS_DISPLAY_OP_LOCK, SYS_DISPLAY_OP_UNLOCK,
    SYS_DISPLAY_OP_RESTORE, SYS_DISPLAY_OP_COUNT
};
void SysDisplay_InjectFault(SysDisplayOp op, u32 code);
void SysDisplay_SetLost(int lost);
