// Inside the platform layer only: SDL2, opened with dlopen when a window is
// asked for. A headless run loads none of it (nor the sound and display
// libraries it brings), so it starts in a few milliseconds.
#pragma once

#include <SDL.h>

// Every SDL function the SDL back-end calls.
#define SYS_SDL_FUNCTIONS(F) \
    F(SDL_CloseAudioDevice) \
    F(SDL_CreateColorCursor) \
    F(SDL_CreateRGBSurfaceWithFormatFrom) \
    F(SDL_CreateRenderer) \
    F(SDL_CreateTexture) \
    F(SDL_CreateWindow) \
    F(SDL_Delay) \
    F(SDL_DestroyRenderer) \
    F(SDL_DestroyTexture) \
    F(SDL_DestroyWindow) \
    F(SDL_FreeCursor) \
    F(SDL_FreeSurface) \
    F(SDL_GetCurrentVideoDriver) \
    F(SDL_GetDefaultCursor) \
    F(SDL_GetDesktopDisplayMode) \
    F(SDL_GetError) \
    F(SDL_GetRendererInfo) \
    F(SDL_GetModState) \
    F(SDL_GetNumVideoDisplays) \
    F(SDL_GetRendererOutputSize) \
    F(SDL_GetTicks64) \
    F(SDL_GetWindowFlags) \
    F(SDL_GetWindowSize) \
    F(SDL_GL_GetProcAddress) \
    F(SDL_HideWindow) \
    F(SDL_Init) \
    F(SDL_InitSubSystem) \
    F(SDL_LockAudioDevice) \
    F(SDL_LockTexture) \
    F(SDL_OpenAudioDevice) \
    F(SDL_PauseAudioDevice) \
    F(SDL_PollEvent) \
    F(SDL_Quit) \
    F(SDL_QuitSubSystem) \
    F(SDL_RaiseWindow) \
    F(SDL_RenderClear) \
    F(SDL_RenderCopy) \
    F(SDL_RenderPresent) \
    F(SDL_SetCursor) \
    F(SDL_SetHint) \
    F(SDL_SetRenderDrawColor) \
    F(SDL_SetTextureScaleMode) \
    F(SDL_SetWindowIcon) \
    F(SDL_SetWindowMinimumSize) \
    F(SDL_ShowCursor) \
    F(SDL_ShowWindow) \
    F(SDL_StartTextInput) \
    F(SDL_UnlockAudioDevice) \
    F(SDL_UnlockTexture) \
    F(SDL_UpdateTexture) \
    F(SDL_WaitEventTimeout)

#define SYS_SDL_POINTER(name) decltype(&::name) name;
struct SysSdlLib {
    SYS_SDL_FUNCTIONS(SYS_SDL_POINTER)
};
#undef SYS_SDL_POINTER

// The library's functions, opened on the first call; null when it cannot
// be opened (not tried again).
const SysSdlLib* SysSdlLib_Get();
