// The display: one 800 x 600 x 16 primary surface kept in memory by the
// common layer for both back-ends. The program locks it and writes pixels
// itself; unlocking hands the frame to the back-end to present.
#include "platform/sysdisplay.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/sysrun.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
// Private to this file (inline, so the writers we do not use raise no
// warnings) and so never in conflict with another copy in the program.
#define STB_IMAGE_WRITE_STATIC
#define STBIWDEF static inline
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace {

// Only this depth is accepted by SysDisplay_SetMode. At 2 bytes a pixel, a row of 800 pixels uses
// 1600 of the 1664 bytes of pitch.
enum : i32 {
    SCREEN_BITS = 16,
    // Wider than 800 * 2 so code that assumes the row width shows at once.
    SURFACE_PITCH = 1664,
};
// Where red sits tells the two 16-bit layouts apart: bits 10 to 14 in 5-5-5, bits 11 to 15 in
// 5-6-5.
enum : u32 { RED_MASK_555 = 0x7C00, RED_MASK_565 = 0xF800 };

// created gates every setup call after it, and SetMode also needs exclusive; CreatePrimary needs
// only created.
struct DisplayState {
    bool created = false;
    bool exclusive = false;
    bool modeSet = false;
    bool primary = false;
    bool locked = false;
    bool lost = false;
    u32 redMask = RED_MASK_555;
    std::vector<u8> pixels;       // the primary surface
    // Filled by SysDisplay_ReleasePrimary, so the last screen can still be read or saved as a PNG
    // after the surface is gone.
    std::vector<u8> lastPixels;   // its contents when it was released
    u32 lastRedMask = RED_MASK_555;
    // One pending test code per operation, indexed by SysDisplayOp; 0 means none.
    u32 faults[SYS_DISPLAY_OP_COUNT] = {};
    i32 frameDepth = 0;           // SysDisplay_BeginFrame nesting
    bool presentWaiting = false;  // an unlock inside a frame presented nothing
};

}  // namespace

static DisplayState Display;

void SysDisplay_ResetState()
{
    // Only the display record is reset; the frame log's statics below keep their state.
    Display = DisplayState();
}

// A test fault applies to the next call of its kind only.
static u32 TakeFault(SysDisplayOp op)
{
    u32 code = Display.faults[op];
    Display.faults[op] = 0;
    return code;
}

void SysDisplay_InjectFault(SysDisplayOp op, u32 code)
{
    // Out-of-range ops are ignored, and a code of 0 clears a pending one.
    if (op >= 0 && op < SYS_DISPLAY_OP_COUNT)
        Display.faults[op] = code;
}

void SysDisplay_SetLost(int lost)
{
    // Without a primary surface the flag is always cleared, so only an existing surface can be
    // marked lost.
    Display.lost = lost != 0 && Display.primary;
}

u32 SysDisplay_Create()
{
    // As in the other setup calls, a pending test code comes before every real check, so it fails
    // even a call that would otherwise succeed.
    if (u32 fault = TakeFault(SYS_DISPLAY_OP_CREATE))
        return fault;
    Display.created = true;
    return SYS_DD_OK;
}

u32 SysDisplay_SetExclusive(SysWindow)
{
    if (u32 fault = TakeFault(SYS_DISPLAY_OP_EXCLUSIVE))
        return fault;
    if (!Display.created)
        return SYS_DDERR_INVALIDOBJECT;
    Display.exclusive = true;
    return SYS_DD_OK;
}

u32 SysDisplay_SetMode(i32 width, i32 height, i32 bits)
{
    if (u32 fault = TakeFault(SYS_DISPLAY_OP_MODE))
        return fault;
    if (!Display.created)
        return SYS_DDERR_INVALIDOBJECT;
    if (!Display.exclusive)
        return SYS_DDERR_NOEXCLUSIVEMODE;
    if (width != SCREEN_WIDTH || height != SCREEN_HEIGHT || bits != SCREEN_BITS)
        return SYS_DDERR_UNSUPPORTED;
    Display.modeSet = true;
    return SYS_DD_OK;
}

u32 SysDisplay_CreatePrimary()
{
    if (u32 fault = TakeFault(SYS_DISPLAY_OP_PRIMARY))
        return fault;
    if (!Display.created)
        return SYS_DDERR_INVALIDOBJECT;
    // A second call keeps the existing surface, its contents, lock state and red mask.
    if (Display.primary)
        return SYS_DD_OK;
    Display.primary = true;
    Display.locked = false;
    Display.lost = false;
    // The run's pixelFormat option gives 5-6-5 only when it is 565; any other value gives 5-5-5.
    Display.redMask = SysRun_Options().pixelFormat == 565 ? RED_MASK_565 : RED_MASK_555;
    // 1664 x 600 = 998400 bytes, all zero, so the first frame shows black.
    Display.pixels.assign(static_cast<size_t>(SURFACE_PITCH) * SCREEN_HEIGHT, 0);
    return SYS_DD_OK;
}

int SysDisplay_HasPrimary()
{
    return Display.primary ? 1 : 0;
}

u32 SysDisplay_Lock(SysSurfaceLock* out)
{
    // The checks run in this order: no surface, pending test code, lost, already locked, null out.
    // So an injected lock code stays pending while there is no primary.
    if (!Display.primary)
        return SYS_DDERR_INVALIDOBJECT;
    if (u32 fault = TakeFault(SYS_DISPLAY_OP_LOCK))
        return fault;
    if (Display.lost)
        return SYS_DDERR_SURFACELOST;
    if (Display.locked)
        return SYS_DDERR_SURFACEBUSY;
    if (!out)
        return SYS_DDERR_INVALIDPARAMS;
    // The caller gets the buffer itself. A second lock before Unlock returns SURFACEBUSY at once.
    Display.locked = true;
    out->pixels = Display.pixels.data();
    out->pitch = SURFACE_PITCH;
    out->redMask = Display.redMask;
    return SYS_DD_OK;
}

static bool FrameLogKept = false;
static std::vector<u32> FrameTimes;
static std::chrono::steady_clock::time_point FirstFrame;

void SysDisplay_KeepFrameLog(int keep)
{
    FrameLogKept = keep != 0;
    // Both starting and stopping drop earlier times, so the next logged frame becomes time 0.
    FrameTimes.clear();
}

static void LogFrame()
{
    auto now = std::chrono::steady_clock::now();
    // The first logged frame sets the origin. Frames 16.7 and 33.4 ms later are stored as 16 and
    // 33, because duration_cast truncates.
    if (FrameTimes.empty())
        FirstFrame = now;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - FirstFrame).count();
    FrameTimes.push_back(static_cast<u32>(ms));
}

int SysDisplay_WriteFrameLog(const char* hostPath)
{
    // Writes the times gathered so far without clearing them; 0 when the file cannot be opened or
    // fails to close.
    FILE* file = std::fopen(hostPath, "w");
    if (!file)
        return 0;
    for (u32 ms : FrameTimes)
        std::fprintf(file, "%u\n", ms);
    return std::fclose(file) == 0 ? 1 : 0;
}

static void Present()
{
    if (FrameLogKept)
        LogFrame();
    SysBackend_Current().present(Display.pixels.data(), SURFACE_PITCH, Display.redMask);
}

u32 SysDisplay_Unlock()
{
    // Unlock without a lock fails and leaves a pending unlock test code in place.
    if (!Display.locked)
        return SYS_DDERR_NOTLOCKED;
    if (u32 fault = TakeFault(SYS_DISPLAY_OP_UNLOCK))
        return fault;
    Display.locked = false;
    if (Display.frameDepth > 0)
        Display.presentWaiting = true;
    else
        Present();
    return SYS_DD_OK;
}

void SysDisplay_BeginFrame()
{
    ++Display.frameDepth;
}

void SysDisplay_EndFrame()
{
    // An EndFrame with no open frame does nothing. Begin, Begin, unlock, End leaves depth 1 and
    // shows nothing; the second End presents once.
    if (Display.frameDepth > 0 && --Display.frameDepth == 0)
        SysDisplay_PresentHeld();
}

void SysDisplay_PresentHeld()
{
    // While the surface is locked or missing, the held present stays pending, so a later call
    // still delivers it.
    if (!Display.presentWaiting || !Display.primary || Display.locked)
        return;
    Display.presentWaiting = false;
    Present();
}

int SysDisplay_IsLost()
{
    return Display.lost ? 1 : 0;
}

u32 SysDisplay_Restore()
{
    if (u32 fault = TakeFault(SYS_DISPLAY_OP_RESTORE))
        return fault;
    if (!Display.primary)
        return SYS_DDERR_INVALIDOBJECT;
    Display.lost = false;
    Display.locked = false;   // a restored surface starts unlocked
    return SYS_DD_OK;
}

void SysDisplay_RestoreMode()
{
    Display.modeSet = false;
}

void SysDisplay_ReleasePrimary()
{
    if (!Display.primary)
        return;
    // The swap keeps the released screen without copying it; the clear then empties the older
    // contents that came back in pixels.
    Display.lastPixels.swap(Display.pixels);
    Display.lastRedMask = Display.redMask;
    Display.pixels.clear();
    Display.primary = false;
    Display.locked = false;
    Display.lost = false;
}

void SysDisplay_Release()
{
    SysDisplay_ReleasePrimary();
    Display.created = false;
    Display.exclusive = false;
    Display.modeSet = false;
}

const u8* SysDisplay_ScreenPixels(i32* pitch, u32* redMask)
{
    // While a surface exists it is read live, otherwise its last released contents. Both are empty
    // until a primary has been created, hence null.
    const std::vector<u8>& pixels = Display.primary ? Display.pixels : Display.lastPixels;
    if (pixels.empty())
        return nullptr;
    if (pitch)
        *pitch = SURFACE_PITCH;
    if (redMask)
        *redMask = Display.primary ? Display.redMask : Display.lastRedMask;
    return pixels.data();
}

// 5-bit and 6-bit channels widened by repeating their top bits, so full
// white stays 255 and black 0.
static u32 Widen5(u32 value)
{
    // 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
    return (value << 3) | (value >> 2);
}

static u32 Widen6(u32 value)
{
    // 63 becomes 252 | 3 = 255, and 32 becomes 128 | 2 = 130.
    return (value << 2) | (value >> 4);
}

// The two layouts in loops of their own, which the compiler can run on
// several pixels at a time: the window shows every frame through here.
void SysDisplay_RowToXrgb(const u8* row, u32 redMask, u32* out)
{
    if (redMask == RED_MASK_565) {
        for (i32 x = 0; x < SCREEN_WIDTH; ++x) {
            // Pixels are stored low byte first and put together byte by byte, so the host's byte
            // order does not matter. In 5-6-5, 0xF800 gives 0x00FF0000.
            u32 pixel = row[x * 2] | (static_cast<u32>(row[x * 2 + 1]) << 8);
            out[x] = (Widen5(pixel >> 11) << 16) | (Widen6((pixel >> 5) & 0x3F) << 8) |
                     Widen5(pixel & 0x1F);
        }
        return;
    }
    for (i32 x = 0; x < SCREEN_WIDTH; ++x) {
        u32 pixel = row[x * 2] | (static_cast<u32>(row[x * 2 + 1]) << 8);
        // The top bit is masked away, so 5-5-5 white 0x7FFF becomes 0x00FFFFFF.
        out[x] = (Widen5((pixel >> 10) & 0x1F) << 16) | (Widen5((pixel >> 5) & 0x1F) << 8) |
                 Widen5(pixel & 0x1F);
    }
}

int SysDisplay_WritePng(const char* hostPath)
{
    i32 pitch = 0;
    u32 redMask = 0;
    const u8* pixels = SysDisplay_ScreenPixels(&pitch, &redMask);
    if (!pixels || !hostPath)
        return 0;
    // 800 x 600 x 3 = 1440000 bytes, with rows packed at 2400 bytes rather than the surface's
    // 1664-byte pitch.
    std::vector<u8> rgb(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 3);
    std::vector<u32> xrgb(SCREEN_WIDTH);
    for (i32 y = 0; y < SCREEN_HEIGHT; ++y) {
        SysDisplay_RowToXrgb(pixels + static_cast<size_t>(y) * pitch, redMask, xrgb.data());
        u8* out = &rgb[static_cast<size_t>(y) * SCREEN_WIDTH * 3];
        for (i32 x = 0; x < SCREEN_WIDTH; ++x) {
            out[x * 3] = static_cast<u8>(xrgb[x] >> 16);
            out[x * 3 + 1] = static_cast<u8>(xrgb[x] >> 8);
            out[x * 3 + 2] = static_cast<u8>(xrgb[x]);
        }
    }
    return stbi_write_png(hostPath, SCREEN_WIDTH, SCREEN_HEIGHT, 3, rgb.data(),
                          SCREEN_WIDTH * 3) ? 1 : 0;
}
