// Inside the platform layer only (the game never includes this).
//
// The layer is split in two. The common part (syswin, sysbox, sysimage,
// sysdisplay, sysfile, sysprofile, systext, sysscript, sysrun) owns every
// behaviour the game can observe: the message queue, key states,
// translation, double clicks, activation, the box record, the screen in
// memory. A back-end owns only what differs between running for real and
// running under test: the clock, the window and its presentation, the host
// cursor and icon, and showing a box. It feeds raw input to the common part
// through the SysInput_* calls below.
//
// Sound, music and video share one mix (syssound); a back-end only gives
// it an output: the SDL one an audio device whose callback renders the mix
// under the audio lock, the headless one none (the mix is rendered on the
// main thread up to the virtual time).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sysclock.h"
#include "platform/sysrun.h"
#include "platform/systypes.h"
#include "platform/syswin.h"

// A decoded cursor or icon: straight RGBA, 4 bytes a pixel, top row first.
struct SysImage {
    i32 width = 0;
    i32 height = 0;
    i32 hotX = 0;
    i32 hotY = 0;
    std::vector<u8> rgba;
};

struct SysBackend {
    const char* name;
    // SysClock_Now (the headless clock advances on each call).
    u32 (*now)();
    // Milliseconds since start, without advancing anything.
    u64 (*elapsed)();
    void (*localTime)(SysLocalTime* out);
    // Turns host events and due script events into SysInput_* calls.
    void (*pump)();
    // A peek found the queue empty.
    void (*idle)();
    int (*createWindow)(const char* titleUtf8);   // 1 or 0
    void (*showWindow)(int show);
    void (*destroyWindow)();
    void (*present)(const u8* pixels, i32 pitch, u32 redMask);
    i32 (*messageBox)(const char* textUtf8, const char* titleUtf8, u32 style);
    void (*setCursorImage)(const SysImage* image);  // null: the host's arrow
    // Called at a message peek when the cursor's count crossed 0 since the
    // last one: the presenters' hide/show pairs never reach the host.
    void (*setCursorVisible)(int visible);
    void (*setWindowIcon)(const SysImage* image);
    // Audio output: opened on first need (1 or 0), the lock that keeps the
    // callback out while the mix's state changes, closed at the end.
    int (*audioOpen)();
    void (*audioLock)();
    void (*audioUnlock)();
    void (*audioClose)();
    // Waits (headless: moves the virtual clock on).
    void (*sleepMs)(u32 ms);
    // Sleeps until shortly before elapsed() reaches deadline (in its
    // milliseconds); at once when that has passed.
    void (*sleepUntil)(u64 deadline);
    // Called from another thread while messageBox waits: takes the box
    // down, so that the wait ends (1), or 0 when it cannot. Called again
    // until the box is gone.
    int (*closeBox)();
};

extern const SysBackend SysBackendHeadless;
extern const SysBackend SysBackendSdl;
// Headless until a back-end is started, so modules work in plain unit tests.
const SysBackend& SysBackend_Current();
void SysBackend_Select(const SysBackend* backend);

// Local time from broken-down calendar parts (for both back-ends).
struct tm;
void SysClock_FromParts(const struct tm& parts, u32 milliseconds, SysLocalTime* out);

// Headless clock control.
void SysHeadless_Reset();
void SysHeadless_Advance(u64 ms);
// Tests: the headless box answers at once (as after each reset), or it
// waits, on the real clock, until it is closed, or it cannot be closed.
// Either wait gives up after a while, so a test that fails cannot hang.
enum SysHeadlessBox : i32 {
    SYS_HEADLESS_BOX_AT_ONCE, SYS_HEADLESS_BOX_UNTIL_CLOSED, SYS_HEADLESS_BOX_STUCK,
};
void SysHeadless_SetBoxKind(SysHeadlessBox kind);
// Milliseconds the virtual clock moved by sleeps since the reset.
u64 SysHeadless_SleptMs();

// The SDL back-end: 1 when a display could be opened.
int SysSdl_Start(const SysRunOptions& options);
void SysSdl_Stop();
// 1 when an SDL renderer of that name (SDL_RendererInfo) draws through an
// OpenGL whose renderer string is glRenderer (null when unknown) and that
// OpenGL rasterises on the processor.
bool SysSdl_IsSoftwareGl(const char* rendererName, const char* glRenderer);
// Where the 800 x 600 screen is drawn in an output of width x height pixels.
SysRect SysSdl_ScreenRect(int width, int height);
// A pointer at (windowX, windowY) of a window of windowWidth x windowHeight
// points whose output is outputWidth x outputHeight pixels (HiDPI: more
// pixels than points), as a screen pixel; over the bars it clamps to the
// edge pixel.
void SysSdl_PointerToScreen(int windowX, int windowY, int windowWidth, int windowHeight,
                            int outputWidth, int outputHeight, i32* x, i32* y);

// ---- Raw input from a back-end (or the script) into the common layer ----

enum SysFocusEvent : i32 {
    SYS_FOCUS_LOST, SYS_FOCUS_GAINED, SYS_FOCUS_CLICK_ACTIVATE, SYS_FOCUS_MINIMISE,
    SYS_FOCUS_RESTORE,
};
enum SysMouseButton : i32 { SYS_BUTTON_LEFT, SYS_BUTTON_RIGHT };

void SysInput_Key(u32 virtualKey, int down);
void SysInput_SetCapsLock(int on);
int SysInput_CapsLockOn();
// A character the script types directly (no key behind it).
void SysInput_Char(u8 character);
// Modifiers held while the host typed some text.
constexpr u32 SYS_TEXT_ALT = 1, SYS_TEXT_CTRL = 2, SYS_TEXT_ALTGR = 4;
// Text the host's keyboard layout typed, in UTF-8: each printable character
// with a Windows-1252 form becomes a character message, the others are
// dropped. Nothing is typed while Alt or Ctrl is held without AltGr (those
// are the game's keys, as under the old system).
void SysInput_Text(const char* utf8, u32 modifiers);
void SysInput_MouseMove(i32 x, i32 y);
// Where the pointer is before the window first shows (no message).
void SysInput_PlacePointer(i32 x, i32 y);
void SysInput_MouseButton(SysMouseButton button, int down);
void SysInput_Focus(SysFocusEvent event);
void SysInput_Close();
// Posts the button-up of every held mouse button.
void SysInput_ReleaseButtons();
int SysInput_KeyIsDown(u32 virtualKey);

// ---- Script: timed input events ----

struct SysScriptEvent {
    u64 time;
    i32 verb;        // SysScriptVerb in sysscript.cpp
    i32 a, b;        // key, coordinates or character
};
// Parses script lines; on a bad line returns 0 and sets error to
// "line N: reason" (nothing is added then).
int SysScript_Parse(const char* text, std::vector<SysScriptEvent>* out, std::string* error);
void SysScript_Add(const std::vector<SysScriptEvent>& events);
// Delivers every pending event whose time is <= now, in time order.
void SysScript_DeliverDue(u64 now);
void SysScript_Reset();
size_t SysScript_PendingCount();

// ---- Run control (sysrun.cpp) ----

// At each peek: from the stop time on (--until, or the arrival of SIGINT or
// SIGTERM) the stop handler is called again at every peek, so a quit flag
// cleared later (the game's start clears it) is set again; held buttons are
// released once, first.
void SysRun_CheckUntil(u64 now);
// At every advance of time: a run still going 10 s after the stop time
// writes its outputs and exits 3 (only under SysRun_Main).
void SysRun_CheckWatchdog(u64 now);
// From a message box's watcher thread, while the main thread waits in the
// box: 1 when the run's stop is due (--until, or a signal, which counts
// from the first call that sees it: signalSeenMs, -1 before), so the box
// must close; the watchdog runs from the same stop time.
int SysRun_WatchBox(u64 now, i64* signalSeenMs);
int SysRun_LoadScriptFile(const std::string& path, std::string* text, std::string* error);

// ---- Per-module state resets (SysRun_StartHeadless calls them all) ----

void SysPlatform_ResetAll();
void SysWin_ResetState();
void SysBox_ResetState();
void SysImage_ResetState();
void SysDisplay_ResetState();
void SysFile_ResetState();
void SysRand_ResetState();
void SysSound_ResetState();
void SysMedia_ResetState();

// ---- Shared helpers ----

// The decoded image behind a cursor or icon handle; null when unknown.
const SysImage* SysImage_Find(i32 handle);
// Decodes a cursor or icon file held in memory; 0 when malformed.
int SysImage_Decode(const u8* data, size_t size, SysImage* out);
// Whole host file into bytes; 0 when it cannot be read.
int SysFile_ReadHostFile(const char* hostPath, std::vector<u8>* out);
// The window's current title in UTF-8 (for a back-end that opens late).
const std::string& SysWin_TitleUtf8();
int SysWin_CursorVisible();

// ---- The mix (syssound.cpp) ----

// 44100 Hz stereo frames, interleaved, shared by whoever plays them.
typedef std::shared_ptr<const std::vector<i16>> SysPcm;
enum SysStreamSlot : i32 { SYS_STREAM_MUSIC, SYS_STREAM_VIDEO, SYS_STREAM_COUNT };
// Main thread, around every change of the mix: takes the audio lock and
// (headless) renders up to now. Nests.
void SysMix_Enter();
void SysMix_Leave();
// With the mix entered (or from an end hook): plays pcm from frame start,
// heard through the line; onEnd runs inside the mix when it runs out and
// may start the slot again. A stream still being decoded names its feed:
// run inside the mix when the frames run out, it appends more to the pcm
// it was started with and returns how many (0: the sound ends there).
void SysMix_StartStream(i32 slot, SysPcm pcm, u64 startFrame, i32 line, void (*onEnd)(),
                        u32 (*feed)() = nullptr);
void SysMix_StopStream(i32 slot);
int SysMix_StreamActive(i32 slot);
// The back-end's audio callback.
void SysMix_Render(i16* out, u32 frames);
// Opens the back-end's audio output on first need.
void SysMix_EnsureOutput();
