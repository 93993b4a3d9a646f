// The SDL back-end: a desktop-sized window (or, with --window, a resizable
// one) showing the 800 x 600 screen scaled with its 4:3 shape kept, real
// mouse and keyboard, real boxes.
// Everything the game observes is decided by the common layer; this file
// only turns SDL events into raw input and frames into pictures.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <atomic>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sysboxpic.h"
#include "platform/syssdllib.h"
#include "platform/sysdisplay.h"
#include "platform/syswin.h"

// Opened by the first start; every other call comes after that start.
static const SysSdlLib* Lib = nullptr;

namespace {

enum : int { SYS_MIX_RATE_HZ = 44100 };

struct SdlState {
    bool active = false;
    u64 startNs = 0;   // the monotonic clock at the start
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;   // 0x00RRGGBB pixels
    SDL_Cursor* cursor = nullptr;
    bool windowed = false;
    u16 keyModifiers = 0;   // as of the last key event polled
    std::vector<u8> shown;  // the texture's picture as the game gave it, rows
                            // packed; empty when unknown
    u32 shownRedMask = 0;
};

struct KeyRange {
    SDL_Scancode first, last;
    u32 key;
};

struct KeyPair {
    SDL_Scancode scancode;
    u32 key;
};

const KeyRange KeyRanges[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, SYS_VK_A},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, SYS_VK_0 + 1},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, SYS_VK_F1},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, SYS_VK_NUMPAD0 + 1},
};

const KeyPair KeyPairs[] = {
    {SDL_SCANCODE_0, SYS_VK_0}, {SDL_SCANCODE_RETURN, SYS_VK_RETURN},
    {SDL_SCANCODE_ESCAPE, SYS_VK_ESCAPE}, {SDL_SCANCODE_BACKSPACE, SYS_VK_BACK},
    {SDL_SCANCODE_TAB, SYS_VK_TAB}, {SDL_SCANCODE_SPACE, SYS_VK_SPACE},
    {SDL_SCANCODE_MINUS, SYS_VK_OEM_MINUS}, {SDL_SCANCODE_EQUALS, SYS_VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, SYS_VK_OEM_4}, {SDL_SCANCODE_RIGHTBRACKET, SYS_VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, SYS_VK_OEM_5}, {SDL_SCANCODE_SEMICOLON, SYS_VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, SYS_VK_OEM_7}, {SDL_SCANCODE_GRAVE, SYS_VK_OEM_3},
    {SDL_SCANCODE_COMMA, SYS_VK_OEM_COMMA}, {SDL_SCANCODE_PERIOD, SYS_VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, SYS_VK_OEM_2}, {SDL_SCANCODE_CAPSLOCK, SYS_VK_CAPITAL},
    {SDL_SCANCODE_PAUSE, SYS_VK_PAUSE}, {SDL_SCANCODE_INSERT, SYS_VK_INSERT},
    {SDL_SCANCODE_HOME, SYS_VK_HOME}, {SDL_SCANCODE_PAGEUP, SYS_VK_PRIOR},
    {SDL_SCANCODE_DELETE, SYS_VK_DELETE}, {SDL_SCANCODE_END, SYS_VK_END},
    {SDL_SCANCODE_PAGEDOWN, SYS_VK_NEXT}, {SDL_SCANCODE_RIGHT, SYS_VK_RIGHT},
    {SDL_SCANCODE_LEFT, SYS_VK_LEFT}, {SDL_SCANCODE_DOWN, SYS_VK_DOWN},
    {SDL_SCANCODE_UP, SYS_VK_UP}, {SDL_SCANCODE_KP_DIVIDE, SYS_VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, SYS_VK_MULTIPLY}, {SDL_SCANCODE_KP_MINUS, SYS_VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, SYS_VK_ADD}, {SDL_SCANCODE_KP_ENTER, SYS_VK_RETURN},
    {SDL_SCANCODE_KP_0, SYS_VK_NUMPAD0}, {SDL_SCANCODE_KP_PERIOD, SYS_VK_DECIMAL},
    {SDL_SCANCODE_LCTRL, SYS_VK_CONTROL}, {SDL_SCANCODE_RCTRL, SYS_VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, SYS_VK_SHIFT}, {SDL_SCANCODE_RSHIFT, SYS_VK_SHIFT},
    {SDL_SCANCODE_LALT, SYS_VK_MENU}, {SDL_SCANCODE_RALT, SYS_VK_MENU},
};

}  // namespace

static SdlState Sdl;
static void SdlAudioClose();

// The clock is the back-end's own rather than SDL's tick count, so a wait
// can sleep to the very nanosecond its millisecond begins.
enum : u64 { NS_PER_MS = 1000000, NS_PER_S = 1000000000 };

static u64 MonotonicNs()
{
    struct timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<u64>(now.tv_sec) * NS_PER_S + static_cast<u64>(now.tv_nsec);
}

// Without a display SDL falls back to drivers that show nothing; those
// count only when asked for by name (SDL_VIDEODRIVER).
static bool IsRealDisplay()
{
    const char* driver = Lib->SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    if (std::getenv("SDL_VIDEODRIVER"))
        return true;
    return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

int SysSdl_Start(const SysRunOptions& options)
{
    if (Sdl.active)
        return 1;
    Lib = SysSdlLib_Get();
    if (!Lib) {
        std::fprintf(stderr, "zizezedo: SDL2 (libSDL2-2.0.so.0) cannot be opened\n");
        return 0;
    }
    // SIGINT and SIGTERM are the platform's own (an ordered stop); SDL would
    // turn them into a window close, which the game ignores.
    Lib->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (Lib->SDL_Init(SDL_INIT_VIDEO) != 0)
        return 0;
    if (Lib->SDL_GetNumVideoDisplays() < 1 || !IsRealDisplay()) {
        Lib->SDL_Quit();
        return 0;
    }
    // Printable characters come from the host's text input, so they follow
    // the player's keyboard layout (Shift, AltGr, dead keys).
    Lib->SDL_StartTextInput();
    Sdl = SdlState();
    Sdl.active = true;
    Sdl.windowed = options.window;
    Sdl.startNs = MonotonicNs();
    SysInput_SetCapsLock((Lib->SDL_GetModState() & KMOD_CAPS) != 0);
    return 1;
}

static void DestroyWindowObjects()
{
    if (Sdl.texture)
        Lib->SDL_DestroyTexture(Sdl.texture);
    if (Sdl.renderer)
        Lib->SDL_DestroyRenderer(Sdl.renderer);
    if (Sdl.window)
        Lib->SDL_DestroyWindow(Sdl.window);
    Sdl.texture = nullptr;
    Sdl.renderer = nullptr;
    Sdl.window = nullptr;
    Sdl.shown.clear();
}

void SysSdl_Stop()
{
    if (!Sdl.active)
        return;
    SdlAudioClose();
    DestroyWindowObjects();
    if (Sdl.cursor)
        Lib->SDL_FreeCursor(Sdl.cursor);
    Sdl = SdlState();
    Lib->SDL_Quit();
}

static u64 SdlElapsed()
{
    return (MonotonicNs() - Sdl.startNs) / NS_PER_MS;
}

static u32 SdlNow()
{
    u64 now = SdlElapsed();
    SysRun_CheckWatchdog(now);   // also for loops that only watch the clock
    return static_cast<u32>(now);
}

static void SdlLocalTime(SysLocalTime* out)
{
    struct timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm parts = {};
    localtime_r(&now.tv_sec, &parts);
    SysClock_FromParts(parts, static_cast<u32>(now.tv_nsec / 1000000), out);
}

// ---- Scaling ----

// Where the screen goes in an area of width x height: the largest integer
// scale when it is at least 2, else the largest 4:3 fit, centred with
// black bars.
SysRect SysSdl_ScreenRect(int width, int height)
{
    int scale = width / SCREEN_WIDTH < height / SCREEN_HEIGHT ? width / SCREEN_WIDTH
                                                              : height / SCREEN_HEIGHT;
    SDL_Rect rect = {0, 0, SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale};
    if (scale < 2) {
        bool widthLimits = width * 3 <= height * 4;
        rect.w = widthLimits ? width : height * 4 / 3;
        rect.h = widthLimits ? width * 3 / 4 : height;
    }
    if (rect.w < 1 || rect.h < 1)
        rect.w = rect.h = 1;
    rect.x = (width - rect.w) / 2;
    rect.y = (height - rect.h) / 2;
    return {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
}

static SDL_Rect ScreenRect(int width, int height)
{
    SysRect rect = SysSdl_ScreenRect(width, height);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

static void RenderFrame()
{
    if (!Sdl.renderer || !Sdl.texture)
        return;
    int width = 0, height = 0;
    Lib->SDL_GetRendererOutputSize(Sdl.renderer, &width, &height);
    SDL_Rect target = ScreenRect(width, height);
    bool integral = target.w % SCREEN_WIDTH == 0 && target.h % SCREEN_HEIGHT == 0;
    Lib->SDL_SetTextureScaleMode(Sdl.texture, integral ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // Only the bars need black: the screen covers the rest.
    if (target.x > 0 || target.y > 0 || target.w < width || target.h < height) {
        Lib->SDL_SetRenderDrawColor(Sdl.renderer, 0, 0, 0, 255);
        Lib->SDL_RenderClear(Sdl.renderer);
    }
    Lib->SDL_RenderCopy(Sdl.renderer, Sdl.texture, nullptr, &target);
    Lib->SDL_RenderPresent(Sdl.renderer);
}

// Screens such as the start screen present the same picture on every
// pass; drawing it again through the renderer changes nothing on screen
// but costs a software renderer most of a core, so an unchanged picture
// is not sent again (exposure and resizing redraw the texture anyway), and
// of a changed one only the rows from its first change to its last.
// Returns those rows (false when none) and keeps the picture to compare
// the next one with.
static bool ChangedRows(const u8* pixels, i32 pitch, u32 redMask, int* first, int* last)
{
    const size_t row = SCREEN_WIDTH * 2;
    auto differs = [&](int y) {
        return std::memcmp(&Sdl.shown[y * row], pixels + static_cast<ptrdiff_t>(y) * pitch, row) != 0;
    };
    *first = 0;
    *last = SCREEN_HEIGHT - 1;
    if (Sdl.shown.size() == row * SCREEN_HEIGHT && Sdl.shownRedMask == redMask) {
        while (*first < SCREEN_HEIGHT && !differs(*first))
            ++*first;
        if (*first == SCREEN_HEIGHT)
            return false;
        while (!differs(*last))
            --*last;
    }
    Sdl.shown.resize(row * SCREEN_HEIGHT);
    Sdl.shownRedMask = redMask;
    for (int y = *first; y <= *last; ++y)
        std::memcpy(&Sdl.shown[y * row], pixels + static_cast<ptrdiff_t>(y) * pitch, row);
    return true;
}

// The texture holds 32-bit pixels, converted here: the renderers' own
// format (and the window framebuffer's, for the software renderer, which
// then copies rows as they are), where a 16-bit texture would have SDL
// convert every pixel of every frame on the slow path of its blitter.
static void SdlPresent(const u8* pixels, i32 pitch, u32 redMask)
{
    if (!Sdl.renderer)
        return;
    if (!Sdl.texture) {
        Sdl.texture = Lib->SDL_CreateTexture(Sdl.renderer, SDL_PIXELFORMAT_RGB888,
                                             SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
        Sdl.shown.clear();
        if (!Sdl.texture)
            return;
    }
    int first = 0, last = 0;
    if (!ChangedRows(pixels, pitch, redMask, &first, &last))
        return;
    SDL_Rect rows = {0, first, SCREEN_WIDTH, last - first + 1};
    void* locked = nullptr;
    int lockedPitch = 0;
    if (Lib->SDL_LockTexture(Sdl.texture, &rows, &locked, &lockedPitch) != 0) {
        Sdl.shown.clear();
        return;
    }
    for (int y = first; y <= last; ++y)
        SysDisplay_RowToXrgb(pixels + static_cast<ptrdiff_t>(y) * pitch, redMask,
                             reinterpret_cast<u32*>(static_cast<u8*>(locked) +
                                                    static_cast<ptrdiff_t>(y - first) * lockedPitch));
    Lib->SDL_UnlockTexture(Sdl.texture);
    RenderFrame();
}

// ---- Input ----

static u32 VirtualKeyOf(const SDL_Keysym& keysym)
{
    // Letters follow the layout, as the old system's key numbers did.
    if (keysym.sym >= 'a' && keysym.sym <= 'z')
        return SYS_VK_A + static_cast<u32>(keysym.sym - 'a');
    for (const KeyRange& range : KeyRanges) {
        if (keysym.scancode >= range.first && keysym.scancode <= range.last)
            return range.key + static_cast<u32>(keysym.scancode - range.first);
    }
    for (const KeyPair& pair : KeyPairs) {
        if (keysym.scancode == pair.scancode)
            return pair.key;
    }
    return 0;
}

static i32 ClampToScreen(i64 value, i32 size)
{
    return static_cast<i32>(value < 0 ? 0 : value >= size ? size - 1 : value);
}

void SysSdl_PointerToScreen(int windowX, int windowY, int windowWidth, int windowHeight,
                            int outputWidth, int outputHeight, i32* x, i32* y)
{
    // Window points to output pixels, then through the drawn rectangle.
    i64 px = windowWidth > 0 ? static_cast<i64>(windowX) * outputWidth / windowWidth : windowX;
    i64 py = windowHeight > 0 ? static_cast<i64>(windowY) * outputHeight / windowHeight : windowY;
    SDL_Rect rect = ScreenRect(outputWidth, outputHeight);
    i64 sx = px - rect.x;
    i64 sy = py - rect.y;
    *x = sx < 0 ? 0 : ClampToScreen(sx * SCREEN_WIDTH / rect.w, SCREEN_WIDTH);
    *y = sy < 0 ? 0 : ClampToScreen(sy * SCREEN_HEIGHT / rect.h, SCREEN_HEIGHT);
}

static void ToScreen(int windowX, int windowY, i32* x, i32* y)
{
    int width = 0, height = 0, outputWidth = 0, outputHeight = 0;
    Lib->SDL_GetWindowSize(Sdl.window, &width, &height);
    if (!Sdl.renderer || Lib->SDL_GetRendererOutputSize(Sdl.renderer, &outputWidth, &outputHeight) != 0) {
        outputWidth = width;
        outputHeight = height;
    }
    SysSdl_PointerToScreen(windowX, windowY, width, height, outputWidth, outputHeight, x, y);
}

static void MoveTo(int windowX, int windowY)
{
    i32 x = 0, y = 0;
    ToScreen(windowX, windowY, &x, &y);
    i32 currentX = 0, currentY = 0;
    SysWin_GetCursorPos(&currentX, &currentY);
    if (x != currentX || y != currentY)
        SysInput_MouseMove(x, y);
}

static void OnWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: SysInput_Focus(SYS_FOCUS_GAINED); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: SysInput_Focus(SYS_FOCUS_LOST); break;
    case SDL_WINDOWEVENT_MINIMIZED: SysInput_Focus(SYS_FOCUS_MINIMISE); break;
    case SDL_WINDOWEVENT_RESTORED: SysInput_Focus(SYS_FOCUS_RESTORE); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: RenderFrame(); break;
    default: break;
    }
}

// Right Alt is AltGr wherever a layout has one (with Ctrl on some hosts).
static u32 TextModifiers(u16 mod)
{
    return ((mod & KMOD_ALT) ? SYS_TEXT_ALT : 0) | ((mod & KMOD_CTRL) ? SYS_TEXT_CTRL : 0) |
           ((mod & (KMOD_RALT | KMOD_MODE)) ? SYS_TEXT_ALTGR : 0);
}

static void OnEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Sdl.keyModifiers = event.key.keysym.mod;
        u32 key = VirtualKeyOf(event.key.keysym);
        if (key)
            SysInput_Key(key, event.type == SDL_KEYDOWN);
        break;
    }
    case SDL_TEXTINPUT: SysInput_Text(event.text.text, TextModifiers(Sdl.keyModifiers)); break;
    case SDL_MOUSEMOTION: MoveTo(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)
            break;
        MoveTo(event.button.x, event.button.y);
        SysInput_MouseButton(event.button.button == SDL_BUTTON_LEFT ? SYS_BUTTON_LEFT
                                                                    : SYS_BUTTON_RIGHT,
                             event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_WINDOWEVENT: OnWindowEvent(event.window); break;
    case SDL_QUIT: SysInput_Close(); break;
    default: break;
    }
}

static void SdlPump()
{
    SDL_Event event;
    while (Lib->SDL_PollEvent(&event))
        OnEvent(event);
    u64 now = SdlElapsed();
    SysScript_DeliverDue(now);
    SysRun_CheckWatchdog(now);
}

static void SdlIdle() {}

// ---- Window, cursor, icon ----

static SDL_Surface* SurfaceOf(const SysImage* image)
{
    if (!image || image->width < 1 || image->height < 1)
        return nullptr;
    return Lib->SDL_CreateRGBSurfaceWithFormatFrom(const_cast<u8*>(image->rgba.data()), image->width,
                                              image->height, 32, image->width * 4,
                                              SDL_PIXELFORMAT_RGBA32);
}

static SDL_DisplayMode DesktopMode()
{
    SDL_DisplayMode desktop = {};
    if (Lib->SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w < 1 || desktop.h < 1) {
        desktop.w = SCREEN_WIDTH;
        desktop.h = SCREEN_HEIGHT;
    }
    return desktop;
}

static SDL_Window* CreateDesktopWindow(const char* titleUtf8)
{
    // Desktop-sized from the start: without a window manager to honour the
    // full-screen request the window keeps the size it was made with.
    SDL_DisplayMode desktop = DesktopMode();
    return Lib->SDL_CreateWindow(titleUtf8, 0, 0, desktop.w, desktop.h,
                            SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS |
                                SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI);
}

// --window: the largest whole multiple of the screen that leaves room on
// the desktop for the frame, resizable, letter-boxed when its shape differs.
static SDL_Window* CreateResizableWindow(const char* titleUtf8)
{
    SDL_DisplayMode desktop = DesktopMode();
    int scale = 1;
    while (SCREEN_WIDTH * (scale + 1) <= desktop.w * 9 / 10 &&
           SCREEN_HEIGHT * (scale + 1) <= desktop.h * 9 / 10)
        ++scale;
    SDL_Window* window = Lib->SDL_CreateWindow(
        titleUtf8, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH * scale,
        SCREEN_HEIGHT * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window)
        Lib->SDL_SetWindowMinimumSize(window, SCREEN_WIDTH / 4, SCREEN_HEIGHT / 4);
    return window;
}

// SDL's renderers over OpenGL draw through whatever OpenGL the host has;
// where that is Mesa's rasteriser on the processor, its names say so.
static const char* const SoftwareGlNames[] = {"llvmpipe", "softpipe", "swrast"};

// "opengl", "opengles2", "opengles".
static bool OverOpenGl(const char* rendererName)
{
    return rendererName && std::strncmp(rendererName, "opengl", 6) == 0;
}

bool SysSdl_IsSoftwareGl(const char* rendererName, const char* glRenderer)
{
    if (!OverOpenGl(rendererName) || !glRenderer)
        return false;
    for (const char* name : SoftwareGlNames) {
        if (std::strstr(glRenderer, name))
            return true;
    }
    return false;
}

// The renderer string of the OpenGL context an SDL renderer over OpenGL
// has just made current; null when it cannot be read.
static const char* CurrentGlRenderer()
{
    enum : unsigned { GL_RENDERER_STRING = 0x1F01 };
    typedef const unsigned char* (*GetString)(unsigned);
    GetString getString = reinterpret_cast<GetString>(Lib->SDL_GL_GetProcAddress("glGetString"));
    return getString ? reinterpret_cast<const char*>(getString(GL_RENDERER_STRING)) : nullptr;
}

static bool OpenWindowWithRenderer(const char* titleUtf8, u32 rendererFlags)
{
    Sdl.window = Sdl.windowed ? CreateResizableWindow(titleUtf8) : CreateDesktopWindow(titleUtf8);
    if (Sdl.window)
        Sdl.renderer = Lib->SDL_CreateRenderer(Sdl.window, -1, rendererFlags);
    return Sdl.renderer != nullptr;
}

// With no graphics processor, OpenGL on the processor costs far more than
// SDL's own software renderer drawing into the window's plain framebuffer
// (a shared-memory image on X11): about a fifth of a core at sea against a
// few per cent. So the accelerated renderer is kept only where it is one; the
// software renderer is told not to make its framebuffer a texture of an
// OpenGL renderer in turn. A renderer or framebuffer the user chose in
// SDL's environment variables is left as asked (they outrank these hints).
static bool OpenWindowWithBestRenderer(const char* titleUtf8)
{
    if (std::getenv("SDL_RENDER_DRIVER"))
        return OpenWindowWithRenderer(titleUtf8, 0);
    if (OpenWindowWithRenderer(titleUtf8, SDL_RENDERER_ACCELERATED)) {
        SDL_RendererInfo info = {};
        if (Lib->SDL_GetRendererInfo(Sdl.renderer, &info) != 0)
            info.name = nullptr;
        const char* gl = OverOpenGl(info.name) ? CurrentGlRenderer() : nullptr;
        if (!SysSdl_IsSoftwareGl(info.name, gl))
            return true;
    }
    // A fresh window: the one the OpenGL renderer was made on is an OpenGL
    // window now.
    DestroyWindowObjects();
    Lib->SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    Lib->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return OpenWindowWithRenderer(titleUtf8, SDL_RENDERER_SOFTWARE);
}

static int SdlCreateWindow(const char* titleUtf8)
{
    if (!Sdl.active || Sdl.window)
        return 0;
    if (!OpenWindowWithBestRenderer(titleUtf8)) {
        DestroyWindowObjects();
        return 0;
    }
    return 1;
}

static void SdlShowWindow(int show)
{
    if (!Sdl.window)
        return;
    if (show) {
        Lib->SDL_ShowWindow(Sdl.window);
        Lib->SDL_RaiseWindow(Sdl.window);
        Lib->SDL_SetRenderDrawColor(Sdl.renderer, 0, 0, 0, 255);
        Lib->SDL_RenderClear(Sdl.renderer);
        Lib->SDL_RenderPresent(Sdl.renderer);
    } else {
        Lib->SDL_HideWindow(Sdl.window);
    }
}

static void SdlDestroyWindow()
{
    DestroyWindowObjects();
}

// Also on standard error: a desktop without a dialog helper shows nothing,
// and no report may be lost.
static void PrintBox(const char* textUtf8, const char* titleUtf8)
{
    std::fprintf(stderr, "zizezedo: message box \"%s\":\n", titleUtf8);
    for (const char* line = textUtf8; line;) {
        const char* end = std::strchr(line, '\n');
        int length = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
        std::fprintf(stderr, "  %.*s\n", length, line);
        line = end ? end + 1 : nullptr;
    }
    std::fflush(stderr);
}

// The box is drawn by the program itself, over the game's last frame in its
// own window (or, before that window is up, in a small window of its own),
// and answered in a loop of its own: a box shown by SDL came from a child
// process as another X client, whose window could stay black over the game
// or not appear at all where the X server has no fonts for it. Closing the
// box from the watcher's thread is a flag the loop reads.
static std::atomic<bool> BoxUp(false);
static std::atomic<bool> BoxCloseAsked(false);

enum : u32 { BOX_WAIT_MS = 20, BOX_REPAINT_MS = 500 };

struct BoxView {
    SDL_Window* ownWindow = nullptr;     // only when the game's window is not shown
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SysBoxPicture picture;
    std::vector<SysBoxChoice> choices;
    const char* title = "";
    const char* text = "";
    int highlighted = 0;
};

// Where the box lies in the renderer's output: centred on the game's
// screen and scaled with it, or filling a window of its own.
static SDL_Rect BoxTarget(const BoxView& view)
{
    int width = 0, height = 0;
    Lib->SDL_GetRendererOutputSize(view.renderer, &width, &height);
    if (view.ownWindow)
        return {0, 0, width, height};
    SDL_Rect screen = ScreenRect(width, height);
    int left = (SCREEN_WIDTH - view.picture.width) / 2, top = (SCREEN_HEIGHT - view.picture.height) / 2;
    return {screen.x + left * screen.w / SCREEN_WIDTH, screen.y + top * screen.h / SCREEN_HEIGHT,
            view.picture.width * screen.w / SCREEN_WIDTH, view.picture.height * screen.h / SCREEN_HEIGHT};
}

static void PaintBox(BoxView* view)
{
    SysBoxPic_Paint(view->title, view->text, view->choices, view->highlighted, &view->picture);
    if (view->texture)
        Lib->SDL_DestroyTexture(view->texture);
    view->texture = Lib->SDL_CreateTexture(view->renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, view->picture.width,
                                           view->picture.height);
    if (view->texture)
        Lib->SDL_UpdateTexture(view->texture, nullptr, view->picture.argb.data(),
                               view->picture.width * 4);
}

static void ShowBox(const BoxView& view)
{
    Lib->SDL_SetRenderDrawColor(view.renderer, 0, 0, 0, 255);
    Lib->SDL_RenderClear(view.renderer);
    if (!view.ownWindow && Sdl.texture) {
        int width = 0, height = 0;
        Lib->SDL_GetRendererOutputSize(view.renderer, &width, &height);
        SDL_Rect screen = ScreenRect(width, height);
        Lib->SDL_RenderCopy(view.renderer, Sdl.texture, nullptr, &screen);
    }
    SDL_Rect target = BoxTarget(view);
    if (view.texture)
        Lib->SDL_RenderCopy(view.renderer, view.texture, nullptr, &target);
    Lib->SDL_RenderPresent(view.renderer);
}

static bool GameWindowShown()
{
    return Sdl.window && Sdl.renderer &&
           (Lib->SDL_GetWindowFlags(Sdl.window) & (SDL_WINDOW_SHOWN | SDL_WINDOW_HIDDEN)) ==
               SDL_WINDOW_SHOWN;
}

static bool OpenBoxView(BoxView* view, const char* titleUtf8)
{
    if (GameWindowShown()) {
        view->renderer = Sdl.renderer;
        PaintBox(view);
        return view->texture != nullptr;
    }
    SysBoxPic_Paint(view->title, view->text, view->choices, view->highlighted, &view->picture);
    view->ownWindow = Lib->SDL_CreateWindow(titleUtf8, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            view->picture.width, view->picture.height,
                                            SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!view->ownWindow)
        return false;
    view->renderer = Lib->SDL_CreateRenderer(view->ownWindow, -1, SDL_RENDERER_SOFTWARE);
    if (view->renderer)
        PaintBox(view);
    Lib->SDL_RaiseWindow(view->ownWindow);
    return view->texture != nullptr;
}

static void CloseBoxView(BoxView* view)
{
    if (view->texture)
        Lib->SDL_DestroyTexture(view->texture);
    if (view->ownWindow) {
        if (view->renderer)
            Lib->SDL_DestroyRenderer(view->renderer);
        Lib->SDL_DestroyWindow(view->ownWindow);
    }
    *view = BoxView();
}

// A window point to the box picture's pixels.
static void ToBox(const BoxView& view, SDL_Window* window, int x, int y, i32* boxX, i32* boxY)
{
    int windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
    Lib->SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    Lib->SDL_GetRendererOutputSize(view.renderer, &outputWidth, &outputHeight);
    i64 px = windowWidth > 0 ? static_cast<i64>(x) * outputWidth / windowWidth : x;
    i64 py = windowHeight > 0 ? static_cast<i64>(y) * outputHeight / windowHeight : y;
    SDL_Rect target = BoxTarget(view);
    *boxX = target.w > 0 ? static_cast<i32>((px - target.x) * view.picture.width / target.w) : -1;
    *boxY = target.h > 0 ? static_cast<i32>((py - target.y) * view.picture.height / target.h) : -1;
}

struct BoxInput {
    int pressedButton = -1;
    SDL_Keycode keyDown = SDLK_UNKNOWN;   // a key pressed while the box is up
    int answered = -1;                    // index of the choice taken
    bool repaint = false;
};

// Return, the keypad's Enter or Space take the highlighted button, Escape
// the last one (Cancel, No, or the only OK), on their release after a press
// in the box, so the key that brought the box up does not answer it.
// Left, Right and Tab move the highlight; a click takes the button it
// begins and ends on. A key or button released that went down before the
// box still reaches the game, which saw it go down.
static void OnBoxEvent(const SDL_Event& event, const BoxView& view, BoxInput* in)
{
    int last = static_cast<int>(view.choices.size()) - 1;
    switch (event.type) {
    case SDL_KEYDOWN:
        if (!event.key.repeat)
            in->keyDown = event.key.keysym.sym;
        break;
    case SDL_KEYUP: {
        SDL_Keycode key = event.key.keysym.sym;
        if (key != in->keyDown) {
            OnEvent(event);
            break;
        }
        in->keyDown = SDLK_UNKNOWN;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE)
            in->answered = view.highlighted;
        else if (key == SDLK_ESCAPE)
            in->answered = last;
        else if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_TAB)
            in->repaint = true;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) {
            if (event.type == SDL_MOUSEBUTTONUP)
                OnEvent(event);
            break;
        }
        SDL_Window* window = view.ownWindow ? view.ownWindow : Sdl.window;
        i32 x = 0, y = 0;
        ToBox(view, window, event.button.x, event.button.y, &x, &y);
        int button = SysBoxPic_ButtonAt(view.picture, x, y);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            in->pressedButton = button;
        else if (button >= 0 && button == in->pressedButton)
            in->answered = button;
        else if (in->pressedButton < 0)
            OnEvent(event);
        if (event.type == SDL_MOUSEBUTTONUP)
            in->pressedButton = -1;
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
            event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            OnEvent(event);
        // The box's own window closed by the desktop answers as Escape.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE && view.ownWindow)
            in->answered = last;
        in->repaint = true;
        break;
    case SDL_QUIT: SysInput_Close(); break;
    default: break;
    }
}

static int MovedHighlight(const SDL_Event& event, int highlighted, int count)
{
    if (event.type != SDL_KEYUP || count < 1)
        return highlighted;
    SDL_Keycode key = event.key.keysym.sym;
    if (key == SDLK_LEFT)
        return (highlighted + count - 1) % count;
    if (key == SDLK_RIGHT || key == SDLK_TAB)
        return (highlighted + 1) % count;
    return highlighted;
}

// The answer, or -1 when the box could not be shown or was closed from
// outside.
static int RunBox(BoxView* view)
{
    BoxInput in;
    ShowBox(*view);
    u64 shownAt = Lib->SDL_GetTicks64();
    while (!BoxCloseAsked && in.answered < 0) {
        SDL_Event event;
        if (Lib->SDL_WaitEventTimeout(&event, BOX_WAIT_MS)) {
            int highlighted = MovedHighlight(event, view->highlighted, static_cast<int>(view->choices.size()));
            OnBoxEvent(event, *view, &in);
            if (highlighted != view->highlighted) {
                view->highlighted = highlighted;
                PaintBox(view);
            }
        }
        // Exposure without an event (no window manager, another client's
        // window gone) is covered by showing the box again now and then.
        u64 now = Lib->SDL_GetTicks64();
        if (in.repaint || now - shownAt >= BOX_REPAINT_MS) {
            ShowBox(*view);
            shownAt = now;
            in.repaint = false;
        }
    }
    return in.answered >= 0 ? view->choices[static_cast<size_t>(in.answered)].answer : -1;
}

static int SdlCloseBox()
{
    if (!BoxUp)
        return 0;
    BoxCloseAsked = true;
    return 1;
}

static std::vector<SysBoxChoice> ChoicesOf(u32 style)
{
    switch (style & 0xF) {
    case SYS_MB_OKCANCEL: return {{SYS_ID_OK, "OK"}, {SYS_ID_CANCEL, "Cancel"}};
    case SYS_MB_YESNO: return {{SYS_ID_YES, "Yes"}, {SYS_ID_NO, "No"}};
    default: return {{SYS_ID_OK, "OK"}};
    }
}

// The offscreen and dummy drivers draw into windows nobody sees: a box
// there could never be answered by hand, so it is told on standard error
// and taken with its first button, as a box that cannot be shown.
static bool BoxesCanBeSeen()
{
    const char* driver = Lib->SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

static i32 SdlMessageBox(const char* textUtf8, const char* titleUtf8, u32 style)
{
    PrintBox(textUtf8, titleUtf8);
    if (!BoxesCanBeSeen())
        return ChoicesOf(style)[0].answer;
    BoxView view;
    view.choices = ChoicesOf(style);
    view.title = titleUtf8;
    view.text = textUtf8;
    BoxCloseAsked = false;
    BoxUp = true;
    int answer = OpenBoxView(&view, titleUtf8) ? RunBox(&view) : -1;
    BoxUp = false;
    CloseBoxView(&view);
    // The game's screen comes back whole once the box is gone.
    RenderFrame();
    // A box closed from outside answers as a box that could not be shown:
    // with its first button.
    return answer < 0 ? ChoicesOf(style)[0].answer : answer;
}

static void SdlSetCursorImage(const SysImage* image)
{
    SDL_Surface* surface = SurfaceOf(image);
    SDL_Cursor* cursor = surface ? Lib->SDL_CreateColorCursor(surface, image->hotX, image->hotY)
                                 : nullptr;
    if (surface)
        Lib->SDL_FreeSurface(surface);
    Lib->SDL_SetCursor(cursor ? cursor : Lib->SDL_GetDefaultCursor());
    if (Sdl.cursor)
        Lib->SDL_FreeCursor(Sdl.cursor);
    Sdl.cursor = cursor;
}

static void SdlSetCursorVisible(int visible)
{
    if (Sdl.active)
        Lib->SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

static void SdlSetWindowIcon(const SysImage* image)
{
    SDL_Surface* surface = SurfaceOf(image);
    if (!surface)
        return;
    if (Sdl.window)
        Lib->SDL_SetWindowIcon(Sdl.window, surface);
    Lib->SDL_FreeSurface(surface);
}

// ---- Audio: 44100 Hz 16-bit stereo, the common mix rendered in the callback ----

static SDL_AudioDeviceID AudioDevice = 0;

static void AudioCallback(void*, Uint8* stream, int length)
{
    SysMix_Render(reinterpret_cast<i16*>(stream), static_cast<u32>(length) / 4);
}

// The sound libraries under SDL speak on standard error themselves (ALSA
// prints a few hundred lines on a machine without a sound card): while the
// device is looked for, their words go nowhere, and the game says in one
// line what came of it.
struct QuietStandardError {
    int saved = -1;
    QuietStandardError()
    {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        int nowhere = open("/dev/null", O_WRONLY);
        if (saved >= 0 && nowhere >= 0)
            dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            close(nowhere);
    }
    ~QuietStandardError()
    {
        std::fflush(stderr);
        if (saved < 0)
            return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
};

static SDL_AudioDeviceID OpenAudioQuietly(std::string* why)
{
    QuietStandardError quiet;
    if (Lib->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = Lib->SDL_GetError();
        return 0;
    }
    SDL_AudioSpec wanted = {};
    wanted.freq = SYS_MIX_RATE_HZ;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = AudioCallback;
    SDL_AudioDeviceID device = Lib->SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!device) {
        *why = Lib->SDL_GetError();
        Lib->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

static int SdlAudioOpen()
{
    if (AudioDevice)
        return 1;
    std::string why;
    AudioDevice = OpenAudioQuietly(&why);
    if (!AudioDevice) {
        std::fprintf(stderr, "zizezedo: no sound device could be opened (%s); playing silent\n",
                     why.c_str());
        return 0;
    }
    Lib->SDL_PauseAudioDevice(AudioDevice, 0);
    return 1;
}

static void SdlAudioLock()
{
    if (AudioDevice)
        Lib->SDL_LockAudioDevice(AudioDevice);
}

static void SdlAudioUnlock()
{
    if (AudioDevice)
        Lib->SDL_UnlockAudioDevice(AudioDevice);
}

// Closing waits for the callback to let go, so buffers freed after it are safe.
static void SdlAudioClose()
{
    if (!AudioDevice)
        return;
    QuietStandardError quiet;
    Lib->SDL_CloseAudioDevice(AudioDevice);
    AudioDevice = 0;
    Lib->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

static void SdlSleep(u32 ms)
{
    Lib->SDL_Delay(ms);
}

// Woken this much before the deadline: a wake comes a little late as a
// rule, so it lands about on the deadline, and the caller's reading loop
// covers what is left, a fraction of a millisecond a wait.
enum : u64 { WAKE_MARGIN_NS = 200000 };

static void SdlSleepUntil(u64 deadline)
{
    u64 wake = Sdl.startNs + deadline * NS_PER_MS - WAKE_MARGIN_NS;
    struct timespec at = {static_cast<time_t>(wake / NS_PER_S), static_cast<long>(wake % NS_PER_S)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

const SysBackend SysBackendSdl = {
    "sdl",
    SdlNow,
    SdlElapsed,
    SdlLocalTime,
    SdlPump,
    SdlIdle,
    SdlCreateWindow,
    SdlShowWindow,
    SdlDestroyWindow,
    SdlPresent,
    SdlMessageBox,
    SdlSetCursorImage,
    SdlSetCursorVisible,
    SdlSetWindowIcon,
    SdlAudioOpen,
    SdlAudioLock,
    SdlAudioUnlock,
    SdlAudioClose,
    SdlSleep,
    SdlSleepUntil,
    SdlCloseBox,
};
