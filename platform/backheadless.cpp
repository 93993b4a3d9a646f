// The headless back-end: no window and no devices. Time is virtual so runs
// are reproducible; the screen stays in memory (sysdisplay) and boxes are
// answered at once.
#include <ctime>

#include "platform/backend.h"

static u64 VirtualMs = 0;
static u64 SleptMs = 0;   // of VirtualMs, what was slept rather than read
// The pointer starts inside the map view and away from its edges, so a run
// that never moves the mouse does not scroll the view to the map's corner.
static const i32 POINTER_START_X = 400;
static const i32 POINTER_START_Y = 300;

void SysHeadless_Reset()
{
    VirtualMs = 0;
    SleptMs = 0;
}

u64 SysHeadless_SleptMs()
{
    return SleptMs;
}

void SysHeadless_Advance(u64 ms)
{
    VirtualMs += ms;
    SysRun_CheckWatchdog(VirtualMs);
}

// Every reading costs 1 ms, so busy-waits on the clock always end.
static u32 HeadlessNow()
{
    SysHeadless_Advance(1);
    return static_cast<u32>(VirtualMs);
}

static u64 HeadlessElapsed()
{
    return VirtualMs;
}

// 2000-01-01 00:00 (a Saturday) plus the virtual time.
static void HeadlessLocalTime(SysLocalTime* out)
{
    const time_t base = 946684800;
    time_t seconds = base + static_cast<time_t>(VirtualMs / 1000);
    struct tm parts = {};
    gmtime_r(&seconds, &parts);
    SysClock_FromParts(parts, static_cast<u32>(VirtualMs % 1000), out);
}

static void HeadlessPump()
{
    SysScript_DeliverDue(VirtualMs);
}

// A loop that only pumps messages still sees time pass.
static void HeadlessIdle()
{
    SysHeadless_Advance(1);
}

static int HeadlessCreateWindow(const char*)
{
    return 1;
}

static void HeadlessShowWindow(int show)
{
    if (show)
        SysInput_PlacePointer(POINTER_START_X, POINTER_START_Y);
}
static void HeadlessDestroyWindow() {}
static void HeadlessPresent(const u8*, i32, u32) {}

static i32 HeadlessMessageBox(const char*, const char*, u32 style)
{
    return (style & 0xF) == SYS_MB_YESNO ? SYS_ID_YES : SYS_ID_OK;
}

static void HeadlessSetCursorImage(const SysImage*) {}
static void HeadlessSetCursorVisible(int) {}
static void HeadlessSetWindowIcon(const SysImage*) {}

static int HeadlessAudioOpen()
{
    return 1;
}

static void HeadlessAudioLock() {}
static void HeadlessAudioUnlock() {}
static void HeadlessAudioClose() {}

static void HeadlessSleep(u32 ms)
{
    SleptMs += ms;
    SysHeadless_Advance(ms);
}

const SysBackend SysBackendHeadless = {
    "headless",
    HeadlessNow,
    HeadlessElapsed,
    HeadlessLocalTime,
    HeadlessPump,
    HeadlessIdle,
    HeadlessCreateWindow,
    HeadlessShowWindow,
    HeadlessDestroyWindow,
    HeadlessPresent,
    HeadlessMessageBox,
    HeadlessSetCursorImage,
    HeadlessSetCursorVisible,
    HeadlessSetWindowIcon,
    HeadlessAudioOpen,
    HeadlessAudioLock,
    HeadlessAudioUnlock,
    HeadlessAudioClose,
    HeadlessSleep,
};
