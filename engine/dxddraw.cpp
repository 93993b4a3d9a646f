/*
 * Wraps the platform display calls behind the full-screen primary surface and keeps DisplaySurface
 * in step with it. Dxddraw_Create and then Dxddraw_SetMode set the surface up, and SetMode also
 * reads its pixel format and pitch through a brief lock. Drawing sits between Dxddraw_Lock and
 * Dxddraw_Unlock. Lock restores a lost surface, publishes the pixel pointer and pitch, and
 * registers them with the drawing code. Unlock undoes that registration. A failed lock, unlock or
 * restore goes to Err_Report and to the two message boxes of Dxddraw_ShowError.
 */
#include "engine/dxddraw.h"

#include <cstdio>

#include "engine/app.h"
#include "engine/draw.h"
#include "engine/err.h"
#include "platform/sysdisplay.h"
#include "platform/syswin.h"

// lockedPixels is set only by a successful Dxddraw_Lock and cleared again by the matching unlock
// or release; locked follows it.
DisplaySurfaceRecord DisplaySurface = {};
i32 ScreenIs555 = 0;

static const char DxErrorTitle[] = "DX ERROR";

struct DxResultText {
    u32 result;
    const char* text;
};

static const DxResultText DxResultTexts[] = {
    {SYS_DDERR_SURFACEBUSY, "SURFACE BUSY\n"},
    {SYS_DDERR_SURFACELOST, "SURFACE LOST\n"},
    {SYS_DDERR_WASSTILLDRAWING, "WAS STILL DRAWING\n"},
    {SYS_DDERR_NOTLOCKED, "NOT LOCKED\n"},
    {SYS_DDERR_WRONGMODE, "WRONGMODE\n"},
    {SYS_DDERR_IMPLICITLYCREATED, "IMPLICITLYCREATED\n"},
    {SYS_DDERR_NOEXCLUSIVEMODE, "NOEXCLUSIVEMODE\n"},
    {SYS_DDERR_INCOMPATIBLEPRIMARY, "INCOMPATIBLEPRIMARY\n"},
    {SYS_DDERR_INVALIDOBJECT, "INVALID OBJECT\n"},
    {SYS_DDERR_INVALIDRECT, "INVALID RECT\n"},
    {SYS_DDERR_INVALIDPARAMS, "INVALID PARAMS\n"},
    {SYS_DDERR_UNSUPPORTED, "UNSUPPORTED\n"},
    {SYS_DDERR_GENERIC, "GENERIC\n"},
    {SYS_DDERR_OUTOFMEMORY, "OUT OF MEMORY\n"},
};

void Dxddraw_ClearGlobals()
{
    // Returns both globals to their zero starting state without touching any platform surface.
    DisplaySurface = {};
    ScreenIs555 = 0;
}

// Reports a failed step; 1 when the step succeeded.
static int Checked(u32 result, i32 line)
{
    if (result == SYS_DD_OK)
        return 1;
    Err_Report(result, line, __FILE_NAME__);
    return 0;
}

static void PublishPitch(i32 pitchBytes)
{
    DisplaySurface.pitchBytes = pitchBytes;
    DisplaySurface.pitchPixels = pitchBytes / 2;
    // The low bit is dropped before the 1600 bytes of an 800-pixel row are subtracted. A pitch of
    // 2048 gives 1024 pixels a row and a skip of 448; a pitch of exactly 1600 gives a skip of 0.
    DisplaySurface.rowSkip = (pitchBytes & ~1) - 1600;
}

int Dxddraw_Create()
{
    // && stops at the first failure, so exclusive mode is only asked for once the display object
    // exists.
    return Checked(SysDisplay_Create(), __LINE__) &&
           Checked(SysDisplay_SetExclusive(MainWindow), __LINE__);
}

int Dxddraw_SetMode(i32 width, i32 height, i32 bits)
{
    if (!Checked(SysDisplay_SetMode(width, height, bits), __LINE__) ||
        !Checked(SysDisplay_CreatePrimary(), __LINE__))
        return 0;
    // This lock only reads the format: lockedPixels and locked stay untouched, and the surface is
    // unlocked straight after.
    SysSurfaceLock lock = {};
    if (!Checked(SysDisplay_Lock(&lock), __LINE__))
        return 0;
    // Only a red mask equal to 0x7C00 sets 5-5-5; any other mask leaves ScreenIs555 at 0.
    ScreenIs555 = lock.redMask == 0x7C00;
    PublishPitch(lock.pitch);   // the row tables built next need it
    SysDisplay_Unlock();
    return 1;
}

void Dxddraw_ShowError(DxOperation operation, u32 result)
{
    // Indexed by DxOperation, so the order must follow DX_ON_LOCK, DX_ON_UNLOCK, DX_ON_RESTORE.
    static const char* const OperationTexts[] = {
        "ERROR DX ON LOCK: ", "ERROR DX ON UNLOCK: ", "ERROR DX ON RESTORE: "};
    const u32 style = SYS_MB_OK | SYS_MB_ICONSTOP;
    // Two boxes follow each other: first the operation, then the text of the result.
    SysWin_MessageBox(MainWindow, OperationTexts[operation], DxErrorTitle, style);
    char unknown[40];
    const char* text = nullptr;
    for (const DxResultText& entry : DxResultTexts)
        if (entry.result == result)
            text = entry.text;
    // A result missing from DxResultTexts is shown as eight hex digits, so 0x1234 gives UNKNOWN
    // ERROR 00001234.
    if (!text) {
        std::snprintf(unknown, sizeof unknown, "UNKNOWN ERROR %08X\n", result);
        text = unknown;
    }
    SysWin_MessageBox(MainWindow, text, DxErrorTitle, style);
}

static void ForgetLockedSurface()
{
    Draw_ForgetBuffer(reinterpret_cast<u16*>(DisplaySurface.lockedPixels));
    DisplaySurface.lockedPixels = nullptr;   // nothing may write through it unlocked
    DisplaySurface.locked = 0;
}

static int RestoreLostSurface()
{
    u32 result = SysDisplay_Restore();
    if (result == SYS_DD_OK)
        return 1;
    Err_Report(result, ERR_HERE);
    // Callers return 0 after this, so nothing is drawn or unlocked on this pass.
    Dxddraw_ShowError(DX_ON_RESTORE, result);
    return 0;
}

int Dxddraw_Lock()
{
    // After switching away the surface is released until the next
    // activation: nothing may draw through it.
    if (!SysDisplay_HasPrimary()) {
        DisplaySurface.locked = 0;
        return 0;
    }
    // A lost surface is restored before the lock is tried; when restoring fails, no lock is
    // attempted.
    if (SysDisplay_IsLost() && !RestoreLostSurface())
        return 0;
    SysSurfaceLock lock = {};
    u32 result = SysDisplay_Lock(&lock);
    if (result != SYS_DD_OK) {
        DisplaySurface.locked = 0;
        Err_Report(result, ERR_HERE);
        Dxddraw_ShowError(DX_ON_LOCK, result);
        return 0;
    }
    DisplaySurface.lockedPixels = lock.pixels;
    PublishPitch(lock.pitch);
    // Text and pictures drawn straight onto the surface clip at its last row.
    Draw_RegisterBuffer(reinterpret_cast<u16*>(lock.pixels), DisplaySurface.pitchPixels, SCREEN_HEIGHT);
    DisplaySurface.locked = 1;
    return 1;
}

int Dxddraw_Unlock()
{
    // With no lock held there is nothing to undo, so an unlock after a failed Lock still returns
    // 1.
    if (!DisplaySurface.locked)
        return 1;
    // For a lost surface the restore takes the place of the unlock; on either success the drawing
    // code forgets the buffer.
    if (SysDisplay_IsLost()) {
        if (!RestoreLostSurface())
            return 0;
    } else {
        u32 result = SysDisplay_Unlock();
        if (result != SYS_DD_OK) {
            Err_Report(result, ERR_HERE);
            Dxddraw_ShowError(DX_ON_UNLOCK, result);
            return 0;
        }
    }
    ForgetLockedSurface();
    return 1;
}

void Dxddraw_BeginFrame()
{
    SysDisplay_BeginFrame();
}

void Dxddraw_EndFrame()
{
    SysDisplay_EndFrame();
}

void Dxddraw_RestoreMode()
{
    SysDisplay_RestoreMode();
}

void Dxddraw_ReleasePrimary()
{
    // The unlock's result is not checked: the record is cleared whatever it returns, before the
    // primary is released.
    if (DisplaySurface.locked) {
        SysDisplay_Unlock();
        ForgetLockedSurface();
    }
    DisplaySurface = {};
    SysDisplay_ReleasePrimary();
}
