// The headless back-end: no window and no devices. Time is virtual so runs
// are reproducible; the screen stays in memory (sysdisplay) and boxes are
// answered at once.
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/backend.h"

static u64 VirtualMs = 0;
static u64 SleptMs = 0;   // of VirtualMs, what was slept rather than read
// The pointer starts inside the map view and away from its edges, so a run
// that never moves the mouse does not scroll the view to the map's corner.
static const i32 POINTER_START_X = 400;
static const i32 POINTER_START_Y = 300;

static SysHeadlessBox BoxKind = SYS_HEADLESS_BOX_AT_ONCE;
static std::atomic<bool> BoxClosed{false};
// How long a waiting box holds at most: past any test's limit.
static const std::chrono::seconds BoxGivesUpAfter(30);

void SysHeadless_Reset()
{
    VirtualMs = 0;
    BoxKind = SYS_HEADLESS_BOX_AT_ONCE;
    SleptMs = 0;
}

void SysHeadless_SetBoxKind(SysHeadlessBox kind)
{
    BoxKind = kind;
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

// The virtual clock stands still meanwhile, as a real one would not: the
// box's watcher counts the real time the box stays up.
static void WaitForClose()
{
    BoxClosed = false;
    auto end = std::chrono::steady_clock::now() + BoxGivesUpAfter;
    while (!BoxClosed && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

static i32 HeadlessMessageBox(const char*, const char*, u32 style)
{
    if (BoxKind != SYS_HEADLESS_BOX_AT_ONCE)
        WaitForClose();
    return (style & 0xF) == SYS_MB_YESNO ? SYS_ID_YES : SYS_ID_OK;
}

static int HeadlessCloseBox()
{
    if (BoxKind != SYS_HEADLESS_BOX_UNTIL_CLOSED)
        return BoxKind == SYS_HEADLESS_BOX_AT_ONCE ? 1 : 0;
    BoxClosed = true;
    return 1;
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

// The virtual clock stops this far short of a deadline, so the caller's
// reads (a millisecond each) end the wait on it.
enum : u64 { HEADLESS_SLEEP_MARGIN_MS = 2 };

static void HeadlessSleepUntil(u64 deadline)
{
    if (deadline > VirtualMs + HEADLESS_SLEEP_MARGIN_MS)
        HeadlessSleep(static_cast<u32>(deadline - VirtualMs - HEADLESS_SLEEP_MARGIN_MS));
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
    HeadlessSleepUntil,
    HeadlessCloseBox,
};
